#pragma once
// The platform channel-ID table: a second configuration asset that maps the configured channel to the
// numeric channel id the publisher's platform uses. Kept once loaded.

#include <optional>
#include <string>

namespace QGame {

class QGPChannels {
 public:
  static constexpr const char* LOAD_PATH = "QGameKilnTool/QGPChannels";
  static constexpr const char* ASSET_DATABASE_PATH = "Assets/QGameKilnTool_Gen/Resources/QGameKilnTool/QGPChannels.asset";

  int ByteDanceChannelID = -1;
  int DouyinQSDKChannelID = -1;
  int WechatChannelID = -1;
  int WechatQSDKChannelID = -1;
  int WechatTEVChannelID = -1;
  int OppoChannelID = -1;
  int OppoTEVChannelID = -1;
  int OppoQSDKChannelID = -1;
  int VivoChannelID = -1;
  int VivoTEVChannelID = -1;
  int VivoQSDKChannelID = -1;

  // The id for AppConfigAsset's CHANNEL; -1 when the asset is missing or the channel has none.
  static int GetChannelID();
  // The loaded table, if any (loads it on first use).
  static const QGPChannels* Loaded();
  static QGPChannels Parse(const std::string& json);
  // Forgets the loaded table (tests switch assets).
  static void Unload();
};

}  // namespace QGame
