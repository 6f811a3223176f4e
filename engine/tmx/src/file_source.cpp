#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"

namespace engine::tmx {
namespace {
// Joins and normalises; nothing for an absolute reference. A result that climbs ("../x") is returned
// as is; the caller decides whether that is allowed.
std::optional<std::filesystem::path> join(std::string_view folder, std::string_view relative) {
  const std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  std::filesystem::path p = (std::filesystem::path(folder) / rel).lexically_normal();
  if (p.empty() || p == ".") return std::nullopt;
  return p;
}

bool climbs(const std::filesystem::path& p) {
  return !p.empty() && *p.begin() == "..";
}
}  // namespace

std::optional<std::string> ResourceSource::resolve(std::string_view folder, std::string_view relative) const {
  auto p = join(folder, relative);
  if (!p || climbs(*p)) return std::nullopt;
  return p->generic_string();
}

std::optional<std::string> ResourceSource::read(std::string_view path) const {
  // Checked first so that a missing file gives the caller's one error line, not two.
  if (!Resources::exists(path)) return std::nullopt;
  return Resources::readText(path);
}

bool ResourceSource::exists(std::string_view path) const {
  return Resources::exists(path);
}

std::shared_ptr<Texture> ResourceSource::loadTexture(std::string_view path) const {
  return Texture::load(path);
}

std::optional<std::string> DirectorySource::resolve(std::string_view folder, std::string_view relative) const {
  auto p = join(folder, relative);
  if (!p) return std::nullopt;
  return p->generic_string();
}

std::optional<std::string> DirectorySource::read(std::string_view path) const {
  const std::filesystem::path rel(path);
  if (rel.is_absolute()) return std::nullopt;
  // Maps and tilesets from disk are outside input: regular files of a sane size only (a FIFO or
  // /dev/zero in their place must neither block nor grow without end).
  std::string text, why;
  const std::filesystem::path file = dir_ / rel;
  if (!readRegularFile(file, kMaxMapBytes, text, why)) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) Log::error("[tmx] cannot read " + file.string() + ": " + why);
    return std::nullopt;
  }
  return text;
}

bool DirectorySource::exists(std::string_view path) const {
  const std::filesystem::path rel(path);
  std::error_code ec;
  return !rel.is_absolute() && std::filesystem::is_regular_file(dir_ / rel, ec);
}

std::shared_ptr<Texture> DirectorySource::loadTexture(std::string_view path) const {
  const std::filesystem::path rel(path);
  if (rel.is_absolute()) return nullptr;
  return Texture::loadFile((dir_ / rel).string());
}

}  // namespace engine::tmx
