#pragma once
// A short message over the menu: a dark box with a line of text that fades out by itself, in real
// time. A new one replaces the one showing.

#include <string>

#include "engine/core/component.h"

namespace game {

class MenuToast : public engine::Component {
 public:
  static constexpr float kSeconds = 1.6f;
  static constexpr const char* kObjectName = "MenuToast";
  static void Show(const std::string& text);
};

}  // namespace game
