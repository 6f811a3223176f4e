#pragma once
// A small particle effect: play() throws a burst of particles out from the object; they fly,
// fall, shrink and fade over their lifetime. isPlaying() holds until the effect's duration has
// passed and the last particle has gone. Its random numbers are its own, so effects never disturb
// the game's seeded sequence.

#include <cstdint>
#include <vector>

#include "engine/render/renderer_2d.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleEffect : public Renderer2D {
 public:
  int burstCount = 16;
  // Seconds the effect counts as playing (at least the particles' lifetime).
  float duration = 0.5f;
  bool loop = false;       // a new burst each duration
  bool playOnAwake = false;
  float lifetime = 0.5f;
  float speedMin = 2.0f;
  float speedMax = 5.0f;
  // Direction of the throw in degrees (90 is up) and the spread around it (360 all round).
  float direction = 90.0f;
  float spread = 360.0f;
  float gravity = -20.0f;  // world units per second squared
  float startSize = 0.25f;
  float endSize = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  Sprite sprite;               // a plain square when empty
  bool useUnscaledTime = false;

  void play();
  // Ends the effect; `clear` also removes the particles in flight.
  void stop(bool clear = true);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  void emit(int count);

  void onCreated() override;
  void update() override;
  Rect bounds() const override;
  void draw(DrawContext& context) override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
  };
  float random01();

  std::vector<Particle> particles_;
  float elapsed_ = 0;
  bool playing_ = false;
  uint64_t rng_ = 0;
};

}  // namespace engine
