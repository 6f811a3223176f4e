#pragma once
// The ordered list of sorting layer names; earlier layers draw first (further back). "Default" is
// always in the list, first unless placed elsewhere, and names not in the list sort as "Default".

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  static void set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // Position of the name in the list; that of "Default" for unknown names.
  static int indexOf(std::string_view name);
  static void reset();  // back to {"Default"}
};

}  // namespace engine
