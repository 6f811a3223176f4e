#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <map>

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextId{1};
std::map<std::string, std::shared_ptr<Texture>, std::less<>> g_cache;

std::shared_ptr<Texture> fromSurface(SDL_Surface* loaded) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  return tex;
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(g_nextId++) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), id_(g_nextId++) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

std::shared_ptr<Texture> Texture::load(std::string_view resourcePath) {
  if (auto it = g_cache.find(resourcePath); it != g_cache.end()) return it->second;
  auto file = Resources::resolve(resourcePath);
  if (!file) {
    Log::error("[render] refused texture path outside the assets: " + std::string(resourcePath));
    return nullptr;
  }
  auto tex = loadFile(file->string());
  if (!tex) return nullptr;
  tex->path_ = std::string(resourcePath);
  g_cache.emplace(std::string(resourcePath), tex);
  return tex;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& filePath) {
  SDL_Surface* loaded = IMG_Load(filePath.c_str());
  if (!loaded) {
    Log::error("[render] cannot load picture " + filePath + ": " + IMG_GetError());
    return nullptr;
  }
  auto tex = fromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (!tex) {
    Log::error("[render] cannot convert picture " + filePath);
    return nullptr;
  }
  tex->path_ = filePath;
  return tex;
}

void Texture::clearCache() { g_cache.clear(); }

Rgba8 Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

bool Texture::savePng(const std::string& filePath) const {
  if (width_ == 0 || height_ == 0) {
    Log::error("[render] cannot save an empty picture to " + filePath);
    return false;
  }
  // The surface borrows our pixels; IMG_SavePNG only reads them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::error(std::string("[render] cannot wrap pixels: ") + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, filePath.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::error("[render] cannot write " + filePath + ": " + IMG_GetError());
  return ok;
}

}  // namespace engine
