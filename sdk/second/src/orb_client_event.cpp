/*
 * Keeps all registrations in one process-wide list; a post copies the matching entries, then walks
 * the copy backwards and looks each id up again before calling it.
 */
#include "sdk/second/orb_client_event.h"

#include <algorithm>
#include <memory>

namespace QGame {
namespace {

struct Entry {
  int id;
  int event;
  // Shared with the copies a post makes, so a listener that removes itself stays alive until its
  // call returns.
  std::shared_ptr<OrbClientEvent::Listener> listener;
};

struct Bus {
  std::vector<Entry> entries;  // in registration order
  int nextId = 1;
};

Bus& bus() {
  static Bus b;
  return b;
}

}  // namespace

int OrbClientEvent::AddListener(int event, Listener listener) {
  Bus& b = bus();
  const int id = b.nextId++;
  b.entries.push_back({id, event, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void OrbClientEvent::RemoveListener(int id) {
  std::erase_if(bus().entries, [id](const Entry& e) { return e.id == id; });
}

void OrbClientEvent::Post(int event, const Args& args) {
  std::vector<Entry> targets;
  for (const Entry& e : bus().entries) {
    if (e.event == event) targets.push_back(e);
  }
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    const int id = it->id;
    const bool stillThere =
        std::any_of(bus().entries.begin(), bus().entries.end(), [id](const Entry& e) { return e.id == id; });
    if (stillThere && *it->listener) (*it->listener)(args);
  }
}

void OrbClientEvent::Clear() {
  // nextId is left alone, so an id from before cannot match a later listener.
  bus().entries.clear();
}

}  // namespace QGame
