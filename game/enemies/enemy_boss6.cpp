/*
 * Moves the boss along a path by tweens that call each other. start builds the two paths, update
 * sets off the first swoop when the base wakes, and moveLeft and moveRight each name the other as
 * the tween's onComplete, until death stops the chain.
 */
#include "game/enemies/enemy_boss6.h"

#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyBoss6, engine::Component, BL_OP(EnemyBoss6, moveLeft), BL_OP(EnemyBoss6, moveRight),
              BL_OP(EnemyBoss6, PlaySound))

void EnemyBoss6::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyBoss6::start() {
  // The path hangs from where the builder has placed the boss.
  static const engine::Vec2 kDip[] = {{0, 0},
                                      {-1.5625f, -3.125f},
                                      {-3.125f, -6.25f},
                                      {-6.25f, -9.375f},
                                      {-10.9375f, -10.9375f},
                                      {-15.625f, -9.375f},
                                      {-18.75f, -6.25f},
                                      {-20.3125f, -3.125f},
                                      {-21.875f, 0}};
  const engine::Vec3 p = transform().position();
  path1.clear();
  for (const engine::Vec2& d : kDip) path1.push_back({p.x + d.x, p.y + d.y, 0});
  // Reversed, so the way back begins where the dip ends: placed at x 100, path1 ends at 78.125 and
  // path2 starts there.
  path2.assign(path1.rbegin(), path1.rend());
}

void EnemyBoss6::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  if (!started && baseScript->Started()) {
    started = true;
    // swoop flips again at once, so the two cancel out: an unmirrored boss turns mirrored and
    // back, facing left for the first leftward path.
    baseScript->Flip();
    moveLeft();
  }
  if (started && !stopped_ && baseScript->lifes <= 0) {
    stopped_ = true;
    engine::Tween::stopByName(gameObject(), kTweenName);  // the swoop only: the death frames go on
  }
}

void EnemyBoss6::swoop(const std::vector<engine::Vec3>& path, const char* next) {
  // The turn comes when the tween is set up, before the wait.
  if (baseScript) baseScript->Flip();
  engine::TweenOptions o;
  o.name = kTweenName;
  o.time = kSwoopTime;
  o.delay = kSwoopWait;
  o.onStart = "PlaySound";
  o.onComplete = next;
  engine::Tween::moveAlongPath(gameObject(), path, o);
}

void EnemyBoss6::moveLeft() {
  swoop(path1, "moveRight");
}

void EnemyBoss6::moveRight() {
  swoop(path2, "moveLeft");
}

void EnemyBoss6::PlaySound() {
  LevelServices::sounds().PlayClip(clip);
}

}  // namespace game
