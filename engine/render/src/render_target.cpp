/*
 * Clears, fills and draws textures through an SDL renderer, turning float colours and pixel
 * positions into SDL's bytes and whole pixels. Textures are uploaded on first use by gpuTexture,
 * which keeps one copy per texture and mirroring in cache_ and uploads again when the version
 * changes. beginFrame discards copies whose owners are gone, so it belongs before a frame's draws.
 * The drawing calls also append to g_recorder when one is set. The current target and the recorder
 * are file-level pointers shared by all targets, and neither is owned here.
 */
#include "engine/render/src/render_target.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine::detail {
namespace {

RenderTarget* g_target = nullptr;

// Out-of-range channels are clamped before scaling, and halves round up: 0.5 gives 127.5, so 128.
// An alpha under about 0.002 becomes 0, which the fill and texture methods take as nothing to
// draw.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

}  // namespace

RenderTarget* currentTarget() { return g_target; }
void setCurrentTarget(RenderTarget* target) { g_target = target; }

namespace {
std::vector<RecordedDraw>* g_recorder = nullptr;
}  // namespace

void RenderTarget::setRecorder(std::vector<RecordedDraw>* out) { g_recorder = out; }

RenderTarget::RenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderTarget::~RenderTarget() {
  // SDL frees a renderer's textures along with it, so a target has to be destroyed while its
  // renderer still exists.
  for (auto& [id, e] : cache_) SDL_DestroyTexture(e.gpu);
  if (g_target == this) g_target = nullptr;
}

int RenderTarget::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderTarget::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderTarget::beginFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A texture not held by a shared_ptr gives no way to tell when it dies, so its copy lasts only
    // until the next call.
    if (!it->second.shared || it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.gpu);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* RenderTarget::gpuTexture(const Texture& tex, int flip) {
  if (tex.width() <= 0 || tex.height() <= 0) return nullptr;
  // The low two bits hold the mirroring, leaving four slots per texture id: id 5 mirrored
  // left-right (flip 1) is key 21.
  const uint64_t key = tex.id() * 4 + static_cast<uint64_t>(flip);
  Entry& e = cache_[key];
  if (e.gpu && e.version == tex.version()) return e.gpu;
  if (!e.gpu) {
    e.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex.width(), tex.height());
    if (!e.gpu) {
      Log::error(std::string("[render] cannot make a texture: ") + SDL_GetError());
      // The slot was added by the lookup above; removing it lets a later draw try again, and e
      // must not be used past this point.
      cache_.erase(key);
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.gpu, SDL_ScaleModeNearest);
    e.owner = tex.weak_from_this();
    e.shared = !e.owner.expired();
  }
  if (flip == 0) {
    SDL_UpdateTexture(e.gpu, nullptr, tex.pixels().data(), tex.width() * 4);
  } else {
    const int w = tex.width(), h = tex.height();
    const auto* src = reinterpret_cast<const uint32_t*>(tex.pixels().data());
    std::vector<uint32_t> flipped(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const int sy = (flip & 2) ? h - 1 - y : y;
      for (int x = 0; x < w; ++x) {
        // For a 4 pixel wide picture mirrored left-right, column 0 takes column 3; both bits
        // together turn the picture by 180 degrees.
        const int sx = (flip & 1) ? w - 1 - x : x;
        flipped[static_cast<size_t>(y) * w + x] = src[static_cast<size_t>(sy) * w + sx];
      }
    }
    SDL_UpdateTexture(e.gpu, nullptr, flipped.data(), w * 4);
  }
  e.version = tex.version();
  return e.gpu;
}

void RenderTarget::clear(Color c) {
  const SDL_Color s = sdlColor(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(renderer_);
  if (g_recorder) g_recorder->push_back({RecordedDraw::Kind::Clear, nullptr, {}, {}, s});
}

void RenderTarget::setClip(const std::optional<Rect>& px) {
  if (!px) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (g_recorder) g_recorder->push_back({RecordedDraw::Kind::NoClip});
    return;
  }
  const SDL_Rect r{static_cast<int>(std::lround(px->x)), static_cast<int>(std::lround(px->y)),
                   static_cast<int>(std::lround(px->width)), static_cast<int>(std::lround(px->height))};
  SDL_RenderSetClipRect(renderer_, &r);
  if (g_recorder) g_recorder->push_back({RecordedDraw::Kind::Clip, nullptr, {}, r});
}

