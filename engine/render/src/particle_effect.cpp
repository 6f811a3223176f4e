/*
 * Simulates and draws bursts of short-lived particles in world space. play() and each loop emit a
 * burst at the object's position; update() ages and moves the particles, drops the expired ones
 * and only then decides whether to loop or finish. Particles keep their own positions, so moving
 * the object does not drag them along.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"

namespace engine {

float ParticleEffect::random01() {
  // Zero is the one state a xorshift generator cannot leave, so it also marks an unseeded one; the
  // serial gives effects different sequences.
  if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull ^ (serial() * 0xBF58476D1CE4E5B9ull);
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::onCreated() {
  if (playOnAwake) play();
}

void ParticleEffect::play() {
  playing_ = true;
  elapsed_ = 0;
  emit(burstCount);
}

void ParticleEffect::stop(bool clear) {
  // Without clear, living particles carry on until their age runs out.
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::emit(int count) {
  const Vec2 origin = transform().position().xy();
  for (int i = 0; i < count; ++i) {
    // The spread is centred: direction 90 and spread 60 give 60 to 120 degrees.
    const float angle = (direction + (random01() - 0.5f) * spread) * kDeg2Rad;
    const float speed = lerp(speedMin, speedMax, random01());
    particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
}

void ParticleEffect::update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  if (!playing_) return;
  elapsed_ += dt;
  // The lower limit keeps the loop below finite when duration is zero.
  const float length = std::max(duration, 1e-3f);
  if (loop) {
    while (elapsed_ >= length) {
      // A long step catches up: length 0.5 and elapsed 1.2 emit twice and leave 0.2.
      elapsed_ -= length;
      emit(burstCount);
    }
  } else if (elapsed_ >= std::max(length, lifetime) && particles_.empty()) {
    playing_ = false;
  }
}

Rect ParticleEffect::bounds() const {
  if (particles_.empty()) {
    const Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  Vec2 lo = particles_[0].position, hi = lo;
  for (const Particle& p : particles_) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
  }
  const float pad = std::max(startSize, endSize) * 0.5f;
  return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void ParticleEffect::draw(DrawContext& context) {
  for (const Particle& p : particles_) {
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    const float size = lerp(startSize, endSize, t);
    if (size <= 0) continue;
    const Color c = Color::lerp(startColor, endColor, t);
    const Rect r{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
    if (const Texture* tex = sprite.texture()) {
      context.drawQuad(*tex, sprite.rect(), r, c);
    } else {
      context.fillQuad(Quad::fromRect(r), c);
    }
  }
}

}  // namespace engine
