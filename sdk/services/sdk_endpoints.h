#pragma once
// The hosts the SDK talks to are deployment settings, not constants: the publisher platform's API
// host (its "/info" path answers "<public ip>|<unix seconds>"), the IP-location service (path
// "/json?ip=..."), and the public sites whose "Date" header gives overseas builds the time.
//
// A build sets them in the optional asset "QGameKilnTool/SdkEndpoints.json"
// ({"PlatformApiBaseUrl": ..., "IpLocationBaseUrl": ..., "SeaTimeUrls": [...], "QgpDevelopmentBaseUrl": ...,
// "ToolsApiBaseUrl": ..., "MiniGameSdkBaseUrl": ..., "QgpDevelopmentPassword": ...}) or in code with Set();
// tests point them at 127.0.0.1. The built-in platform and location hosts are placeholders under the
// reserved ".invalid" domain, so an unconfigured build fails those look-ups cleanly.

#include <string>
#include <vector>

namespace QGame {

struct SdkEndpoints {
  static constexpr const char* kResourcePath = "QGameKilnTool/SdkEndpoints.json";

  std::string PlatformApiBaseUrl = "https://qgp-api.invalid";
  std::string IpLocationBaseUrl = "https://ip-location.invalid";
  std::vector<std::string> SeaTimeUrls{"https://www.google.com/", "https://www.apple.com/",
                                       "https://www.microsoft.com/", "https://www.amazon.com/"};

  // The publisher platform's development server (plain HTTP on the local network); its service API
  // sits under "/qgp", its user API under "/qgp/qgp_user".
  std::string QgpDevelopmentBaseUrl = "http://qgp-dev.invalid";
  // The publisher's tools API host.
  std::string ToolsApiBaseUrl = "https://qgp-tools.invalid";
  // The mini-game SDK server whose "/api/game_user/..." paths hold whole-document cloud saves.
  std::string MiniGameSdkBaseUrl = "https://minigame-sdk.invalid";
  // The development server's test password. Only the build's copy of the asset holds it.
  std::string QgpDevelopmentPassword;

  std::string InfoUrl() const { return PlatformApiBaseUrl + "/info"; }
  std::string IpLocationUrl() const { return IpLocationBaseUrl + "/json"; }

  // The settings in force: the asset's values over the built-in ones, read on first use, unless
  // Set() replaced them.
  static const SdkEndpoints& Current();
  static void Set(SdkEndpoints endpoints);
  // Back to the asset / built-in values.
  static void Reset();
};

}  // namespace QGame
