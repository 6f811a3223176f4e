// The engine's folders are layers: each may include only the layers below it, so the arrows between
// folders all point down (the interface registers its drawing with the frame instead of the drawing
// code knowing it; core runs tweens as a frame service it knows only by interface).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

TEST(EngineLayering, FoldersIncludeOnlyTheLayersBelow) {
  const std::map<std::string, int> rank = {{"core", 0},  {"storage", 1},  {"tween", 1},  {"physics", 1},
                                           {"input", 1}, {"audio", 2},    {"render", 2}, {"ui", 3},
                                           {"tmx", 3},   {"platform", 4}, {"testbed", 5}};
  const std::filesystem::path root = std::filesystem::path(BRICKLAND_SOURCE_DIR) / "engine";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string folder = std::filesystem::relative(entry.path(), root).begin()->string();
    auto own = rank.find(folder);
    ASSERT_NE(own, rank.end()) << "engine/" << folder << " has no place in the layer list";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      const std::string mark = "#include \"engine/";
      const auto at = line.find(mark);
      if (at == std::string::npos) continue;
      const auto start = at + mark.size();
      const std::string to = line.substr(start, line.find('/', start) - start);
      if (to == folder) continue;
      auto other = rank.find(to);
      ASSERT_NE(other, rank.end()) << entry.path() << ":" << lineNo;
      EXPECT_LT(other->second, own->second) << entry.path() << ":" << lineNo << " includes engine/" << to;
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
