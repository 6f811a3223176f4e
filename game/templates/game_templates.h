#pragma once
// The game's object templates, registered with the engine under the names of the level builder's
// fields ("coinPrefab", "verticalPlatofrmPrefab", ...). Each carries the tag, colliders and components
// its object needs; pictures, sounds and tuning come with the behaviours that use them.

#include <string_view>
#include <vector>

namespace game {

// Registers (or re-registers) every template. Safe to call more than once.
void registerGameTemplates();
// The names of the templates registerGameTemplates() makes for the builder's fields.
const std::vector<std::string_view>& gameTemplateNames();

}  // namespace game
