#pragma once
// Contacts go to the components of the collider's own object. Platforms and trampolines hear the
// player's feet through a trigger on a child ("Top"), whose `PlatformTop` passes the contacts on to
// the first component above it that takes them. (The solid box of the root meets the feet as well;
// the root's components take no contact hooks of their own, so nothing is heard twice.)

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
}

namespace game {

class FeetContacts {
 public:
  virtual ~FeetContacts() = default;
  virtual void TriggerEnter2D(engine::Collider2D& other) = 0;
  virtual void TriggerStay2D(engine::Collider2D& /*other*/) {}
  virtual void TriggerExit2D(engine::Collider2D& other) = 0;
};

class PlatformTop : public engine::Component {
 public:
  engine::Ref<engine::Component> parent;  // a component that is also FeetContacts; found when empty

  void onCreated() override;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerStay(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;

 private:
  FeetContacts* receiver() const;
};

}  // namespace game
