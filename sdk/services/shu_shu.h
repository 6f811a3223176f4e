#pragma once
// ShuShu: forwards analytics dot events to a caller that reports them; without a caller every event
// is dropped silently.

#include <string>
#include <vector>

#include "sdk/q_value.h"
#include "sdk/sdk_enums.h"

namespace QGame {

class IShuShuDotEventCaller {
 public:
  virtual ~IShuShuDotEventCaller() = default;
  virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, const std::string& value,
                              EventLevel level) = 0;
  virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, float value,
                              EventLevel level) = 0;
  virtual void ShuShuDotEvent(const std::string& eventName, const std::string& data, int value, EventLevel level) = 0;
  virtual void ShuShuDotEvent(const std::string& eventName, const std::vector<QValue>& values, EventLevel level) = 0;
};

class ShuShu {
 public:
  explicit ShuShu(IShuShuDotEventCaller* caller) : Caller(caller) {}

  IShuShuDotEventCaller* Caller;  // not owned

  // An empty text value is reported as the integer 1 at Level_0, whatever level was given.
  void DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::vector<QValue>& values, EventLevel level);
};

}  // namespace QGame
