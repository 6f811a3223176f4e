#pragma once
// The level objects in the run's report: each change of state is an event "object" (kind, what,
// x, y), and the report's member "objectStates" lists every level object alive at the end with its state.

#include <string>

namespace engine {
class GameObject;
}

namespace game::objects {

// The report's name for the kind of level object `obj` is ("" for none of ours).
std::string kindOf(const engine::GameObject& obj);
// Adds the "objectStates" member to the report (the templates of the level objects call it).
void registerObjectsReport();

}  // namespace game::objects
