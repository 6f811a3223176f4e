#pragma once
// The game-club button of a mini-game platform, and the stand-in every other channel returns.

#include <string>

namespace QGame {

class IWeChatGameClubBtn {
 public:
  virtual ~IWeChatGameClubBtn() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class SimpleWeChatGameClubBtn : public IWeChatGameClubBtn {
 public:
  void Hide() override {}
  void Show() override {}
  void Destroy() override {}
  void SetShareStyle(const std::string& /*title*/, const std::string& /*imageUrl*/,
                     const std::string& /*imageUrlId*/) {}
};

}  // namespace QGame
