#pragma once
// Which distribution channel and which analytics back-end this build is made for. Set on the scene
// object; a build without one gets Android and NoAnalytics.

#include <cstdint>

#include "game/core/singleton_component.h"

namespace game {

class GameSetting : public SingletonComponent<GameSetting> {
 public:
  enum class ChannelType : int32_t { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };
  enum class AnalyticsType : int32_t { NoAnalytics = 0, GravityEngine = 1 };

  ChannelType appChannelType = ChannelType::Android;
  AnalyticsType analyticsType = AnalyticsType::NoAnalytics;

  bool IsAndroid() const { return appChannelType == ChannelType::Android; }
  bool IsIos() const { return appChannelType == ChannelType::Ios; }
  bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
  bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
  bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
  bool isGravityEngine() const { return analyticsType == AnalyticsType::GravityEngine; }
};

}  // namespace game
