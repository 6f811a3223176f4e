#pragma once
// A button: calls its click listeners when a pointer is pressed and released over it while it is
// interactable. Its look follows its state: tinted while pressed (or showing pressedSprite), dimmed
// while not interactable. It draws through a Graphic, by default the Image on its own object.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Graphic;

class ButtonClickedEvent {
 public:
  using Listener = std::function<void()>;
  // Returns an id for removeListener.
  int addListener(Listener listener);
  void removeListener(int id);
  void removeAllListeners();
  size_t listenerCount() const { return listeners_.size(); }
  // Calls every listener in the order they were added (listeners added meanwhile wait for the next).
  void invoke() const;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

class Button : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  ButtonClickedEvent& onClick() { return onClick_; }

  Color normalColor = Color::white();
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  // When set, shown on the image while pressed instead of tinting it.
  Sprite pressedSprite;

  // Defaults to the Graphic on the button's own object.
  Graphic* targetGraphic() const { return target_.get(); }
  void setTargetGraphic(Graphic* g);
  bool isPressed() const { return pressed_ && over_; }

  void onCreated() override;
  void onDisable() override;
  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;
  void onPointerEnter(const PointerEventData& event) override;
  void onPointerExit(const PointerEventData& event) override;

 private:
  void refreshLook();

  bool interactable_ = true;
  bool pressed_ = false;
  bool over_ = false;
  ButtonClickedEvent onClick_;
  Ref<Graphic> target_;
};

}  // namespace engine
