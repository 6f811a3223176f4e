#pragma once
// The store panel's content: the frame, the coin label, the nine item cards with their buttons and
// the StoreGUIController. The level scene makes the panel object (StoreGUI) and its close action.

#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class StoreGUIController;

// Fills `storeGui` (a full-screen interface object) and returns its controller. `onClose` runs when
// the panel's close button is pressed (the HUD's resume).
StoreGUIController& buildStorePanel(engine::GameObject& storeGui, std::function<void()> onClose);

// The store's toast template (its toastPrefab): how long one shows, the last part fading.
inline constexpr const char* kStoreToastTemplate = "storeToast";
inline constexpr float kStoreToastSeconds = 1.6f;
inline constexpr float kStoreToastFadeSeconds = 0.4f;

}  // namespace game
