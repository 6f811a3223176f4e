#pragma once
// The scene's message panel. Show may be called from any thread: it only queues the step for the
// main thread (the engine's dispatcher), which then shows the panel with the message.
//
// Careful: from other threads call ToastMgr::Show directly, never Instance() (it may make objects).

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/core/singleton_component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ToastMgr : public SingletonComponent<ToastMgr> {
 public:
  engine::Ref<engine::Text> toastText;
  engine::Ref<engine::GameObject> panel;
  std::function<void(bool)> callBackSponsor;  // kept for callers that set it; no flow uses it

  // Real seconds the panel stays up after the last message (0: until something hides it).
  float showSeconds = 2.5f;

  // Thread-safe; returns at once.
  static void Show(std::string mess);
  // Main thread: whether a message panel is live in the scene.
  static bool HasPanel();

  void onCreated() override;
  void onDestroy() override;
  void update() override;

 private:
  void showNow(const std::string& mess);
  double hideAt_ = 0;
};

}  // namespace game