void RenderTarget::fillRect(const Rect& px, Color c) {
  const SDL_Color s = sdlColor(c);
  if (s.a == 0) return;
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  // Both edges are rounded, not the width, so neighbours share an edge: x 0.4 and width 1.2 run
  // from 0 up to 2, and a rectangle starting at 1.6 begins at 2.
  const int x0 = static_cast<int>(std::lround(px.x)), y0 = static_cast<int>(std::lround(px.y));
  const int x1 = static_cast<int>(std::lround(px.x + px.width)), y1 = static_cast<int>(std::lround(px.y + px.height));
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  if (g_recorder && r.w > 0 && r.h > 0) g_recorder->push_back({RecordedDraw::Kind::Fill, nullptr, {}, r, s});
}

void RenderTarget::drawTexture(const Texture& tex, const Rect& src, const Rect& dst, Color tint, bool flipX,
                               bool flipY) {
  const SDL_Color s = sdlColor(tint);
  if (s.a == 0) return;
  const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
  const int x1 = static_cast<int>(std::lround(dst.x + dst.width));
  const int y1 = static_cast<int>(std::lround(dst.y + dst.height));
  if (x1 <= x0 || y1 <= y0) return;
  const int flip = (flipX ? 1 : 0) | (flipY ? 2 : 0);
  SDL_Texture* gpu = gpuTexture(tex, flip);
  if (!gpu) return;
  // The tint lives on the cached texture, not on the call, so it must be set before each copy.
  SDL_SetTextureColorMod(gpu, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(gpu, s.a);
  if (g_recorder) {
    g_recorder->push_back({RecordedDraw::Kind::Copy, &tex,
                           SDL_Rect{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                                    static_cast<int>(src.height)},
                           SDL_Rect{x0, y0, x1 - x0, y1 - y0}, s, flip});
  }
  // The source rectangle as it lies in the mirrored copy.
  int sx = static_cast<int>(src.x), sy = static_cast<int>(src.y);
  const int sw = static_cast<int>(src.width), sh = static_cast<int>(src.height);
  // With a 64 pixel wide texture, a source at x 16 of width 8 sits at 64 - 16 - 8 = 40 in the
  // mirrored copy.
  if (flipX) sx = tex.width() - sx - sw;
  if (flipY) sy = tex.height() - sy - sh;
  const SDL_Rect srcR{sx, sy, sw, sh};
  const SDL_Rect dstR{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopy(renderer_, gpu, &srcR, &dstR);
}

void RenderTarget::drawTextureQuad(const Texture& tex, const Rect& src, const Vec2 (&px)[4], Color tint) {
  const SDL_Color s = sdlColor(tint);
  if (s.a == 0) return;
  SDL_Texture* gpu = gpuTexture(tex);
  if (!gpu) return;
  // drawTexture may have left its tint on this same unmirrored copy; here the vertices carry the
  // tint, and the two would multiply.
  SDL_SetTextureColorMod(gpu, 255, 255, 255);
  SDL_SetTextureAlphaMod(gpu, 255);
  const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  const float u0 = src.x / tw, u1 = (src.x + src.width) / tw;
  const float v0 = src.y / th, v1 = (src.y + src.height) / th;  // v0 is the top of the picture
  // The corners start at the bottom-left, so the first two take the lower edge v1. In a texture 64
  // high, a source at y 16 with height 32 gives v0 0.25 and v1 0.75.
  const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{px[i].x, px[i].y}, s, uv[i]};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, gpu, v, 4, kIndices, 6);
  if (g_recorder) {
    RecordedDraw d{RecordedDraw::Kind::Geometry, &tex};
    std::copy(v, v + 4, d.vertices);
    g_recorder->push_back(d);
  }
}

void RenderTarget::fillQuad(const Vec2 (&px)[4], Color c) {
  const SDL_Color s = sdlColor(c);
  if (s.a == 0) return;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{px[i].x, px[i].y}, s, {0, 0}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
  if (g_recorder) {
    RecordedDraw d{RecordedDraw::Kind::Geometry};
    std::copy(v, v + 4, d.vertices);
    g_recorder->push_back(d);
  }
}

std::shared_ptr<Texture> RenderTarget::capture() const {
  const int w = width(), h = height();
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  SDL_RenderFlush(renderer_);
  // RGBA32 names a byte order, R first on every machine, so every fourth byte is alpha whatever
  // the platform. A failed read returns null.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
    Log::error(std::string("[render] cannot read the frame back: ") + SDL_GetError());
    return nullptr;
  }
  // A frame is opaque; blending into the surface can leave its alpha a step short of full.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return std::make_shared<Texture>(w, h, std::move(px));
}

}  // namespace engine::detail
