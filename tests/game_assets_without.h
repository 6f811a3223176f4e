#pragma once
// An asset folder like the game's own, made of links to its files, that lacks some level maps: for
// tests of what the game does when a level has no map (every level of the game has one).

#include <filesystem>
#include <functional>
#include <string>

namespace testassets {

// Links every entry of the game's assets into dir/assets, and of assets/Maps those files `keep`
// accepts (by file name). Returns dir/assets.
inline std::filesystem::path gameAssetsWithMaps(const std::filesystem::path& dir,
                                                const std::function<bool(const std::string&)>& keep) {
  namespace fs = std::filesystem;
  const fs::path game = fs::path(BRICKLAND_SOURCE_DIR) / "assets";
  const fs::path root = dir / "assets";
  fs::create_directories(root / "Maps");
  for (const auto& e : fs::directory_iterator(game)) {
    if (e.path().filename() != "Maps") fs::create_symlink(e.path(), root / e.path().filename());
  }
  for (const auto& e : fs::directory_iterator(game / "Maps")) {
    const std::string name = e.path().filename().string();
    if (keep(name)) fs::create_symlink(e.path(), root / "Maps" / name);
  }
  return root;
}

}  // namespace testassets
