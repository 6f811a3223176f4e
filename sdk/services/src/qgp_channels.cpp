/*
 * Looks up the channel id that belongs to the running app channel. Loaded parses a JSON resource
 * on first use and caches the result under a mutex, and GetChannelID maps AppConfig::CHANNEL() to
 * one of its fields. An id of -1 means none is known.
 */
#include "sdk/services/qgp_channels.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "sdk/services/app_config.h"

namespace QGame {
namespace {

std::mutex g_mutex;
std::optional<QGPChannels> g_instance;  // _instance
// Remembers that a load was tried, so a missing resource is not looked up again until Unload
// resets it.
bool g_tried = false;

}  // namespace

// Text that does not parse, or is not an object, is logged and still yields an object with its
// default ids, so Loaded then returns non-null.
QGPChannels QGPChannels::Parse(const std::string& json) {
  QGPChannels c;
  const auto j = nlohmann::ordered_json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::error(std::string("[QGPChannels] ") + LOAD_PATH + " is not a JSON object; every channel id is -1");
    return c;
  }
  // Leaves the default in place when the key is absent or not an integer: 12 is taken, "12" is
  // not.
  auto read = [&](const char* key, int& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer()) out = it->get<int>();
  };
  read("ByteDanceChannelID", c.ByteDanceChannelID);
  read("DouyinQSDKChannelID", c.DouyinQSDKChannelID);
  read("WechatChannelID", c.WechatChannelID);
  read("WechatQSDKChannelID", c.WechatQSDKChannelID);
  read("WechatTEVChannelID", c.WechatTEVChannelID);
  read("OppoChannelID", c.OppoChannelID);
  read("OppoTEVChannelID", c.OppoTEVChannelID);
  read("OppoQSDKChannelID", c.OppoQSDKChannelID);
  read("VivoChannelID", c.VivoChannelID);
  read("VivoTEVChannelID", c.VivoTEVChannelID);
  read("VivoQSDKChannelID", c.VivoQSDKChannelID);
  return c;
}

// The pointer refers to the cached instance itself, so it must not be kept across Unload, which
// destroys it.
const QGPChannels* QGPChannels::Loaded() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_instance && !g_tried) {
    g_tried = true;
    const std::string file = std::string(LOAD_PATH) + ".json";
    if (engine::Resources::exists(file)) {
      if (auto text = engine::Resources::readText(file)) g_instance = Parse(*text);
    }
  }
  return g_instance ? &*g_instance : nullptr;
}

void QGPChannels::Unload() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_instance.reset();
  g_tried = false;
}

int QGPChannels::GetChannelID() {
  const QGPChannels* c = Loaded();
  if (!c) return -1;
  switch (AppConfig::CHANNEL()) {
    case AppChannel::ByteDanceMiniGame:
    case AppChannel::ByteDanceMiniGameIOS: return c->ByteDanceChannelID;
    case AppChannel::WeChat: return c->WechatChannelID;
    case AppChannel::OppoMini: return c->OppoChannelID;
    case AppChannel::VivoMini: return c->VivoChannelID;
    case AppChannel::WeChat_TEV: return c->WechatTEVChannelID;
    case AppChannel::Vivo_TEV: return c->VivoTEVChannelID;
    case AppChannel::Oppo_TEV: return c->OppoTEVChannelID;
    case AppChannel::WeChat_QSDK: return c->WechatQSDKChannelID;
    case AppChannel::Vivo_QSDK: return c->VivoQSDKChannelID;
    case AppChannel::Oppo_QSDK: return c->OppoQSDKChannelID;
    case AppChannel::Douyin_QSDK_Android:
    case AppChannel::Douyin_QSDK_IOS: return c->DouyinQSDKChannelID;
    default: return -1;
  }
}

}  // namespace QGame
