#pragma once
// Services of the device the game asks for: opening an address in the system's browser or store,
// keeping the screen from sleeping, and the application's package identifier. Each use writes one
// log line. The desktop window backend installs SDL's way of doing them; without a window (headless
// runs, tests) they only log, so no test ever opens a browser.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SystemServices {
 public:
  // Opens `url` ("https://...", "market://details?id=..."). Logs "[platform] open URL <url>".
  // False when no opener is installed or it failed.
  static bool openUrl(std::string_view url);
  // Keeps the screen awake while on. Logs "[platform] keep screen awake on|off" when it changes.
  static void setKeepScreenOn(bool on);
  static bool keepScreenOn();

  // The application's package identifier (the store page of this app is found by it).
  static const std::string& applicationId();
  static void setApplicationId(std::string id);
  static constexpr const char* kDefaultApplicationId = "com.brickland.game";

  // Fullscreen of a desktop window. Without a window (headless, phones) there is nothing to switch:
  // canSetFullscreen() is false, fullscreen() false, and setFullscreen does nothing and says false.
  static bool canSetFullscreen();
  static bool fullscreen();
  static bool setFullscreen(bool on);

  // --- for backends ---
  using UrlOpener = std::function<bool(const std::string& url)>;
  using KeepAwake = std::function<void(bool on)>;
  struct FullscreenHandler {
    std::function<bool()> get;
    std::function<bool(bool on)> set;  // false when the switch failed
  };
  static void setUrlOpener(UrlOpener opener);
  static void setKeepAwakeHandler(KeepAwake handler);
  static void setFullscreenHandler(FullscreenHandler handler);
  // Back to the defaults (no handlers, screen not kept awake, default id). Tests.
  static void reset();
};

}  // namespace engine
