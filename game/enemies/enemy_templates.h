#pragma once
// The enemies' templates under the builder's names ("mushroomPrefab", ..., "boss8Prefab") and the
// kinds' own ("ghostPrefab", ...): a walker's or kind's layout where it has one, else the plain enemy
// (body, box, EnemyControllerBase and its "Trigger" child).

#include <vector>

#include "game/core/template_parts.h"

namespace game {

const std::vector<TemplateEntry>& enemyTemplates();

}  // namespace game
