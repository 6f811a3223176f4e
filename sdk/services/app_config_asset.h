#pragma once
// The app configuration asset "QGameKilnTool_AppConfig" (a JSON file under assets/), set when a build
// is made: which channel the build is bound to, version and build-date texts, build type and the
// per-channel identifiers. A member absent from the file keeps the default below; a value of the
// wrong type is an error line and keeps the default. Enumerations may be written as numbers (6) or
// enumerator names ("Test").
//
// Keys and tokens (BYTE_DANCE_GE_ACCESS_TOKEN, BYTE_DANCE_GE_AES_KEY) come only from the build's
// copy of this asset; code never holds them and no log line prints them.

#include <memory>
#include <optional>
#include <string>

#include "sdk/sdk_enums.h"

namespace QGame {

class AppConfigAsset {
 public:
  static constexpr const char* kResourcePath = "QGameKilnTool_AppConfig";

  AppChannel CHANNEL = AppChannel::Orb;
  AppChannel CHANNELS = AppChannel::Android_Light;  // a second channel setting; nothing reads it
  std::string BYTE_DANCE_VIDEO_AD_ID;
  std::string BYTE_DANCE_INTERS_AD_ID;
  std::string VERSION = "1.0.0";
  BuildType BUILD_TYPE = BuildType::Release;
  std::string BUILD_DATE_TIME = "230830";
  int BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
  int DOUYIN_QSDK_CHANNEL_ID = -1;
  bool BYTE_DANCE_GE_IS_ON = true;
  std::string BYTE_DANCE_GE_ACCESS_TOKEN;
  std::string BYTE_DANCE_GE_AES_KEY;
  int BYTE_DANCE_GE_VERSION = 0;

  // Reads the asset (again when the file changed since the last read) and returns it. A missing or
  // unreadable asset is one error line at start-up; the defaults then stand in for it, so the build
  // still starts.
  static std::shared_ptr<const AppConfigAsset> Instance();

  // Parses the asset's text; errors go to `errors` (one line each) and leave defaults.
  static AppConfigAsset Parse(const std::string& json, std::string* errors = nullptr);

  // Replaces CHANNEL for this run (the program's --channel flag). nullopt removes the override.
  static void SetChannelOverride(std::optional<AppChannel> channel);
  // Forgets what was read, so the next Instance() reads the file again (tests switch assets).
  static void Unload();
};

}  // namespace QGame
