/*
 * Fills the labels of the data-use notice when it is created, and hides the notice when either
 * button's operation runs. The texts come from StaticStrings, and the message is wrapped to its
 * label's size first.
 */
#include "game/ui/cookies_gui_controller.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/static_strings.h"
#include "game/ui/dialog_parts.h"

namespace game {

BL_OPERATIONS(CookiesGUIController, engine::Component, BL_OP(CookiesGUIController, CloseDialog),
              BL_OP(CookiesGUIController, OpenBrowserAndReadMore))

void CookiesGUIController::onCreated() {
  setLabelOf(TitleText, StaticStrings::cookiesDialogTitle);
  std::string message = StaticStrings::cookiesDialogMessage;
  if (messageText) {
    // Wrapping needs the label's font size and a positive width; lacking either component or the
    // width, the message is set as it stands.
    auto* rt = messageText->getComponent<engine::RectTransform>();
    auto* label = messageText->getComponent<engine::Text>();
    // Labels do not wrap: break the message to the width it is given.
    if (rt && label && rt->rect().width > 0) message = wrapText(message, label->fontSize(), rt->rect().width);
  }
  setLabelOf(messageText, message);
  setLabelOf(okButton, StaticStrings::cookiesOkButton);
  setLabelOf(readmoreButton, StaticStrings::cookiesReadMoreButton);
}

void CookiesGUIController::CloseDialog() {
  if (gui) gui->setActive(false);
}

void CookiesGUIController::OpenBrowserAndReadMore() {
  if (gui) gui->setActive(false);
}

}  // namespace game
