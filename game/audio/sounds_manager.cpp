/*
 * Plays the click sound on the referenced audio source, or nothing when none is set.
 */
#include "game/audio/sounds_manager.h"

#include "engine/audio/audio_source.h"

namespace game {

BL_OPERATIONS(SoundsManager, engine::Component, BL_OP(SoundsManager, PlayButtonClick))

void SoundsManager::PlayButtonClick() {
  if (engine::AudioSource* s = ButtonClick.get()) s->play();
}

}  // namespace game
