#pragma once
// `brickland --dump-level FILE.tmx`: builds a map in a bare level scene and prints, as JSON, what the
// builder made (each object's template, tag and position) and the level facts it wrote.

#include <iosfwd>
#include <string>

namespace game {

// Needs a live engine::Engine. Returns the process exit code: 0 with the JSON on `out`, 1 when the
// map could not be read or built (the error lines are on stderr).
int dumpLevel(const std::string& file, std::ostream& out);

}  // namespace game
