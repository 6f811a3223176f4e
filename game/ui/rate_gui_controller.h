#pragma once
// The rate prompt: OK opens this app's store page and never asks again, "later" only closes it (it
// comes back at the next period), "never" closes it for good.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class RateGUIController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> text;
  engine::Ref<engine::GameObject> okButton;
  engine::Ref<engine::GameObject> laterButton;
  engine::Ref<engine::GameObject> neverButton;
  engine::Ref<engine::GameObject> gui;  // the prompt's root

  void onCreated() override;
  void OpenStore();
  void LaterShow();
  void NeverShow();

  // This application's page in the store: "market://details?id=" + the package id where the
  // phone's store app takes such addresses (Android); elsewhere (desktop builds, which have no store
  // app and where that address opens nothing) the same page on the store's web site.
  static std::string storePageUrl();
  static constexpr const char* kStoreAppPrefix = "market://details?id=";
  static constexpr const char* kStoreWebPrefix = "https://play.google.com/store/apps/details?id=";

  BL_OPERATIONS_DECLARE();
};

}  // namespace game
