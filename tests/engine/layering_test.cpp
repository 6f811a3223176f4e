// The engine's folders are layers: each may include only the layers below it, so the arrows between
// folders all point down (the interface registers its drawing with the frame instead of the drawing
// code knowing it; core runs tweens as a frame service it knows only by interface).
// The game's folders are floors in the same way; folders on one floor (the hero, the enemies, the
// objects and the interface) never include each other, they meet through game/core's interfaces.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

// Every `#include "<layer>/<folder>/..."` line of the files under <layer>/ that crosses from one folder
// to another, with the including file's folder ("" for files directly in <layer>/).
struct Crossing {
  std::filesystem::path file;
  int line;
  std::string from;
  std::string to;
};

std::vector<Crossing> crossings(const std::string& layer) {
  std::vector<Crossing> out;
  const std::filesystem::path root = std::filesystem::path(BRICKLAND_SOURCE_DIR) / layer;
  const std::string mark = "#include \"" + layer + "/";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const auto rel = std::filesystem::relative(entry.path(), root);
    const std::string folder = std::distance(rel.begin(), rel.end()) > 1 ? rel.begin()->string() : "";
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      const auto at = line.find(mark);
      if (at == std::string::npos) continue;
      const auto start = at + mark.size();
      const std::string to = line.substr(start, line.find('/', start) - start);
      if (to != folder) out.push_back({entry.path(), lineNo, folder, to});
    }
  }
  return out;
}

TEST(GameLayering, FoldersIncludeOnlyTheFloorsBelow) {
  // docs/architecture.md draws the same floors.
  const std::map<std::string, int> floor = {
      {"core", 0},    {"audio", 1},   {"controls", 1}, {"monetisation", 1}, {"player", 2},
      {"enemies", 2}, {"objects", 2}, {"ui", 2},       {"templates", 3},    {"level", 4},
      {"scenes", 5},  {"sim", 6},     {"", 7},  // game/main.cpp
  };
  const std::vector<Crossing> all = crossings("game");
  for (const Crossing& c : all) {
    auto own = floor.find(c.from);
    auto other = floor.find(c.to);
    ASSERT_NE(own, floor.end()) << "game/" << c.from << " has no floor";
    ASSERT_NE(other, floor.end()) << c.file << ":" << c.line << " includes game/" << c.to << ", which has no floor";
    EXPECT_LT(other->second, own->second)
        << c.file << ":" << c.line << " (game/" << c.from << ") includes game/" << c.to
        << (other->second == own->second ? ", on its own floor" : ", above it");
  }
  EXPECT_GT(all.size(), 100u);
}

}  // namespace
