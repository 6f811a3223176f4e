// Seeded runs in which every hook (updates, physics steps, contact reports, removal hooks, routines,
// delayed calls, tween notifications) makes, destroys, moves, switches and re-parents objects at
// random. Nothing may touch freed memory (the sanitizer build checks), and once everything is gone
// nothing may be left scheduled, running or registered.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween.h"
#include "tests/engine/physics_test_support.h"

using namespace engine;

namespace {

// Fills a scene with colliding objects whose Meddler components call meddle() from their hooks;
// meddle() then makes one random change to one object picked from a shared list. A change can fire
// further hooks that meddle again, so g_depth limits the nesting, and a null g_objects switches
// the meddling off. Each seed gets its own engine, 200 frames of this and a clean-up, after which
// the engine's counters must read zero. The choices are drawn from Random, which is seeded at the
// start of each run.
std::vector<Ref<GameObject>>* g_objects = nullptr;
int g_depth = 0;

// Gives null when there is no list, when the list is empty, or when the chosen entry's object has
// gone, so callers must check.
GameObject* pick() {
  if (!g_objects || g_objects->empty()) return nullptr;
  // Relies on the integer range leaving out its upper end: with three entries the index is 0, 1 or
  // 2.
  return (*g_objects)[static_cast<size_t>(Random::range(0, static_cast<int>(g_objects->size())))].get();
}

// Declared ahead because Meddler's hooks call it, while its body needs the complete Meddler class.
void meddle();

// Hooks that can run every frame or step meddle only now and then, one time in ten or twenty; the
// enter and exit reports do so each time.
class Meddler : public Component {
 public:
  BL_OPERATIONS_DECLARE();
  void update() override {
    if (Random::range(0, 10) == 0) meddle();
  }
  void fixedUpdate() override {
    if (Random::range(0, 20) == 0) meddle();
  }
  void lateUpdate() override {
    if (Random::range(0, 20) == 0) meddle();
  }
  void onTriggerEnter(Collider2D&) override { meddle(); }
  void onTriggerStay(Collider2D&) override {
    if (Random::range(0, 10) == 0) meddle();
  }
  void onTriggerExit(Collider2D&) override { meddle(); }
  void onCollisionEnter(const Collision2D&) override { meddle(); }
  void onDisable() override {
    if (Random::range(0, 3) == 0) meddle();
  }
  // Runs while the component is being removed, so the change made here lands in the middle of
  // another removal.
  void onDestroy() override {
    if (Random::range(0, 3) == 0) meddle();
  }
  // Reached by its name, from invoke() and from a tween's onComplete.
  void Poke() { meddle(); }
  Routine wander() {
    for (;;) {
      co_await nextFrame();
      // The change may stop this very routine or destroy its component while the body is still
      // running. Nothing after this call uses a member.
      if (Random::range(0, 4) == 0) meddle();
      if (Random::range(0, 10) == 0) co_return;
    }
  }
};
BL_OPERATIONS(Meddler, Component, BL_OP(Meddler, Poke))

void make() {
  // One time in three a parent is asked for, but pick() may still find none; the object then
  // becomes a root.
  GameObject* parent = Random::range(0, 3) == 0 ? pick() : nullptr;
  GameObject& o = parent ? parent->createChild("child") : SceneManager::activeScene().createObject("root");
  o.transform().setPosition({Random::range(-3.0f, 3.0f), Random::range(-3.0f, 3.0f), 0});
  if (Random::range(0, 2)) o.addComponent<Rigidbody2D>(static_cast<BodyType>(Random::range(0, 3)));
  auto& c = o.addComponent<BoxCollider2D>(Vec2{Random::range(0.2f, 2.0f), Random::range(0.2f, 2.0f)});
  c.setTrigger(Random::range(0, 2) == 1);
  if (Random::range(0, 2)) c.setEdgeRadius(0.05f);
  o.addComponent<Meddler>();
  // May grow the vector while an outer meddle() is at work. That is harmless to the caller, since
  // pick() hands out the object's address and not a reference into the vector.
  if (g_objects) g_objects->push_back(Ref<GameObject>(&o));
}

void meddle() {
  // Depths 0 to 3 pass, so at most four calls are nested.
  if (!g_objects || g_depth > 3) return;  // hooks meddle too; keep the chains short
  ++g_depth;
  GameObject* o = pick();
  const int what = Random::range(0, 24);
  // Handled outside the switch because making an object needs no picked one; this still works when
  // the list is empty.
  if (what == 0) {
    make();
  } else if (o) {
    // Other cases remove these components, so each can be null and is checked before use.
    auto* collider = o->getComponent<BoxCollider2D>();
    auto* body = o->getComponent<Rigidbody2D>();
    auto* meddler = o->getComponent<Meddler>();
    switch (what) {
      case 1:
        // Can run hooks that meddle again, so nothing after the switch touches o or its
        // components.
        destroy(*o);
        break;
      case 2:
        destroy(*o, Random::range(0.0f, 0.1f));
        break;
      case 3:
        o->setActive(!o->activeSelf());
        break;
      case 4:
        if (collider) collider->setEnabled(!collider->enabled());
        break;
      case 5:
        if (collider) destroy(*collider);
        break;
      case 6:
        if (collider) collider->setTrigger(!collider->isTrigger());
        break;
      case 7:
        if (body) body->setBodyType(static_cast<BodyType>(Random::range(0, 3)));
        break;
      case 8:
        if (body) destroy(*body);
        break;
      case 9:
        o->addComponent<Rigidbody2D>();
        break;
      case 10: {
        GameObject* p = pick();
        // No parent, or the object itself, means detach. A descendant of o can also be picked and
        // is passed on as it is.
        o->transform().setParent(p && p != o ? &p->transform() : nullptr);
        break;
      }
      case 11:
        o->transform().setPosition({Random::range(-3.0f, 3.0f), Random::range(-3.0f, 3.0f), 0});
        break;
      case 12:
        // The turn about y is either 0 or 180 degrees, so some objects show their back.
        o->transform().setRotation(Quat::euler(0, Random::range(0, 2) * 180.0f, Random::range(0.0f, 360.0f)));
        break;
      case 13:
        o->setLayer(Random::range(0, 3));
        break;
      case 14:
        // The result is dropped; the point is to query the world from inside whichever hook is
        // running.
        PhysicsWorld::of(*o).raycast({-5, 0}, {1, 0}, 10);
        break;
      case 15:
        PhysicsWorld::of(*o).overlapBox({0, 0}, {2, 2});
        break;
      case 16:
        if (meddler) meddler->startRoutine(meddler->wander());
        break;
      case 17:
        if (meddler) meddler->invoke("Poke", Random::range(0.0f, 0.1f));
        break;
      case 18:
        if (meddler) meddler->stopAllRoutines();
        break;
      case 19:
        if (meddler) meddler->cancelInvoke();
        break;
      case 20:
        if (meddler) meddler->setEnabled(!meddler->enabled());
        break;
      case 21:
        if (meddler) destroy(*meddler);
        break;
      case 22: {
        TweenOptions t;
        t.time = 0.1f;
        // The Meddler may be gone by the time the tween completes 0.1 s later, so the notification
        // can find no receiver.
        if (meddler) t.onComplete = "Poke";
        Tween::moveBy(*o, {1, 0, 0}, t);
        break;
      }
      case 23:
        o->addComponent<Meddler>();
        break;
    }
  }
  --g_depth;
}

TEST(EngineHooksStress, ChangesFromEveryHookNeverTouchFreedMemoryAndLeaveNothingBehind) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Engine engine;
    LogCapture log;  // receivers that lost their Meddler say so; that is expected here
    std::vector<Ref<GameObject>> objects;
    g_objects = &objects;
    // Seeded before the scene loads, so the ten starting objects depend on the seed too.
    Random::seed(seed);
    SceneManager::registerScene("Busy", [](Scene&) {
      for (int i = 0; i < 10; ++i) make();
    });
    SceneManager::registerScene("Empty", [](Scene&) {});
    SceneManager::loadSceneNow("Busy");
    SceneManager::activeScene().system<PhysicsWorld>().setLayerCollision(1, 2, false);
    for (int f = 0; f < 200; ++f) {
      // Asks for a reload before frames 49, 99, 149 and 199.
      if (f % 50 == 49) SceneManager::loadScene("Busy");
      if (f % 37 == 0) {
        // Objects kept this way outlive the reloads, so old and new ones mix.
        if (GameObject* o = pick()) dontDestroyOnLoad(*o);
      }
      engine.frame(Random::range(0.0f, 0.05f));
      // Drops entries whose object has gone, so pick() does not mostly come up empty.
      std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
    }
    // Also needed because the vector is local to this pass of the loop and must not be reached
    // through the pointer afterwards.
    g_objects = nullptr;  // from here on, hooks make nothing new
    SceneManager::loadScene("Empty");
    // The scene change alone would leave the objects kept by dontDestroyOnLoad.
    for (GameObject* o : allObjects()) destroy(*o);
    // One frame must be enough to carry out both the scene change and the removals.
    engine.frame();
    EXPECT_TRUE(allObjects().empty());
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(engine::TweenSystem::of(engine).count(), 0u);
    for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()}) {
      // A scene without a physics world has nothing to count.
      if (auto* w = s->findSystem<PhysicsWorld>()) {
        EXPECT_EQ(w->colliderCount(), 0u);
        EXPECT_EQ(w->bodyCount(), 0u);
        EXPECT_EQ(w->touchingPairCount(), 0u);
      }
    }
  }
}

}  // namespace
