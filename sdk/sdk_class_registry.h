#pragma once
// Classes by full name. Channels, the payment and gift receivers and a few optional components are
// created from the names in the binding table, so a build adds a channel by registering a class
// under its name:
//
//   QGame::SdkClassRegistry::Register<MyChannel>(QGame::SdkClassRegistry::kGameModule, "QGame.WeChatSdk");
//
// Each entry belongs to a module ("sdk" for the SDK's own classes, "game" for the game's). The SDK's
// built-in classes are registered on first use of the registry.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"

namespace QGame {

// Root of every class the registry can create.
class SdkObject {
 public:
  virtual ~SdkObject() = default;
};

struct SdkClassInfo {
  std::string module;
  std::string fullName;
  // One of these is set: plain objects are created, components are added to an object.
  std::function<std::unique_ptr<SdkObject>()> create;
  std::function<engine::Component*(engine::GameObject&)> addComponent;
};

// Raised by CreateInstance when a class is missing or not of the requested kind.
class SdkClassError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdkClassRegistry {
 public:
  static constexpr const char* kSdkModule = "sdk";
  static constexpr const char* kGameModule = "game";

  // Registers (or replaces, for the same module and name) a class.
  static void Register(SdkClassInfo info);
  template <class T>
  static void Register(std::string module, std::string fullName) {
    SdkClassInfo info{std::move(module), std::move(fullName), {}, {}};
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      info.addComponent = [](engine::GameObject& go) -> engine::Component* { return &go.addComponent<T>(); };
    } else {
      static_assert(std::is_base_of_v<SdkObject, T>, "registered classes derive from SdkObject or engine::Component");
      info.create = [] { return std::unique_ptr<SdkObject>(std::make_unique<T>()); };
    }
    Register(std::move(info));
  }
  static void Unregister(std::string_view module, std::string_view fullName);

  // The first class of that full name in any module, in registration order.
  static std::shared_ptr<const SdkClassInfo> GetTypeByFullName(std::string_view fullName);
  // The name in the game's module first, then in the SDK's own, then in any module.
  static std::shared_ptr<const SdkClassInfo> GetType(std::string_view name);

  // Creates the class found by GetType as a T. Throws SdkClassError when there is no such class or
  // it is not a T ("<name> 不可转为 <T>,请检查是否引入<name>").
  template <class T>
  static std::shared_ptr<T> CreateInstance(std::string_view className) {
    const auto info = GetType(className);
    if (!info || !info->create) throw SdkClassError("找不到类型 " + std::string(className));
    std::shared_ptr<SdkObject> object(info->create().release());
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) {
      const std::string name(className);
      throw SdkClassError(name + " 不可转为 " + T::kSimpleName + ",请检查是否引入" + name);
    }
    return std::shared_ptr<T>(object, typed);
  }
};

}  // namespace QGame
