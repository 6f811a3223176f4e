#pragma once
// Small engine scenes registered by name, for trying the drawing and interface layers alone
// (`brickland --scene testbed.sprites`) and for screenshot tests.
//
// "testbed.sprites": a 40 × 22.5 unit view (32 pixels per unit at 1280 × 720) over a sky-blue
// background with a row of ground tiles; the hero as is ("Hero"), mirrored ("HeroMirrored") and
// half transparent ("HeroGhost"); a turning coin, a walking beetle, a particle fountain and a
// line; above them a canvas with a Chinese label ("Label") and a button ("Button") that counts its
// clicks into the label, plus the on-screen control pictures.

namespace engine {

inline constexpr const char* kTestbedSprites = "testbed.sprites";

void registerTestbedScenes();

}  // namespace engine
