#pragma once
// Text helpers for the SDK's fixed log lines: "{0} {1}" place holders, and the text forms the lines
// use for flags ("True"/"False") and numbers (shortest round-trip decimal).

#include <initializer_list>
#include <string>
#include <string_view>

namespace QGame {

class SdkText {
 public:
  // Replaces {0}, {1}, ... with the arguments; unknown places stay as written.
  static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
  static std::string Bool(bool v) { return v ? "True" : "False"; }
  static std::string Float(float v);
  static std::string Double(double v);
};

}  // namespace QGame
