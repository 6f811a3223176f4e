/*
 * Turns the command line's channel text into an SDK channel and sets the override for the run.
 * Names and numbers share one range, which also feeds the list shown in errors.
 */
#include "game/monetisation/channel_choice.h"

#include <cctype>
#include <cstdlib>

#include "sdk/services/app_config_asset.h"

namespace game {
namespace {
// Parsing and listing both walk this range, so it must match the enum's values.
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 22;

std::string lower(std::string s) {
  // tolower is undefined for negative char values, hence the unsigned cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::optional<QGame::AppChannel> parseChannelName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  bool digits = true;
  for (char c : name) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) {
    // Three digits at most keep atoi from overflowing: "006" gives 6, "0006" is refused.
    if (name.size() > 3) return std::nullopt;
    const int v = std::atoi(name.c_str());
    if (v < kFirstChannel || v > kLastChannel) return std::nullopt;
    return static_cast<QGame::AppChannel>(v);
  }
  const std::string want = lower(name);
  for (int v = kFirstChannel; v <= kLastChannel; ++v) {
    const auto c = static_cast<QGame::AppChannel>(v);
    if (lower(QGame::EnumName(c)) == want) return c;
  }
  return std::nullopt;
}

std::string channelNamesList() {
  std::string out;
  for (int v = kFirstChannel; v <= kLastChannel; ++v)
    out += (out.empty() ? "" : ", ") + QGame::EnumName(static_cast<QGame::AppChannel>(v));
  return out;
}

void applyChannelChoice(std::optional<QGame::AppChannel> channel) {
#if defined(__ANDROID__)
  if (channel) QGame::AppConfigAsset::SetChannelOverride(channel);
#else
  // Without a choice, Test overrides the configuration.
  QGame::AppConfigAsset::SetChannelOverride(channel ? channel : QGame::AppChannel::Test);
#endif
}

}  // namespace game
