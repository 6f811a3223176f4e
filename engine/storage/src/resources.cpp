#include "engine/storage/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> g_root;

// The program's folder does not change while it runs: read it once.
const std::filesystem::path& programDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
  }();
  return dir;
}

// The "assets" folder found beside the program or in the working folder, once found (a level
// build asks for the root hundreds of times; each search is two reads of the file system).
std::optional<std::filesystem::path> g_found;

// Resource paths found to exist under the current root: a level build asks after the same few
// sheets for every coin and block. Only finds are kept (assets appear, they are not taken away while
// the game runs); setting the root, or a change of $BRICKLAND_ASSETS while it decides, forgets them.
struct PathHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct FoundFiles {
  std::unordered_set<std::string, PathHash, std::equal_to<>> paths;
  std::string env;  // $BRICKLAND_ASSETS when they were found
};
FoundFiles& foundFiles() {
  static FoundFiles found;
  return found;
}

}  // namespace

std::filesystem::path Resources::root() {
  if (g_root) return *g_root;
  std::error_code ec;
  if (const char* env = std::getenv("BRICKLAND_ASSETS"); env && *env) return env;
  if (g_found) return *g_found;
  for (const auto& candidate : {programDir() / "assets", std::filesystem::current_path(ec) / "assets"}) {
    if (!candidate.empty() && std::filesystem::is_directory(candidate, ec)) {
      g_found = candidate;
      return candidate;
    }
  }
#ifdef BRICKLAND_ASSET_DIR
  return BRICKLAND_ASSET_DIR;
#else
  return "assets";
#endif
}

void Resources::setRoot(const std::filesystem::path& dir) {
  g_root = dir;
  foundFiles().paths.clear();
}
void Resources::resetRoot() {
  g_root.reset();
  g_found.reset();
  foundFiles().paths.clear();
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view path) {
  const std::filesystem::path rel(path);
  if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  return root() / rel;
}

bool Resources::exists(std::string_view path) {
  FoundFiles& found = foundFiles();
  if (!g_root) {
    const char* env = std::getenv("BRICKLAND_ASSETS");
    if (found.env != (env ? env : "")) {
      found.paths.clear();
      found.env = env ? env : "";
    }
  }
  if (found.paths.contains(path)) return true;
  auto p = resolve(path);
  std::error_code ec;
  if (!p || !std::filesystem::is_regular_file(*p, ec)) return false;
  found.paths.emplace(path);
  return true;
}

std::optional<std::string> Resources::readText(std::string_view path) {
  auto p = resolve(path);
  if (!p) {
    Log::error("[resources] refused path outside the assets: " + std::string(path));
    return std::nullopt;
  }
  std::ifstream in(*p, std::ios::binary);
  if (!in) {
    Log::error("[resources] cannot read " + p->string());
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Resources::list(std::string_view folder) {
  std::vector<std::string> out;
  auto p = resolve(folder);
  std::error_code ec;
  if (!p || !std::filesystem::is_directory(*p, ec)) return out;
  for (const auto& e : std::filesystem::directory_iterator(*p, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
