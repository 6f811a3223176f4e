#pragma once
// Private: an SDL renderer the drawing stage draws into, in window pixels (origin top-left). The
// same code serves the accelerated window and the software renderer on an offscreen surface.

#include <SDL.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::detail {

// One drawing call as it reached SDL, for tools that replay a frame with SDL alone (the frame
// benchmark's bare loop). Rectangles are whole pixels; `src` lies in the texture as it is (not in a
// mirrored copy); `texture` is valid while the frame's sprites and labels are.
struct RecordedDraw {
  enum class Kind { Clear, Clip, NoClip, Fill, Copy, Geometry };
  Kind kind = Kind::Clear;
  const Texture* texture = nullptr;
  SDL_Rect src{}, dst{};
  SDL_Color color{};
  int flip = 0;  // bit 0 mirrored left-right, bit 1 upside down
  SDL_Vertex vertices[4]{};
};

class RenderTarget {
 public:
  // While set, every drawing call of every target is also appended here.
  static void setRecorder(std::vector<RecordedDraw>* out);

  // Does not own the renderer.
  explicit RenderTarget(SDL_Renderer* renderer);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  int width() const;
  int height() const;

  // Drops GPU copies of textures nobody holds any more.
  void beginFrame();
  void clear(Color c);
  void setClip(const std::optional<Rect>& px);
  void fillRect(const Rect& px, Color c);
  // dst in pixels; its edges are rounded to whole pixels so neighbouring tiles meet without seams.
  void drawTexture(const Texture& tex, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY);
  // Corners in the order bottom-left, bottom-right, top-right, top-left of the source picture.
  void drawTextureQuad(const Texture& tex, const Rect& src, const Vec2 (&px)[4], Color tint);
  void fillQuad(const Vec2 (&px)[4], Color c);

  // What has been drawn so far (RGBA pixels).
  std::shared_ptr<Texture> capture() const;

 private:
  // flip: bit 0 mirrored left-right, bit 1 upside down. Mirrored copies are made once, so a flipped
  // draw is a plain copy (the software renderer flips by making a temporary surface per call).
  SDL_Texture* gpuTexture(const Texture& tex, int flip = 0);
  struct Entry {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* gpu = nullptr;
    uint64_t version = 0;
    bool shared = false;  // owner was held by a shared_ptr; otherwise freed at the next frame
  };
  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> cache_;
};

// The target of the drawing stage, or null (none backend). Backends set and clear it.
RenderTarget* currentTarget();
void setCurrentTarget(RenderTarget* target);

}  // namespace engine::detail
