/*
 * Gives a graphic its RectTransform, on creation or when first asked for, and makes sure that the
 * interface's drawing passes and pointer handling are installed.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/src/ui_draw.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  RectTransform* r = gameObject().getComponent<RectTransform>();
  return r ? *r : gameObject().addComponent<RectTransform>();
}

void Graphic::onCreated() {
  if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
  detail::installInterfacePasses();
  EventSystem::ensureInstalled();
}

}  // namespace engine
