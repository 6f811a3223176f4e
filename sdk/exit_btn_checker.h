#pragma once
// ExitBtnChecker: a marker component with no fields and no behaviour; scenes may carry it.

#include "engine/core/component.h"

namespace QGame {

class ExitBtnChecker : public engine::Component {};

}  // namespace QGame
