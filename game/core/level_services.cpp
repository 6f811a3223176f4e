/*
 * Gives level code the current sounds, HUD, hero or map, falling back to a default object when
 * there is none. provide() fills one of four slots in a shared registry, and the matching accessor
 * rechecks its slot at each call, so an entry stops counting once its owner dies, even if nobody
 * withdraws it. The camera and background bypass the registry and are looked up on the main camera
 * each time. The hero body helpers start from GameManager's player reference, so they need no
 * registered hero.
 */
#include "game/core/level_services.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/main_camera.h"
#include "game/core/saved_progress.h"

namespace game {
namespace {

// One registered provider: counts only while its owner's life token says it lives.
template <class I>
struct Provider {
  I* impl = nullptr;
  std::shared_ptr<engine::LifeToken> token;  // null: no owner, lives until withdrawn

  // impl may dangle once the owner is gone, so the token is tested at every lookup before the
  // pointer is handed out.
  I* get() const { return impl && (!token || token->alive) ? impl : nullptr; }
  // The last registration wins; a null owner also clears the previous token, which would otherwise
  // still end the new entry.
  void set(I& i, const engine::Object* owner) {
    impl = &i;
    token = owner ? owner->lifeToken() : nullptr;
  }
};

struct Registry {
  Provider<LevelSounds> sounds;
  Provider<LevelHud> hud;
  Provider<LevelHero> hero;
  Provider<LevelMap> map;
};

Registry& registry() {
  static Registry r;
  return r;
}

template <class I>
I& orStandIn(const Provider<I>& p) {
  static I standIn;
  I* i = p.get();
  return i ? *i : standIn;
}

// The follower and the background sit on the main camera's object; the bare level scene has none.
template <class I>
I* onMainCamera() {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->getComponent<I>() : nullptr;
}

}  // namespace

void LevelHud::UpdateScoreText(int value, bool reset) {
  GameManager& gm = GameManager::Instance();
  gm.score = reset ? value : SavedProgress::addScore(gm.score, value);
}

void LevelHud::UpdateCoinsText(int value, bool reset) {
  GameManager& gm = GameManager::Instance();
  gm.coins = reset ? value : SavedProgress::addCoins(gm.coins, value);
}

float LevelHero::GetYVelocity() const {
  engine::Rigidbody2D* body = LevelServices::heroBody();
  return body ? body->velocity().y : 0;
}

void LevelHero::LevelFinishedUnlocking(bool /*gameComplete*/, int alsoUnlock) {
  if (alsoUnlock > 0) SavedProgress::unlockLevel(alsoUnlock);
}

LevelSounds& LevelServices::sounds() {
  return orStandIn(registry().sounds);
}

LevelHud& LevelServices::hud() {
  return orStandIn(registry().hud);
}

LevelHero& LevelServices::hero() {
  return orStandIn(registry().hero);
}

LevelCamera& LevelServices::camera() {
  static LevelCamera standIn;
  LevelCamera* c = onMainCamera<LevelCamera>();
  return c ? *c : standIn;
}

LevelBackground& LevelServices::background() {
  static LevelBackground standIn;
  LevelBackground* b = onMainCamera<LevelBackground>();
  return b ? *b : standIn;
}

LevelMap& LevelServices::map() {
  return orStandIn(registry().map);
}

engine::GameObject* LevelServices::heroObject() {
  return GameManager::Instance().player.get();
}

engine::Rigidbody2D* LevelServices::heroBody() {
  engine::GameObject* p = heroObject();
  return p ? p->getComponent<engine::Rigidbody2D>() : nullptr;
}

engine::Vec2 LevelServices::heroVelocity() {
  engine::Rigidbody2D* b = heroBody();
  return b ? b->velocity() : engine::Vec2{};
}

float LevelServices::cameraHalfHeight() {
  return mainCameraOrthographicSize();
}

// With a cameraWidth of 20 the limit is 11 units: 10 away is near, 12 is not. Without a camera
// nothing is near.
bool LevelServices::nearCamera(float x) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  return std::fabs(cam->transform().position().x - x) < 0.55f * GameManager::Instance().cameraWidth;
}

bool LevelServices::gamePaused() {
  return engine::Time::timeScale() == 0;
}

void LevelServices::provide(LevelSounds& sounds, const engine::Object* owner) {
  registry().sounds.set(sounds, owner);
}

void LevelServices::provide(LevelHud& hud, const engine::Object* owner) {
  registry().hud.set(hud, owner);
}

void LevelServices::provide(LevelHero& hero, const engine::Object* owner) {
  registry().hero.set(hero, owner);
}

void LevelServices::provide(LevelMap& map, const engine::Object* owner) {
  registry().map.set(map, owner);
}

// Matches by address, so pass the same interface pointer that provide() received: under multiple
// inheritance the whole object's address can differ and match no slot.
void LevelServices::withdraw(const void* provider) {
  Registry& r = registry();
  if (r.sounds.impl == provider) r.sounds = {};
  if (r.hud.impl == provider) r.hud = {};
  if (r.hero.impl == provider) r.hero = {};
  if (r.map.impl == provider) r.map = {};
}

void LevelServices::clear() {
  registry() = {};
}

}  // namespace game
