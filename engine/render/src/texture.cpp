/*
 * Decodes picture files into tightly packed RGBA bytes and encodes such bytes back to PNG. load()
 * asks a process-wide cache, then resolves the path and goes through loadFile() and fromSurface();
 * savePng() puts the output of encodePng() on disk. Ids come from an atomic counter, but the cache
 * map has no lock, so load() and clearCache() must not overlap.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextId{1};
// std::less<> allows lookup by string_view without building a string. The map shares ownership, so
// a loaded texture lives at least until clearCache().
std::map<std::string, std::shared_ptr<Texture>, std::less<>> g_cache;

// Borrows `loaded`, which the caller still has to free.
std::shared_ptr<Texture> fromSurface(SDL_Surface* loaded) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because pitch may include padding: a surface 3 pixels wide with a pitch of
  // 16 yields 12 bytes per row and skips 4.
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

// A negative size becomes 0. The buffer is sized from the clamped members, which works because
// they are declared before pixels_.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(g_nextId++) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), id_(g_nextId++) {
  // Short data is padded with transparent black and long data cut, so pixel() and setPixel() can
  // rely on width and height alone for their bounds.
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
  // Replaces the disk path that loadFile() stored with the resource path.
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
  // Four bytes per pixel: in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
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

namespace {

// An SDL stream that appends everything written to a string (SDL has no growing memory stream).
SDL_RWops* stringWriter(std::string& out) {
  // The stream keeps a bare pointer to `out`, which must outlive it. The close callback frees the
  // stream but leaves the string alone.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->hidden.unknown.data2 = nullptr;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only the position queries a writer makes: where am I, and the end.
    const auto size = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
    return SDL_SetError("seek not supported");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    // SDL expects the number of items written here, not the number of bytes.
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool Texture::encodePng(std::string& out, std::string& why) const {
  out.clear();
  if (width_ == 0 || height_ == 0) {
    why = "the picture is empty";
    return false;
  }
  // The surface borrows our pixels; IMG_SavePNG_RW only reads them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    why = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return false;
  }
  SDL_RWops* rw = stringWriter(out);
  // The 1 makes SDL_image close the stream, so rw is not freed here. Freeing the surface leaves
  // pixels_ intact, since it was built on borrowed memory.
  const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0 && !out.empty();
  SDL_FreeSurface(s);
  if (!ok) {
    why = std::string("PNG encoding failed: ") + IMG_GetError();
    out.clear();
  }
  return ok;
}

bool Texture::savePng(const std::string& filePath, std::string* why) const {
  std::string png, reason;
  // Encoding comes first, so a picture that cannot be encoded never touches the file.
  if (!encodePng(png, reason) || !writeFileReplacing(filePath, png, reason)) {
    Log::error("[render] cannot write " + filePath + ": " + reason);
    if (why) *why = reason;
    return false;
  }
  return true;
}

}  // namespace engine
