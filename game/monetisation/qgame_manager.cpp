/*
 * Brings the SDK from start to login and then opens the menu, and offers the game its banner,
 * interstitial and video adverts. InitSdk leads to Login, and Login's success callback loads the
 * menu scene. A failure at either step goes to startRetry, whose routine waits and begins again
 * from InitSdk, with no limit on the number of attempts. The callbacks are handed along the whole
 * chain, so the original success action survives each retry.
 */
#include "game/monetisation/qgame_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/core/tags.h"
#include "sdk/qgame_sdk.h"

namespace game {
namespace {
engine::Ref<QgameManager> g_instance;
}

QgameManager* QgameManager::Instance() {
  return g_instance.get();
}
void QgameManager::resetForTests() {
  g_instance.reset();
}

QgameManager::QgameManager() = default;

void QgameManager::onCreated() {
  // Only the first manager starts the SDK; a second start would run another login chain and load
  // the menu twice.
  if (!g_instance) {
    g_instance = this;
    InitSdk([] { engine::SceneManager::loadScene(kMenuSceneName); }, nullptr);
  }
  engine::dontDestroyOnLoad(gameObject());
}

void QgameManager::onDestroy() {
  // A later copy that is destroyed must not clear the reference to the manager in charge.
  if (g_instance.get() == this) g_instance.reset();
}

bool QgameManager::channelBound(const char* what) {
  if (QGame::QGameSdk::Instance().Sdk()) return true;
  // A facade without a channel answers neither callback; waiting for one would hang the start.
  engine::Log::error(std::string("[QgameManager] ") + what + ": the SDK has no channel bound (" +
                     QGame::EnumName(QGame::QGameSdk::Instance().Channel()) + "); retrying in 3 s");
  return false;
}

void QgameManager::InitSdk(Callback success, Callback fail) {
  if (!channelBound("InitSdk")) {
    engine::Log::info("QgameSdk初始化失败");
    startRetry(std::move(success), std::move(fail));
    return;
  }
  // The SDK may answer after this component is gone, so both callbacks test this reference before
  // touching the manager. They copy success and fail because either path may need them.
  engine::Ref<QgameManager> self(this);
  QGame::QGameSdk::Instance().InitSdk(
      [self, success, fail] {
        if (!self) return;
        engine::Log::info("QgameSdk初始化成功");
        self->Login(success, fail);
      },
      [self, success, fail] {
        if (!self) return;
        engine::Log::info("QgameSdk初始化失败");
        self->startRetry(success, fail);
      });
}

void QgameManager::Login(Callback success, Callback fail) {
  if (!channelBound("Login")) {
    engine::Log::info("登录失败");
    startRetry(std::move(success), std::move(fail));
    return;
  }
  engine::Ref<QgameManager> self(this);
  QGame::QGameSdk::Instance().Login(
      [self, success] {
        if (!self) return;
        engine::Log::info("登录成功");
        if (success) success();
      },
      [self, success, fail] {
        if (!self) return;
        engine::Log::info("登录失败");
        // A failed login does not repeat the login alone: the retry starts over with InitSdk.
        self->startRetry(success, fail);
      });
}

// Does nothing when the scene has no such object or the object has no text, so retries work in any
// scene.
void QgameManager::showStatus(const char* text) {
  if (engine::GameObject* o = engine::findObjectByName(kStatusObjectName)) {
    if (auto* label = o->getComponent<engine::Text>()) label->setText(text);
  }
}

void QgameManager::startRetry(Callback success, Callback fail) {
  showStatus(kRetryingText);
  // Zero means no retry is waiting. An earlier one is stopped first, so two failures in a row
  // leave one pending attempt instead of two.
  if (_co) {
    stopRoutine(_co);
    _co = 0;
  }
  _co = startRoutine(Retry(std::move(success), std::move(fail)));
}

// The callbacks are taken by value, so the coroutine keeps them alive during the wait.
engine::Routine QgameManager::Retry(Callback success, Callback fail) {
  co_await engine::waitRealSeconds(kRetrySeconds);
  // Must be cleared before InitSdk, which can fail at once and call startRetry again. With the old
  // handle still set, that call would stop the very routine that is running here.
  _co = 0;
  showStatus(kConnectingText);
  InitSdk(std::move(success), std::move(fail));
}

void QgameManager::ShowBanner() {
  engine::Log::info("显示横幅");
  QGame::QGameSdk::Instance().ShowBanner(QGame::BannerType::Bottom);
}

void QgameManager::HideBanner() {
  engine::Log::info("隐藏横幅");
  QGame::QGameSdk::Instance().HideBanner();
}

void QgameManager::TryShowInter() {
  auto& sdk = QGame::QGameSdk::Instance();
  // A missing interstitial is only logged; the caller gets no answer and simply carries on.
  if (!sdk.GetIntersFlag()) {
    engine::Log::info("插屏尚未准备");
    return;
  }
  engine::Log::info("显示插屏");
  sdk.ShowInters("", nullptr);
}

void QgameManager::TryShowVideo(const std::string& name, Callback success, Callback fail) {
  auto& sdk = QGame::QGameSdk::Instance();
  if (!sdk.GetVideoFlag()) {
    engine::Log::info("视频广告尚未准备");
    // Without a ready video, fail runs inside this call, before it returns, so the caller must be
    // prepared for that.
    if (fail) fail();
    return;
  }
  sdk.ShowVideo(
      name,
      [success] {
        engine::Log::info("播放视频广告成功");
        if (success) success();
      },
      [fail] {
        engine::Log::info("播放视频广告失败");
        if (fail) fail();
      });
}

}  // namespace game
