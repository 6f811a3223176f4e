#pragma once
// The level objects in the run's report: each change of state is an event "object" (kind, what,
// x, y), and the report's member "objectStates" lists every level object alive at the end with its state.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game::objects {

// The report's name for the kind of level object `obj` is ("" for none of ours).
std::string kindOf(const engine::GameObject& obj);
// Adds the "objectStates" member to the report (the templates of the level objects call it).
void registerObjectsReport();
// One line of the level's events for the report: `what` happened to `object` (an "object" event with
// the object's kind and place).
void event(const engine::GameObject& object, std::string_view what);

}  // namespace game::objects
