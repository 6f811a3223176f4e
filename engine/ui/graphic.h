#pragma once
// Base of everything drawn in an interface tree (images, texts). It needs a RectTransform on its
// object (one is added when missing). A raycast target catches pointers: the topmost one under a
// pointer decides who gets the event, so a panel blocks the buttons behind it.

#include "engine/core/component.h"
#include "engine/core/tintable.h"

namespace engine {

namespace detail {
class InterfaceDrawContext;
}
class RectTransform;

class Graphic : public Component, public Tintable {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool raycastTarget = true;

  // A second colour multiplied in when drawing (a button's pressed or disabled look), kept apart
  // from color() so that fades and the button do not overwrite each other.
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color c) { stateTint_ = c; }

  RectTransform& rectTransform() const;
  void onCreated() override;

  Color tintColor() const override { return color_; }
  void setTintColor(Color c) override { color_ = c; }

  // --- engine bookkeeping ---
  virtual void drawInterface(detail::InterfaceDrawContext& context) = 0;
  Color drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  }

 private:
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
};

}  // namespace engine
