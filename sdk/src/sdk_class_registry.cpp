/*
 * Keeps a process-wide list of SDK class descriptions, looked up by module and full name. Each
 * public method goes through registry(), which adds the built-in classes on first use, and then
 * holds the mutex while it reads or changes the list.
 */
#include "sdk/sdk_class_registry.h"

#include <mutex>

namespace QGame {

void RegisterBuiltInSdkClasses();  // built_in_classes.cpp

namespace {

struct Registry {
  std::recursive_mutex mutex;
  // Entries are shared and const: a description already handed out stays valid and unchanged after
  // it is replaced or unregistered.
  std::vector<std::shared_ptr<const SdkClassInfo>> entries;
  bool builtInsDone = false;
};

Registry& registry() {
  static Registry r;
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (!r.builtInsDone) {
    // Explicit, not static initialisers: those would be dropped from a static library when nothing
    // else refers to their object file.
    r.builtInsDone = true;
    // A Register call made from here enters registry() again on the same thread. The recursive
    // mutex lets it in, and the flag set beforehand stops endless recursion.
    RegisterBuiltInSdkClasses();
  }
  return r;
}

std::shared_ptr<const SdkClassInfo> find(Registry& r, std::string_view module, std::string_view name) {
  for (const auto& e : r.entries) {
    // An empty module matches any module; the earliest entry wins.
    if ((module.empty() || e->module == module) && e->fullName == name) return e;
  }
  return nullptr;
}

}  // namespace

void SdkClassRegistry::Register(SdkClassInfo info) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  auto entry = std::make_shared<const SdkClassInfo>(std::move(info));
  // Replacing in place keeps one entry per module and name, at its old position in the search
  // order.
  for (auto& e : r.entries) {
    if (e->module == entry->module && e->fullName == entry->fullName) {
      e = std::move(entry);
      return;
    }
  }
  r.entries.push_back(std::move(entry));
}

void SdkClassRegistry::Unregister(std::string_view module, std::string_view fullName) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  std::erase_if(r.entries, [&](const auto& e) { return e->module == module && e->fullName == fullName; });
}

std::shared_ptr<const SdkClassInfo> SdkClassRegistry::GetTypeByFullName(std::string_view fullName) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  return find(r, "", fullName);
}

std::shared_ptr<const SdkClassInfo> SdkClassRegistry::GetType(std::string_view name) {
  Registry& r = registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (auto e = find(r, kGameModule, name)) return e;
  if (auto e = find(r, kSdkModule, name)) return e;
  return find(r, "", name);
}

}  // namespace QGame
