#pragma once
// The second SDK's client event bus: widgets of its panels post numbered events (SelectVideo 9,
// SelectNoVideo 8 from the check box) with an argument list; every listener registered for that
// event hears it, the last registered first. A listener may add or remove listeners while it runs:
// a post goes to the listeners registered when it started that are still registered.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace QGame {

enum class OrbClientEventType : int { SelectNoVideo = 8, SelectVideo = 9 };

class OrbClientEvent {
 public:
  using Args = std::vector<std::string>;
  using Listener = std::function<void(const Args& args)>;

  // Returns an id for RemoveListener.
  static int AddListener(int event, Listener listener);
  static void RemoveListener(int id);
  static void Post(int event, const Args& args = {});
  static void Clear();
};

}  // namespace QGame
