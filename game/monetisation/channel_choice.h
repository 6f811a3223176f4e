#pragma once
// Which publisher SDK channel a run binds: desktop builds bind the test channel unless the command
// line names another (--channel NAME); Android builds keep the configuration's channel.

#include <optional>
#include <string>

#include "sdk/sdk_enums.h"

namespace game {

// "Test", "test", "6" -> Test; nullopt for anything that is no channel.
std::optional<QGame::AppChannel> parseChannelName(const std::string& name);
// "Orb, Google, ..." for error messages.
std::string channelNamesList();
// Sets the SDK's channel override for this run: the given channel, else Test on desktop.
void applyChannelChoice(std::optional<QGame::AppChannel> channel);

}  // namespace game
