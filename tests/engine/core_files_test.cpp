// Careful whole-file reading and writing, and the short quoted form of outside input in log lines.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/excerpt.h"
#include "engine/core/files.h"
#include "engine/storage/resources.h"

namespace fs = std::filesystem;

namespace {

// The process id and the test's own name go into the path, so test processes running side by side
// never share a folder. Whatever an earlier process with the same id left there is cleared first,
// so the folder starts empty; the test removes it at its end.
fs::path scratchDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("brickland-files-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(Excerpt, QuotesShortEscapedAndValidText) {
  // The explicit length of 6 keeps the NUL inside the third input, where a plain literal would end
  // at it. In the last row 48 of the 100 characters are kept and the suffix gives the size of the
  // whole input.
  const struct {
    std::string in;
    std::string out;
  } table[] = {
      {"walk", "\"walk\""},
      {"", "\"\""},
      {std::string("a\tb\n\0c", 6), "\"a\\tb\\n\\x00c\""},
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
      {"草莓", "\"草莓\""},                     // whole UTF-8 sequences are kept
      {"\xff\xe8\x8d", "\"\\xff\\xe8\\x8d\""},  // broken ones are escaped
      {std::string(100, 'x'), "\"" + std::string(48, 'x') + "\"... (100 bytes)"},
  };
  for (const auto& c : table) EXPECT_EQ(engine::excerpt(c.in), c.out) << c.in;
  // A cut never splits a character.
  std::string chinese;
  // Each of these characters takes three bytes in UTF-8, so 60 of them make 180 bytes. The limit
  // of 3 counts characters, not bytes: three whole ones (9 bytes) are kept, while the suffix
  // counts bytes.
  for (int i = 0; i < 60; ++i) chinese += "金";
  EXPECT_EQ(engine::excerpt(chinese, 3), "\"金金金\"... (180 bytes)");
}

TEST(RegularFiles, OnlyRegularFilesWithinTheCapAreRead) {
  const fs::path dir = scratchDir("read");
  std::ofstream(dir / "small.txt") << "0 key z tap\n";
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string text, why;
  EXPECT_TRUE(engine::readRegularFile(dir / "small.txt", 100, text, why)) << why;
  EXPECT_EQ(text, "0 key z tap\n");
  // The first row names a file that was read successfully above with a cap of 100. Its 12 bytes
  // against a cap of 5 show that an oversized file is refused outright rather than cut short.
  const struct {
    fs::path file;
    size_t cap;
    const char* says;
  } refused[] = {
      {dir / "small.txt", 5, "12 bytes, more than the 5 bytes allowed"},
      {dir, 100, "directory"},
      {fifo, 100, "not a regular file"},  // at once, without waiting for a writer
      {"/dev/zero", 100, "not a regular file"},
      {dir / "missing", 100, "No such file"},
  };
  // On the first pass text still holds the content of the successful read, so the emptiness check
  // shows that a refusal clears it instead of leaving old data for the caller.
  for (const auto& r : refused) {
    EXPECT_FALSE(engine::readRegularFile(r.file, r.cap, text, why)) << r.file;
    EXPECT_NE(why.find(r.says), std::string::npos) << r.file << ": " << why;
    EXPECT_TRUE(text.empty());
  }
  fs::remove_all(dir);
}

TEST(RegularFiles, AReplacingWriteIsWholeOrNothing) {
  const fs::path dir = scratchDir("write");
  std::string why;
  EXPECT_TRUE(engine::writeFileReplacing(dir / "a.txt", "first", why)) << why;
  EXPECT_TRUE(engine::writeFileReplacing(dir / "a.txt", "second", why)) << why;
  std::ifstream in(dir / "a.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
  // A link stays a link; the file it names gets the text.
  fs::create_symlink(dir / "a.txt", dir / "link.txt");
  EXPECT_TRUE(engine::writeFileReplacing(dir / "link.txt", "third", why)) << why;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  // A fresh stream is needed because the earlier one has already been read to its end.
  std::ifstream again(dir / "a.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "third");
  // Devices are written in place (never renamed over), and their failure is reported.
  EXPECT_FALSE(engine::writeFileReplacing("/dev/full", "x", why));
  // Linux answers every write to this device with "no space", which gives a dependable write
  // failure without filling a disk.
  EXPECT_NE(why.find("No space left"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(engine::writeFileReplacing("/dev/null", "x", why)) << why;
  // Missing parent folders are not created on the way, and below a folder as the target is refused
  // as well.
  EXPECT_FALSE(engine::writeFileReplacing(dir / "no" / "such" / "b.txt", "x", why));
  EXPECT_FALSE(engine::writeFileReplacing(dir, "x", why));
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir))
    files += e.path().filename().string().find(".tmp-") == std::string::npos;
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";
  fs::remove_all(dir);
}

TEST(AssetFiles, ExistsFindsFilesAddedLaterAndForgetsWithTheRoot) {
  const fs::path a = scratchDir("assets-a");
  const fs::path b = scratchDir("assets-b");
  engine::Resources::setRoot(a);
  EXPECT_FALSE(engine::Resources::exists("Sprites/x.atlas"));
  fs::create_directories(a / "Sprites");
  std::ofstream(a / "Sprites/x.atlas") << "texture x.png\n";
  // The same name was asked for before the file existed, so a remembered "no" would show up here
  // as a failure.
  EXPECT_TRUE(engine::Resources::exists("Sprites/x.atlas")) << "a miss is not remembered";
  EXPECT_TRUE(engine::Resources::exists("Sprites/x.atlas"));
  EXPECT_FALSE(engine::Resources::exists("Sprites")) << "a folder is no file";
  EXPECT_FALSE(engine::Resources::exists("../assets-a/Sprites/x.atlas")) << "no climbing out of the root";
  // The name has just been found under the first root, so an answer kept across the change of root
  // would wrongly say yes.
  engine::Resources::setRoot(b);
  EXPECT_FALSE(engine::Resources::exists("Sprites/x.atlas")) << "another root has its own files";
  // The same through the environment, with no root set.
  engine::Resources::resetRoot();
  ::setenv("BRICKLAND_ASSETS", a.c_str(), 1);
  EXPECT_TRUE(engine::Resources::exists("Sprites/x.atlas"));
  ::setenv("BRICKLAND_ASSETS", b.c_str(), 1);
  // Only the variable changed since the last question, with no call to the resource code in
  // between, so the new value must be noticed by the lookup itself.
  EXPECT_FALSE(engine::Resources::exists("Sprites/x.atlas"));
  ::unsetenv("BRICKLAND_ASSETS");
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace
