/*
 * Finds the nearest ancestor component that takes feet contacts and forwards the trigger's
 * contacts to it.
 */
#include "game/objects/platform_top.h"

#include "engine/core/game_object.h"

namespace game {

void PlatformTop::onCreated() {
  // A parent set beforehand is kept. The break leaves only the inner loop; the !parent test ends
  // the climb.
  for (engine::Transform* t = transform().parent(); t && !parent; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (dynamic_cast<FeetContacts*>(c.get())) {
        parent = c.get();
        break;
      }
    }
  }
}

FeetContacts* PlatformTop::receiver() const {
  // A parent that is not a FeetContacts gives null, and its contacts are dropped.
  engine::Component* c = parent.get();
  return c ? dynamic_cast<FeetContacts*>(c) : nullptr;
}

void PlatformTop::onTriggerEnter(engine::Collider2D& other) {
  if (FeetContacts* r = receiver()) r->TriggerEnter2D(other);
}

void PlatformTop::onTriggerStay(engine::Collider2D& other) {
  if (FeetContacts* r = receiver()) r->TriggerStay2D(other);
}

void PlatformTop::onTriggerExit(engine::Collider2D& other) {
  if (FeetContacts* r = receiver()) r->TriggerExit2D(other);
}

}  // namespace game
