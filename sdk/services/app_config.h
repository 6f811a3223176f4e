/*
 * Forwards each accessor to AppConfigAsset::Instance() at the moment of the call and keeps no
 * copy, so a reloaded asset shows up on the next read. Two reads in a row may therefore come from
 * different loads.
 */
#pragma once
// AppConfig: the read-only view of the app configuration asset (app_config_asset.h).

#include <string>

#include "sdk/services/app_config_asset.h"

namespace QGame {

// A read-only view: each property is that field of AppConfigAsset::Instance().
class AppConfig {
 public:
  // Instance() returns a temporary shared_ptr that lives until the end of the return expression,
  // long enough for the field to be copied out.
  static AppChannel CHANNEL() { return AppConfigAsset::Instance()->CHANNEL; }
  static AppChannel CHANNELS() { return AppConfigAsset::Instance()->CHANNELS; }
  // Strings are returned by value; a reference could dangle once the asset is replaced.
  static std::string BYTE_DANCE_VIDEO_AD_ID() { return AppConfigAsset::Instance()->BYTE_DANCE_VIDEO_AD_ID; }
  static std::string BYTE_DANCE_INTERS_AD_ID() { return AppConfigAsset::Instance()->BYTE_DANCE_INTERS_AD_ID; }
  static std::string VERSION() { return AppConfigAsset::Instance()->VERSION; }
  static BuildType BUILD_TYPE() { return AppConfigAsset::Instance()->BUILD_TYPE; }
  static std::string BUILD_DATE_TIME() { return AppConfigAsset::Instance()->BUILD_DATE_TIME; }
  // Stays -1 when the asset does not set it.
  static int BYTE_DANCE_ANDROID_CHANNEL_ID() { return AppConfigAsset::Instance()->BYTE_DANCE_ANDROID_CHANNEL_ID; }
  static int DOUYIN_QSDK_CHANNEL_ID() { return AppConfigAsset::Instance()->DOUYIN_QSDK_CHANNEL_ID; }
  static bool BYTE_DANCE_GE_IS_ON() { return AppConfigAsset::Instance()->BYTE_DANCE_GE_IS_ON; }
  static std::string BYTE_DANCE_GE_ACCESS_TOKEN() { return AppConfigAsset::Instance()->BYTE_DANCE_GE_ACCESS_TOKEN; }
  static std::string BYTE_DANCE_GE_AES_KEY() { return AppConfigAsset::Instance()->BYTE_DANCE_GE_AES_KEY; }
  static int BYTE_DANCE_GE_VERSION() { return AppConfigAsset::Instance()->BYTE_DANCE_GE_VERSION; }
};

}  // namespace QGame
