#pragma once
// Quoting outside input in log and error lines. Inputs can be huge (a 10 MB token) or hold control
// bytes and NULs, so a line never echoes them whole: excerpt() gives a short, escaped, quoted form.
//
//   excerpt("walk")              -> "walk"
//   excerpt("a\tb\x00")          -> "a\tb\x00"
//   excerpt(<10 MB of x>)        -> "xxxxxxxx"... (10485760 bytes)
//
// Printable ASCII and whole UTF-8 sequences are kept; quotes, backslashes, control bytes and bytes
// that are no valid UTF-8 are escaped, so the result is always valid UTF-8 on one line.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// At most `maxChars` characters of `text` between double quotes; a cut text ends in "..." followed
// by its full length in bytes.
std::string excerpt(std::string_view text, size_t maxChars = 48);

}  // namespace engine
