#pragma once
// Builds the data-use notice (title, message, OK and read-more buttons, with its
// CookiesGUIController) under an interface canvas, shown. The menu scene shows it when
// StaticStrings::showCookiesDialog is set.

namespace engine {
class GameObject;
}

namespace game {

class CookiesGUIController;

CookiesGUIController& buildCookiesNotice(engine::GameObject& canvas);

}  // namespace game
