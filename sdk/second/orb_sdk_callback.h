#pragma once
// OrbSDKCallback: the receiver of the Android activity's answers, a component on the persistent
// object "OrbReceive". The activity sends them through the engine's player class
// (KilnPlayer.SendMessage("OrbReceive", "recieveMessageFromAndroid", json)) from any thread; the
// engine delivers each on the next frame, on the main thread.
//
// An answer is a JSON object {"type": code, "msg": text}; "type" may be a number or a text holding
// one. Unknown types are ignored; malformed answers are error lines and change nothing.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace QGame {

class OrbSDKCallback : public engine::Component {
 public:
  static constexpr const char* kObjectName = "OrbReceive";

  // Makes sure the receiver exists (a persistent "OrbReceive" object); returns it.
  static OrbSDKCallback& InitCallback();

  void recieveMessageFromAndroid(const std::string& data);

  void onCreated() override;
  void onDestroy() override;

  BL_OPERATIONS_DECLARE();

 private:
  static engine::Ref<OrbSDKCallback> _instance;
};

}  // namespace QGame
