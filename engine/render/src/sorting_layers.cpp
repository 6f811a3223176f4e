/*
 * Keeps the ordered list of layer names and finds a name's index in it, bumping the shared
 * generation on each change so that indices cached by renderers are looked up again.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/render/src/render_registry.h"

namespace engine {
namespace {
std::vector<std::string>& list() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  list() = std::move(names);
  ++detail::sortingLayersGeneration();
}

const std::vector<std::string>& SortingLayers::names() { return list(); }

int SortingLayers::indexOf(std::string_view name) {
  const auto& l = list();
  // An unknown name falls back to the place of "Default": with {"Back", "Default"} that is 1.
  int defaultIndex = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i] == name) return static_cast<int>(i);
    if (l[i] == "Default") defaultIndex = static_cast<int>(i);
  }
  return defaultIndex;
}

void SortingLayers::reset() { set({"Default"}); }

}  // namespace engine
