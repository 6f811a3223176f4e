/*
 * Keeps a registry of the living canvases and converts between window pixels and canvas units. The
 * canvas height is fixed at kReferenceHeight and the scale follows the window height, so only the
 * width in canvas units depends on the window's shape. Construction and destruction maintain the
 * registry, from which rootCanvases picks the usable top-level canvases in ascending order.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {
namespace {
std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> list;
  return list;
}
// Creation number that breaks ties between canvases of equal sortingOrder, the older one coming
// first.
uint64_t g_nextSerial = 1;
}  // namespace

Canvas::Canvas() : serial_(g_nextSerial++) { canvases().push_back(this); }
Canvas::~Canvas() { std::erase(canvases(), this); }

void Canvas::onCreated() {
  if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
  detail::installInterfacePasses();
  EventSystem::ensureInstalled();
}

float Canvas::scaleFactor() { return static_cast<float>(Screen::height()) / kReferenceHeight; }

Vec2 Canvas::size() { return {static_cast<float>(Screen::width()) / scaleFactor(), kReferenceHeight}; }

// Flips y as well as scaling. In a window twice kReferenceHeight tall the pixel (100, 0) becomes
// (50, kReferenceHeight).
Vec2 Canvas::screenToCanvas(Vec2 screen) {
  const float s = scaleFactor();
  return {screen.x / s, (static_cast<float>(Screen::height()) - screen.y) / s};
}

Vec2 Canvas::canvasToScreen(Vec2 canvas) {
  const float s = scaleFactor();
  return {canvas.x * s, static_cast<float>(Screen::height()) - canvas.y * s};
}

std::vector<Canvas*> Canvas::rootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases()) {
    if (!c->engineState().created || !c->isActiveAndEnabled()) continue;
    bool nested = false;
    for (Transform* t = c->transform().parent(); t && !nested; t = t->parent()) {
      nested = t->gameObject().getComponent<Canvas>() != nullptr;
    }
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
  });
  return out;
}

}  // namespace engine
