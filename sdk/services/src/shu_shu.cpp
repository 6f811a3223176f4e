/*
 * Forwards analytics events to Caller, choosing the overload by value type; while no Caller is
 * set, events are dropped silently.
 */
#include "sdk/services/shu_shu.h"

namespace QGame {

void ShuShu::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                      EventLevel level) {
  if (!Caller) return;
  // An empty text is reported as the number 1 at Level_0, whatever level was passed: ("login",
  // "ok", "", level) sends ok = 1. The return keeps the event from being sent twice.
  if (value.empty()) {
    Caller->ShuShuDotEvent(eventName, field, 1, EventLevel::Level_0);
    return;
  }
  Caller->ShuShuDotEvent(eventName, field, value, level);
}

void ShuShu::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
  if (Caller) Caller->ShuShuDotEvent(eventName, field, value, level);
}

void ShuShu::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  if (Caller) Caller->ShuShuDotEvent(eventName, field, value, level);
}

void ShuShu::DotEvent(const std::string& eventName, const std::vector<QValue>& values, EventLevel level) {
  if (Caller) Caller->ShuShuDotEvent(eventName, values, level);
}

}  // namespace QGame
