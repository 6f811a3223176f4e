#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  RectTransform* r = gameObject().getComponent<RectTransform>();
  return r ? *r : gameObject().addComponent<RectTransform>();
}

void Graphic::onCreated() {
  if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
  Graphics::ensureInstalled();
  EventSystem::ensureInstalled();
}

}  // namespace engine
