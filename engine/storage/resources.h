#pragma once
// Resources by path under the asset folder ("Maps/level1.tmx", "QGameKilnTool_AppConfig.json").
//
// The asset folder is, in order: the one set with setRoot(), $BRICKLAND_ASSETS, "assets" beside the
// program, "assets" in the working directory, and the source tree's assets/ the build was made from.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  static std::filesystem::path root();
  static void setRoot(const std::filesystem::path& dir);
  static void resetRoot();

  // Joins a resource path to the root. Absolute paths and paths that climb out of the root ("..")
  // are refused (empty result), as resource paths may come from data files.
  static std::optional<std::filesystem::path> resolve(std::string_view path);
  // A regular file under the root. A file once found counts as there until the root is set again.
  static bool exists(std::string_view path);
  // The whole file, or nothing (with an error line naming the path) when it cannot be read.
  static std::optional<std::string> readText(std::string_view path);
  // File names directly inside a resource folder, sorted.
  static std::vector<std::string> list(std::string_view folder);
};

}  // namespace engine
