#pragma once
// Strict decimal integers from text that comes from data files and saved values.

#include <optional>
#include <string_view>

namespace game {

// An optional sign and decimal digits, with surrounding spaces or tabs allowed; nothing for anything
// else, for the empty string and for values outside 32 bits.
std::optional<int> parseDecimalInt(std::string_view text);

}  // namespace game
