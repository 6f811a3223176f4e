/*
 * Holds the process's one set of hooks, empty until Install replaces it as a whole.
 */
#include "sdk/second/orb_game_hooks.h"

namespace QGame {
namespace {
OrbGameHooks& hooks() {
  static OrbGameHooks h;
  return h;
}
}  // namespace

void OrbGameHooks::Install(OrbGameHooks h) {
  hooks() = std::move(h);
}
const OrbGameHooks& OrbGameHooks::Current() {
  return hooks();
}

}  // namespace QGame
