#pragma once
// Small scenes for the physics tests: boxes, bodies and a component that writes down every contact
// report it gets, with the physics step it came in.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace physics_test {

using namespace engine;

// Physics steps run so far in the current test (advanced by step()).
inline int g_step = 0;

// One frame holding exactly one physics step.
inline void step(Engine& e, int n = 1) {
  for (int i = 0; i < n; ++i) {
    ++g_step;
    e.frame(0.02f);
  }
}

struct Report {
  std::string what;  // "enter", "stay", "exit", "collision"
  std::string other;
  int step;
};

class ContactRecorder : public Component {
 public:
  std::vector<Report> reports;
  std::function<void(Collider2D&)> whenEnter, whenStay, whenExit;
  std::function<void(const Collision2D&)> whenCollision;
  std::vector<Collision2D> collisions;

  void onTriggerEnter(Collider2D& other) override {
    note("enter", other);
    if (whenEnter) whenEnter(other);
  }
  void onTriggerStay(Collider2D& other) override {
    note("stay", other);
    if (whenStay) whenStay(other);
  }
  void onTriggerExit(Collider2D& other) override {
    note("exit", other);
    if (whenExit) whenExit(other);
  }
  void onCollisionEnter(const Collision2D& c) override {
    note("collision", *c.collider);
    collisions.push_back(c);
    if (whenCollision) whenCollision(c);
  }

  int count(const std::string& what) const {
    int n = 0;
    for (const Report& r : reports) n += r.what == what;
    return n;
  }
  int count(const std::string& what, const std::string& other) const {
    int n = 0;
    for (const Report& r : reports) n += r.what == what && r.other == other;
    return n;
  }
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (const Report& r : reports) out.push_back(r.what + ":" + r.other);
    return out;
  }

 private:
  void note(const char* what, Collider2D& other) { reports.push_back({what, other.gameObject().name(), g_step}); }
};

// A box collider on a new root object, with a body of the given type unless `body` is false.
struct BoxSpec {
  std::string name = "box";
  Vec2 position{};
  Vec2 size{1, 1};
  bool body = false;
  BodyType type = BodyType::Dynamic;
  bool trigger = false;
  Vec2 velocity{};
  float gravityScale = 1;
  bool recorder = true;
};

struct Box {
  GameObject* object = nullptr;
  BoxCollider2D* collider = nullptr;
  Rigidbody2D* body = nullptr;
  ContactRecorder* recorder = nullptr;
};

inline Box makeBox(const BoxSpec& s, Transform* parent = nullptr) {
  Scene& scene = SceneManager::activeScene();
  Box b;
  CreationBatch batch;  // created and enable hooks see the finished set-up
  b.object = &scene.createObject(s.name);
  if (parent) b.object->transform().setParent(parent, false);
  b.object->transform().setPosition({s.position.x, s.position.y, 0});
  if (s.body) {
    b.body = &b.object->addComponent<Rigidbody2D>(s.type);
    b.body->setVelocity(s.velocity);
    b.body->setGravityScale(s.gravityScale);
    b.body->setFreezeRotation(true);
  }
  b.collider = &b.object->addComponent<BoxCollider2D>(s.size);
  b.collider->setTrigger(s.trigger);
  if (s.recorder) b.recorder = &b.object->addComponent<ContactRecorder>();
  return b;
}

inline Vec2 pos(const Box& b) {
  return b.object->transform().position().xy();
}

}  // namespace physics_test
