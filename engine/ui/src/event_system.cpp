/*
 * Turns the frame's list of pointers into enter, exit, down, drag, up and click calls on interface
 * objects. An input hook runs processPointers, which finds the graphic under each pointer, looks
 * up from it for an object with a handler, and compares the result with the Track kept for that
 * pointer id. Handlers may destroy objects while they run, so tracks hold Refs and targets are
 * looked up again between calls. Pointers that vanish from the list have their press and hover
 * ended before their track is erased.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {
namespace {

// What is remembered about one pointer between frames; press and hover are Refs, so an object
// destroyed in the meantime reads as null.
struct Track {
  Ref<GameObject> press;  // handler object that got the press
  Ref<GameObject> hover;  // handler object the pointer is over
  Vec2 pressPosition;
  Vec2 lastPosition;
  bool held = false;
  bool overInterface = false;
};

std::map<int, Track> g_tracks;
// The token is owned by the input hook's lambda, so this expires together with the hook and a
// later engine gets its own installation.
std::weak_ptr<int> g_installed;

// The first object from `obj` up through its parents that carries an enabled handler.
GameObject* handlerObject(GameObject* obj) {
  for (; obj; obj = obj->transform().parent() ? &obj->transform().parent()->gameObject() : nullptr) {
    // An inactive or removed object ends the search instead of passing the pointer on to its
    // parents.
    if (!obj->activeInHierarchy() || obj->removed()) return nullptr;
    for (const auto& c : obj->components()) {
      if (dynamic_cast<PointerHandler*>(c.get()) && c->enabled() && c->engineState().created && !c->engineState().removed) {
        return obj;
      }
    }
  }
  return nullptr;
}

// Calls fn on the target's pointer handlers. Each one is checked again just before its call,
// because an earlier handler may have destroyed, disabled or removed it.
template <class Fn>
void deliver(GameObject* target, Fn fn) {
  if (!target) return;
  // Handlers may add, remove or destroy components while we call them: take Refs first.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components()) {
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  }
  for (auto& r : handlers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled() || c->engineState().removed) continue;
    fn(*dynamic_cast<PointerHandler*>(c));
  }
}

PointerEventData eventFor(const Pointer& p, Vec2 pos, const Track& t, GameObject* over) {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = pos;
  // Relative to the position stored in the track, so events must be built before lastPosition is
  // moved on.
  e.delta = pos - t.lastPosition;
  e.pressPosition = t.pressPosition;
  e.pointerPress = t.press.get();
  e.pointerEnter = over;
  e.dragging = t.held && t.press.get() != nullptr;
  return e;
}

// Sends exit to the old object before enter to the new one. Both events name the new object in
// pointerEnter, which is null when the pointer moves onto nothing.
void setHover(Track& t, GameObject* now, PointerEventData e) {
  GameObject* before = t.hover.get();
  if (before == now) return;
  if (before) {
    e.pointerEnter = now;
    deliver(before, [&](PointerHandler& h) { h.onPointerExit(e); });
  }
  t.hover = Ref<GameObject>(now);
  if (now) {
    e.pointerEnter = now;
    deliver(now, [&](PointerHandler& h) { h.onPointerEnter(e); });
  }
}

void release(Track& t, PointerEventData e, GameObject* over, bool allowClick) {
  GameObject* pressed = t.press.get();
  t.held = false;
  if (!pressed) return;
  deliver(pressed, [&](PointerHandler& h) { h.onPointerUp(e); });
  // A click needs the release to happen over the object that got the press. The Ref is read again
  // because an onPointerUp handler may have destroyed that object.
  if (allowClick && pressed == over && t.press.get()) {
    deliver(pressed, [&](PointerHandler& h) { h.onPointerClick(e); });
  }
  t.press.reset();
}

}  // namespace

void EventSystem::ensureInstalled() {
  if (!Engine::exists() || !g_installed.expired()) return;
  auto token = std::make_shared<int>(0);
  g_installed = token;
  reset();
  // Appended: the input module puts its own stage at the front, so this reads this frame's pointers.
  Engine::current().hooks().input.push_back([token] { EventSystem::processPointers(Input::pointers()); });
}

void EventSystem::reset() { g_tracks.clear(); }

// Walks canvases and graphics backwards, so the canvas with the highest sortingOrder is tested
// first. A raycast target is returned even if no handler listens on it, so it still blocks what
// lies behind.
Graphic* EventSystem::raycast(Vec2 screenPoint) {
  const Vec2 p = Canvas::screenToCanvas(screenPoint);
  std::vector<Graphic*> graphics;
  auto canvases = Canvas::rootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    graphics.clear();
    detail::collectGraphics(**it, graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if ((*g)->raycastTarget && (*g)->rectTransform().worldRect().contains(p)) return *g;
    }
  }
  return nullptr;
}

bool EventSystem::isPointerOverInterface(int pointerId) {
  auto it = g_tracks.find(pointerId);
  return it != g_tracks.end() && it->second.overInterface;
}

void EventSystem::processPointers(const std::vector<Pointer>& pointers) {
  const float k = Screen::pointScale();
  for (auto& [id, t] : g_tracks) t.overInterface = false;
  std::vector<int> seen;
  for (const Pointer& p : pointers) {
    seen.push_back(p.id);
    const Vec2 pos = p.position * k;
    const bool fresh = g_tracks.find(p.id) == g_tracks.end();
    Track& t = g_tracks[p.id];
    // Without this the first delta would be measured from the default position.
    if (fresh) t.lastPosition = pos;
    Graphic* hit = raycast(pos);
    t.overInterface = hit != nullptr;
    GameObject* over = hit ? handlerObject(&hit->gameObject()) : nullptr;
    const bool isMouse = p.id == 0;

    // Hover: the mouse always, fingers while they touch.
    if (isMouse || p.held || p.pressedThisFrame) setHover(t, over, eventFor(p, pos, t, over));

    if (p.pressedThisFrame) {
      t.pressPosition = pos;
      t.lastPosition = pos;
      t.held = true;
      t.press = Ref<GameObject>(over);
      if (over) {
        PointerEventData e = eventFor(p, pos, t, over);
        deliver(over, [&](PointerHandler& h) { h.onPointerDown(e); });
      }
    } else if (t.held && pos != t.lastPosition && t.press.get()) {
      // Drags go to the object that got the press, even when the pointer has left it. Moving from
      // (10, 10) to (14, 10) gives a delta of (4, 0).
      PointerEventData e = eventFor(p, pos, t, over);
      deliver(t.press.get(), [&](PointerHandler& h) { h.onDrag(e); });
    }

    if (p.releasedThisFrame) {
      // A cancelled pointer still gets its up event but no click. The mouse keeps its hover after
      // a release, while a lifted finger is no longer over anything.
      release(t, eventFor(p, pos, t, over), over, !p.cancelledThisFrame);
      if (!isMouse) setHover(t, nullptr, eventFor(p, pos, t, nullptr));
    } else if (!p.held && !p.pressedThisFrame && t.held) {
      // The pointer is listed but no longer down without a release seen: end the press quietly.
      release(t, eventFor(p, pos, t, over), over, false);
    }
    t.lastPosition = pos;
  }
  // Pointers gone from the list (a finger lifted last frame, or input was reset).
  for (auto it = g_tracks.begin(); it != g_tracks.end();) {
    if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
      ++it;
      continue;
    }
    // No pointer data is left for this id, so the closing events use the last known position.
    Track& t = it->second;
    PointerEventData e;
    e.pointerId = it->first;
    e.position = t.lastPosition;
    e.pressPosition = t.pressPosition;
    release(t, e, nullptr, false);
    setHover(t, nullptr, e);
    it = g_tracks.erase(it);
  }
}

}  // namespace engine
