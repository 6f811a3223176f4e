/*
 * Turns pointer events into a button's pressed state, its look and its click notifications. The
 * handlers for press, release, enter and exit update the flags and then call refreshLook, which
 * derives sprite and tint from the current state, so a new way of changing that state has to end
 * with the same call. Clicks go to the listeners through the event object, which gives out an id
 * per listener for later removal.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

int ButtonClickedEvent::addListener(Listener listener) {
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ButtonClickedEvent::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ButtonClickedEvent::removeAllListeners() { listeners_.clear(); }

void ButtonClickedEvent::invoke() const {
  // A listener may add or remove listeners, or destroy the button: call a copy.
  const auto copy = listeners_;
  for (const auto& [id, fn] : copy) {
    if (fn) fn();
  }
}

void Button::onCreated() {
  if (!target_) target_ = Ref<Graphic>(gameObject().getComponent<Graphic>());
  refreshLook();
}

void Button::setTargetGraphic(Graphic* g) {
  target_ = Ref<Graphic>(g);
  refreshLook();
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Drops a press in progress, so the button does not look held if it is made interactable again
  // before the release.
  if (!on) pressed_ = false;
  refreshLook();
}

void Button::onDisable() {
  pressed_ = over_ = false;
  refreshLook();
}

void Button::onPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  pressed_ = over_ = true;
  refreshLook();
}

void Button::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  refreshLook();
}

void Button::onPointerClick(const PointerEventData&) {
  if (interactable_ && isActiveAndEnabled()) onClick_.invoke();
}

void Button::onPointerEnter(const PointerEventData&) {
  over_ = true;
  refreshLook();
}

void Button::onPointerExit(const PointerEventData&) {
  over_ = false;
  refreshLook();
}

// An image with a pressedSprite shows the press by swapping sprites and keeps its normal tint;
// other graphics show it with pressedColor.
void Button::refreshLook() {
  Graphic* g = target_.get();
  if (!g) return;
  const bool down = interactable_ && isPressed();
  auto* image = dynamic_cast<Image*>(g);
  if (pressedSprite && image) {
    image->setOverrideSprite(down ? pressedSprite : Sprite{});
    g->setStateTint(interactable_ ? normalColor : disabledColor);
    return;
  }
  g->setStateTint(!interactable_ ? disabledColor : down ? pressedColor : normalColor);
}

}  // namespace engine
