#pragma once
// Small helpers the dialogs share.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

// Sets the text of the label on `obj`, or of the first label below it (a button's caption).
void setLabelOf(const engine::Ref<engine::GameObject>& obj, const std::string& text);
// Breaks `text` into lines no wider than `width` interface units at `fontSize` (labels do not wrap
// by themselves). Breaks between any two characters, as Chinese text does, but keeps Latin words and
// numbers whole where they fit.
std::string wrapText(const std::string& text, float fontSize, float width);
// The text of that label ("" when there is none).
std::string labelTextOf(const engine::Ref<engine::GameObject>& obj);

}  // namespace game
