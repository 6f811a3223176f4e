#pragma once
// A marker without behaviour on some scene objects.

#include "engine/core/component.h"

namespace game {

class PersistMarker : public engine::Component {};

}  // namespace game
