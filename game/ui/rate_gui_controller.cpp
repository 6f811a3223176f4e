/*
 * Fills in the prompt's texts and answers its three buttons, which differ in whether they set the
 * saved "rate done" flag and whether they open the store page. The buttons' methods are listed as
 * operations and each hides the prompt if its root is set.
 */
#include "game/ui/rate_gui_controller.h"

#include "engine/platform/system_services.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/ui/dialog_parts.h"

namespace game {

BL_OPERATIONS(RateGUIController, engine::Component, BL_OP(RateGUIController, OpenStore),
              BL_OP(RateGUIController, LaterShow), BL_OP(RateGUIController, NeverShow))

std::string RateGUIController::storePageUrl() {
#if defined(__ANDROID__)
  return kStoreAppPrefix + engine::SystemServices::applicationId();
#else
  return kStoreWebPrefix + engine::SystemServices::applicationId();
#endif
}

void RateGUIController::onCreated() {
  setLabelOf(text, StaticStrings::RateDialogText);
  setLabelOf(okButton, StaticStrings::RateDialogOkText);
  setLabelOf(laterButton, StaticStrings::RateDialogLaterText);
  setLabelOf(neverButton, StaticStrings::RateDialogNeverText);
}

void RateGUIController::OpenStore() {
  // Recorded before the address is opened, since that may put another application in front.
  SavedProgress::setRateWasDone();
  engine::SystemServices::openUrl(storePageUrl());
  if (gui) gui->setActive(false);
}

void RateGUIController::LaterShow() {
  // The flag stays untouched, which is what lets the prompt return.
  if (gui) gui->setActive(false);
}

void RateGUIController::NeverShow() {
  if (gui) gui->setActive(false);
  SavedProgress::setRateWasDone();
}

}  // namespace game
