/*
 * Draws a frame from a hook in the engine's draw stage. drawFrame() judges the live renderers
 * against each camera's view, sorts the ones that camera sees, draws them through a WorldContext
 * that turns world units into target pixels, and then runs the screen passes over the whole
 * target. Without a render target the same walk still settles visibility for renderers that ask
 * for it, and the passes get null. The debug overlay is drawn last within each camera.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/screen.h"
#include "engine/render/src/render_registry.h"
#include "engine/render/src/render_target.h"

namespace engine {
namespace {

// Lives inside the engine's frame hooks: when the engine goes, so do the hooks, and the next engine
// gets the stage added again.
std::weak_ptr<int> g_installed;
Graphics::DebugSource g_debugSource;
bool g_debugDraw = false;
Graphics::FrameStats g_stats;

struct PassEntry {
  int order;
  std::string id;
  Graphics::ScreenPass pass;
};
std::vector<PassEntry>& passes() {
  static std::vector<PassEntry> p;
  return p;
}

class WorldContext final : public DrawContext {
 public:
  WorldContext(detail::RenderTarget& target, const Rect& view, const Rect& px)
      : target_(target), view_(view), px_(px), sx_(px.width / view.width), sy_(px.height / view.height) {}

  // Flips y, since world y grows upwards. With a view of 20 by 10 at the origin on 320 by 160
  // pixels, world (0, 10) becomes pixel (0, 0).
  Vec2 toPixels(Vec2 w) const { return {px_.x + (w.x - view_.x) * sx_, px_.y + px_.height - (w.y - view_.y) * sy_}; }

  void drawQuad(const Texture& texture, const Rect& src, const Rect& dst, Color color, bool flipX,
                bool flipY) override {
    // A world rect starts at its bottom and a pixel rect at its top, so the top-left corner is the
    // one converted.
    const Vec2 tl = toPixels({dst.x, dst.y + dst.height});
    target_.drawTexture(texture, src, Rect{tl.x, tl.y, dst.width * sx_, dst.height * sy_}, color, flipX, flipY);
  }
  void drawQuad(const Texture& texture, const Rect& src, const Quad& dst, Color color) override {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(dst.corners[i]);
    target_.drawTextureQuad(texture, src, p, color);
  }
  void fillQuad(const Quad& dst, Color color) override {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(dst.corners[i]);
    target_.fillQuad(p, color);
  }
  Rect viewRect() const override { return view_; }
  float pixelsPerUnit() const override { return sy_; }

 private:
  detail::RenderTarget& target_;
  Rect view_;
  Rect px_;
  float sx_, sy_;
};

// The keys are copied out once per camera, so sorting does not go back to the renderers.
struct SortItem {
  int layer;
  int order;
  float z;
  uint64_t serial;
  Renderer2D* renderer;
};

bool drawsBefore(const SortItem& a, const SortItem& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;  // further away (larger z) first
  // std::sort keeps no order among equals; the serial stops overlapping renderers from swapping
  // between frames.
  return a.serial < b.serial;
}

// Without a source of its own the overlay shows the colliders of the loaded scenes' physics worlds.
void physicsOutlines(std::vector<Graphics::DebugRect>& out) {
  for (Scene* scene : {&SceneManager::activeScene(), &SceneManager::persistentScene()}) {
    PhysicsWorld* world = scene->findSystem<PhysicsWorld>();
    if (!world) continue;
    for (const ColliderOutline& o : world->debugOutlines()) {
      // Overlay rects are axis-aligned, so a turned collider is shown by the box around its
      // corners.
      Vec2 lo = o.corners[0], hi = lo;
      for (const Vec2& c : o.corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
      }
      // A trigger keeps its own colour whatever its body type.
      Color colour = o.trigger                           ? Color{1, 0.85f, 0.1f, 1}
                     : o.bodyType == BodyType::Dynamic   ? Color{0.2f, 1, 0.3f, 1}
                     : o.bodyType == BodyType::Kinematic ? Color{0.2f, 0.8f, 1, 1}
                                                         : Color{1, 0.3f, 0.3f, 1};
      out.push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, colour});
    }
  }
}

void drawDebug(WorldContext& ctx) {
  if (!g_debugDraw) return;
  std::vector<Graphics::DebugRect> rects;
  if (g_debugSource) {
    g_debugSource(rects);
  } else {
    physicsOutlines(rects);
  }
  const float t = 2.0f / ctx.pixelsPerUnit();  // two pixels wide, centred on the edge
  for (const auto& d : rects) {
    const Rect& r = d.rect;
    const Vec2 a{r.x, r.y}, b{r.x + r.width, r.y}, c{r.x + r.width, r.y + r.height}, e{r.x, r.y + r.height};
    ctx.fillQuad(Quad::fromRect(r), Color{d.color.r, d.color.g, d.color.b, d.color.a * 0.15f});
    ctx.drawLine(a, b, t, d.color);
    ctx.drawLine(b, c, t, d.color);
    ctx.drawLine(c, e, t, d.color);
    ctx.drawLine(e, a, t, d.color);
  }
}

}  // namespace

void Graphics::ensureInstalled() {
  // May be called by every camera: a live token means the hook is already in place.
  if (!Engine::exists() || !g_installed.expired()) return;
  auto token = std::make_shared<int>(0);
  g_installed = token;
  // The hook's copy is the only lasting owner of the token, so g_installed expires when the hooks
  // are destroyed.
  Engine::current().hooks().draw.push_back([token] { Graphics::drawFrame(); });
}

bool Graphics::hasTarget() {
  return detail::currentTarget() != nullptr;
}

void Graphics::addScreenPass(int order, const char* id, ScreenPass pass) {
  auto& list = passes();
  // An id has one pass: registering it again replaces the old one, which also moves it behind
  // others of equal order.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const PassEntry& e) { return e.id == id; }), list.end());
  list.push_back({order, id, std::move(pass)});
  std::stable_sort(list.begin(), list.end(), [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
}

void Graphics::setDebugSource(DebugSource source) {
  g_debugSource = std::move(source);
}
void Graphics::setDebugDraw(bool on) {
  g_debugDraw = on;
}
bool Graphics::debugDraw() {
  return g_debugDraw;
}
Graphics::FrameStats Graphics::lastFrameStats() {
  return g_stats;
}

void Graphics::drawFrame() {
  detail::RenderTarget* target = detail::currentTarget();
  if (target) {
    target->beginFrame();
    // Comes before any view is computed, because Camera::aspect() and pixelRect() read the screen
    // size.
    Screen::setSize(target->width(), target->height());
    target->setClip(std::nullopt);
    target->clear(Color::black());  // the bars around letterboxed views
  }
  g_stats = {};

  // Drawables this frame. Copy first: a draw call must not change the registry under us, and
  // isVisible() is reset for everything judged. Drawing judges everything; a stage that draws
  // nothing judges only what asks for a verdict (Renderer2D::isVisible).
  const uint64_t stage = ++detail::drawingStage();
  std::vector<Rect>& views = detail::lastViews();
  views.clear();
  for (Camera* cam : Camera::allCameras()) views.push_back(cam->viewRect());
  std::vector<Renderer2D*> live;
  live.reserve(detail::liveRenderers().size());
  for (Renderer2D* r : detail::liveRenderers()) {
    if (!target && !r->wantsVerdict()) continue;
    r->judged(stage);
    r->setVisibleFlag(false);
    const auto& st = r->engineState();
    if (st.created && !st.removed && r->isActiveAndEnabled()) live.push_back(r);
  }

  std::vector<SortItem> items;
  items.reserve(live.size());
  for (Camera* cam : Camera::allCameras()) {
    const Rect view = cam->viewRect();
    items.clear();
    for (Renderer2D* r : live) {
      if (!cam->sees(r->bounds())) continue;
      // One camera is enough to make a renderer visible; the flag is not cleared again between
      // cameras.
      r->setVisibleFlag(true);
      if (target) {
        items.push_back({r->sortingLayerIndex(), r->sortingOrder(), r->transform().position().z, r->serial(), r});
      }
    }
    if (!target) continue;
    const Rect px = cam->pixelRect();
    // Keeps this camera's background and sprites out of the bars beside its own area.
    target->setClip(px);
    target->fillRect(px, cam->backgroundColor);
    std::sort(items.begin(), items.end(), drawsBefore);
    WorldContext ctx(*target, view, px);
    for (const SortItem& it : items) it.renderer->draw(ctx);
    // Counted per camera, while culled ones are counted once: with 3 renderers and 2 cameras that
    // both see the same 2, 4 are drawn and 1 is culled.
    g_stats.renderersDrawn += static_cast<int>(items.size());
    drawDebug(ctx);
  }
  for (Renderer2D* r : live) {
    if (!r->visibleFlag()) ++g_stats.renderersCulled;
  }

  // Passes work on the whole target, so the last camera's clip must not remain.
  if (target) target->setClip(std::nullopt);
  // A copy: a pass may register another.
  const std::vector<PassEntry> list = passes();
  for (const PassEntry& e : list) {
    // Passes run even when there is no target, so each must be ready for null.
    if (e.pass) e.pass(target);
  }
}

}  // namespace engine
