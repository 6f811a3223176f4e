#pragma once
// What one of the level's pieces sees of another at a contact: the hero finds an enemy's face on the
// enemy's objects (getComponentInParent<LevelEnemy>), an enemy finds a projectile's on the bullet.
// The pieces' own folders never include each other.

namespace engine {
class GameObject;
class BoxCollider2D;
}  // namespace engine

namespace game {

// An enemy as the hero meets it (EnemyControllerBase). The flags are the enemy's template settings.
class LevelEnemy {
 public:
  virtual ~LevelEnemy() = default;

  bool decreaseLifeWhenCollidedWithPlayer = false;
  bool isKillable = true;
  bool isKillableByStomp = true;
  bool isKillableWhenPlayerProtectedByStar = true;
  bool isBoss = false;  // 7,000 points; never removed by DisableEnemy
  bool DestroyImmediatelyAfterDie = false;
  bool canSlide = false;  // shell: can be kicked; dies by dropping straight down

  virtual engine::GameObject& enemyObject() = 0;
  // The enemy's solid box (null before it is made).
  virtual const engine::BoxCollider2D* enemyBox() const = 0;
  virtual bool isDead() const = 0;
  virtual bool GetProtected() const = 0;
  virtual bool GetSliding() const = 0;
  virtual bool isPaused() const = 0;
  virtual void DecreaseLife() = 0;
  virtual void DisableEnemy() = 0;
  virtual void DieFlipVertical() = 0;
  virtual void Slide(bool left) = 0;
  virtual void StopMovement() = 0;
  virtual void ResumeMovementInvoke() = 0;
};

// The hero's projectile as an enemy meets it (BulletController).
class PlayerShot {
 public:
  virtual ~PlayerShot() = default;
  // Flying and able to hit (from its start until it explodes).
  virtual bool shotIsActive() const = 0;
  // Ends its flight (it explodes and goes).
  virtual void Disable() = 0;
};

}  // namespace game
