/*
 * Shows one message at a time on a canvas of its own: Show records it for the report, removes the
 * toast before it, builds the new one and leaves a tween to fade and destroy it.
 */
#include "game/ui/menu_toast.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/level_report.h"
#include "game/ui/menu_widgets.h"

namespace game {

void MenuToast::Show(const std::string& message) {
  LevelReport::record("toast", {{"text", message}});
  // Found by name, so no pointer is kept between calls; objects already marked as removed are
  // skipped.
  for (engine::GameObject* old : engine::allObjects()) {
    if (old->name() == kObjectName && !old->removed()) engine::destroy(*old);
  }
  using namespace menu;
  engine::GameObject& root = engine::SceneManager::activeScene().createObject(kObjectName);
  root.addComponent<engine::Canvas>().sortingOrder = 800;
  root.addComponent<engine::RectTransform>();
  root.addComponent<MenuToast>();
  engine::GameObject& box = uiObject(root, "Box", {0.5f, 0}, {0, 90}, {460, 56});
  addImage(box, {}, {kInk.r, kInk.g, kInk.b, 0.88f}).raycastTarget = false;
  engine::GameObject& label = fullObject(box, "Text");
  addText(label, message, 24, engine::TextAnchor::MiddleCenter, kCream);
  engine::TweenOptions o;
  o.time = 0.4f;
  // 1.6 - 0.4 leaves 1.2 s at full strength before the fade.
  o.delay = kSeconds - 0.4f;
  o.ignoreTimeScale = true;
  // A newer toast may have destroyed this one first.
  engine::Ref<engine::GameObject> self(&root);
  o.onCompleteCall = [self] {
    if (self) engine::destroy(*self);
  };
  engine::Tween::fadeTo(root, 0, o);
}

}  // namespace game
