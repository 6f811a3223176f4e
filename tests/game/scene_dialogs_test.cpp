// Small dialogs: the rate prompt, the data-use notice, toasts from any thread, the frame-rate label,
// the loading screen's picture.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/ui/cookies_gui_controller.h"
#include "game/ui/cookies_notice.h"
#include "game/ui/dialog_parts.h"
#include "game/ui/fps_script.h"
#include "game/ui/hide_panel.h"
#include "game/ui/loading_canvas.h"
#include "game/ui/rate_gui_controller.h"
#include "game/ui/toast_controller.h"
#include "game/ui/toast_mgr.h"
#include "scene_test_support.h"

using game::GameManager;
using game::SavedProgress;

namespace {

// Level fixture plus two builders for the dialogs' objects. obj asks for the active scene on each
// call, so its object lands in whichever scene is loaded at that moment; call it after loadLevel.
class DialogTest : public scenetest::LevelSceneTest {
 protected:
  engine::GameObject& obj(const std::string& name) { return engine::SceneManager::activeScene().createObject(name); }
  // The label gets a real size, 400 by 100, because the notice wraps its message to the label's
  // rectangle.
  engine::GameObject& labelled(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = parent.createChild(name);
    o.addComponent<engine::RectTransform>().setSizeDelta({400, 100});
    o.addComponent<engine::Text>();
    return o;
  }
};

TEST_F(DialogTest, RatePromptButtons) {
  loadLevel(1);
  engine::GameObject* rateGui = menus().RateGUI.get();
  ASSERT_NE(rateGui, nullptr);
  auto* rate = rateGui->getComponent<game::RateGUIController>();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(game::labelTextOf(rate->text), "你喜欢这个游戏吗？\n请给它评分 5 星 ：-）");
  EXPECT_EQ(game::labelTextOf(rate->okButton), "好的");
  EXPECT_EQ(game::labelTextOf(rate->laterButton), "稍后");
  EXPECT_EQ(game::labelTextOf(rate->neverButton), "从不");

  // Later only closes the prompt. The done flag stays unset, so the prompt may come back after
  // further finishes.
  rateGui->setActive(true);
  rate->LaterShow();
  EXPECT_FALSE(rateGui->activeSelf());
  EXPECT_FALSE(SavedProgress::rateWasDone());

  rateGui->setActive(true);
  rate->NeverShow();
  EXPECT_FALSE(rateGui->activeSelf());
  EXPECT_TRUE(SavedProgress::rateWasDone());

  // Clears the flag that NeverShow has just set, so that the last check proves OpenStore writes it
  // by itself.
  engine::Preferences::instance().deleteKey(game::StaticStrings::PrefsRateWasDone);
  engine::LogCapture log;
  std::string opened;
  // Stands in for the system's opener: it keeps the address and reports success, so no browser
  // starts.
  engine::SystemServices::setUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  engine::SystemServices::setApplicationId("org.example.bricks");
  rateGui->setActive(true);
  rate->OpenStore();
  // Comes before the checks so that the opener, which holds a reference to the local string, does
  // not stay installed.
  engine::SystemServices::reset();
  // A desktop has no store app to take "market://": the store's web page instead.
  const std::string page = std::string(game::RateGUIController::kStoreWebPrefix) + "org.example.bricks";
  EXPECT_EQ(opened, page);
  EXPECT_TRUE(log.containsExact("[platform] open URL " + page));
  EXPECT_FALSE(rateGui->activeSelf());
  // Reads the stored number itself rather than asking rateWasDone, to pin down the value that is
  // written.
  EXPECT_EQ(engine::Preferences::instance().getInt(game::StaticStrings::PrefsRateWasDone), 1);
}

TEST_F(DialogTest, DataUseNoticeTextsAndButtons) {
  loadLevel(1);
  engine::GameObject& gui = obj("CookiesGUI");
  game::CookiesGUIController* c = nullptr;
  {
    // The fields are filled while the batch is open, and the labels are read only after its scope
    // has closed. Keep all the wiring inside these braces: the controller writes its texts into
    // these objects.
    engine::CreationBatch batch;
    c = &gui.addComponent<game::CookiesGUIController>();
    c->gui = &gui;
    c->TitleText = &labelled(gui, "Title");
    c->messageText = &labelled(gui, "Message");
    c->okButton = &labelled(gui, "Ok");
    c->readmoreButton = &labelled(gui, "ReadMore");
  }
  EXPECT_EQ(game::labelTextOf(c->TitleText), "Cookies");
  EXPECT_EQ(game::labelTextOf(c->okButton), "好的");
  EXPECT_EQ(game::labelTextOf(c->readmoreButton), "阅读更多");
  // The message is broken into lines that fit its rectangle; nothing of it is lost.
  std::string message = game::labelTextOf(c->messageText);
  EXPECT_NE(message.find('\n'), std::string::npos);
  // Wrapping may put a break where a space stood or inside a run without spaces, so breaks and
  // spaces are left out of the comparison. A text "ab cd" wrapped as "ab", "cd" becomes "abcd" on
  // both sides.
  std::erase(message, '\n');
  std::string expected = game::StaticStrings::cookiesDialogMessage;
  std::erase(expected, ' ');
  std::erase(message, ' ');
  EXPECT_EQ(message, expected);
  engine::LogCapture log;
  c->OpenBrowserAndReadMore();
  EXPECT_FALSE(gui.activeSelf());
  EXPECT_FALSE(log.contains("open URL"));  // read more opens no page
  // Shown again because reading more has already hidden it; otherwise the check after CloseDialog
  // would pass whatever CloseDialog did.
  gui.setActive(true);
  c->CloseDialog();
  EXPECT_FALSE(gui.activeSelf());
}

TEST_F(DialogTest, ToastsFromManyThreadsShowOnTheMainThread) {
  loadLevel(1);
  auto& toasts = game::ToastMgr::Instance();
  ASSERT_TRUE(toasts.panel);
  EXPECT_FALSE(toasts.panel->activeSelf());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 25; ++i) game::ToastMgr::Show("消息 " + std::to_string(t) + "-" + std::to_string(i));
    });
  }
  // Once the threads are joined, every Show call has returned, so the count of 4 x 25 = 100
  // waiting messages is exact.
  for (auto& th : threads) th.join();
  EXPECT_FALSE(toasts.panel->activeSelf());  // nothing happens off the main thread
  EXPECT_EQ(engine::MainThreadDispatcher::pending(), 100u);
  // A single frame empties the whole queue, however many messages wait in it.
  engine.frame();
  EXPECT_EQ(engine::MainThreadDispatcher::pending(), 0u);
  EXPECT_TRUE(toasts.panel->activeSelf());
  // The threads interleave freely, so which message ends up on the label is not fixed. Only the
  // common beginning is checked: rfind from position 0 gives 0 just when the text starts with it.
  EXPECT_EQ(toasts.toastText->text().rfind("消息 ", 0), 0u);
  // The panel goes after a while, in real time (a paused game still sees it go).
  engine::Time::setTimeScale(0);
  // Frames last 1/60 s by default, so this covers the panel's time plus two spare frames. With the
  // time scale at 0, a countdown in game time would never end.
  engine.runFrames(static_cast<int>(toasts.showSeconds * 60) + 2);
  EXPECT_FALSE(toasts.panel->activeSelf());

  // After a restart the new scene's panel shows the messages.
  menus().RestartLevel();
  engine.frame();
  game::ToastMgr::Show("重新开始");
  engine.frame();
  // Asked for again after the load, since the earlier reference was taken in the scene that has
  // been replaced.
  auto& again = game::ToastMgr::Instance();
  EXPECT_TRUE(again.panel->activeSelf());
  EXPECT_EQ(again.toastText->text(), "重新开始");
}

TEST_F(DialogTest, ToastTemplateObject) {
  loadLevel(1);
  engine::GameObject& t = obj("Toast");
  auto& toast = t.addComponent<game::ToastController>();
  toast.text = &labelled(t, "Text");
  toast.SetText(game::StaticStrings::purchaseCompleteText);
  EXPECT_EQ(game::labelTextOf(toast.text), "购买完成！");
  // The object is looked up by name only after a frame has run, which gives the removal time to
  // take effect.
  toast.Destroy();
  engine.frame();
  EXPECT_EQ(engine::findObjectByName("Toast"), nullptr);
}

TEST_F(DialogTest, FrameRateLabel) {
  struct Case {
    float fps;
    engine::Color color;
  };
  // A rate of exactly 30 already counts as green. Red and green alone tell the three colours
  // apart, so blue is not compared.
  for (const Case c : {Case{9.5f, {1, 0, 0, 1}}, Case{25, {1, 0.92f, 0.016f, 1}}, Case{30, {0, 1, 0, 1}}}) {
    const engine::Color got = game::FPSScript::colorFor(c.fps);
    EXPECT_EQ(got.r, c.color.r) << c.fps;
    EXPECT_EQ(got.g, c.color.g) << c.fps;
  }
  EXPECT_EQ(game::FPSScript::format(59.8712f), "59.87 FPS");

  loadLevel(1);
  playIntro();
  engine::GameObject& o = obj("FPS");
  o.addComponent<engine::RectTransform>();
  auto& label = o.addComponent<engine::Text>();
  o.addComponent<game::FPSScript>();
  // 40 frames of 0.04 s make 1.6 s, enough for the label to finish an interval and show its first
  // figure.
  engine.runFrames(40, 1.0f / 25);
  EXPECT_EQ(label.text(), "25.00 FPS");
  // A pause in the middle of an interval: its zero-length frames are not counted.
  engine::Time::setTimeScale(0);
  engine.runFrames(30);
  engine::Time::setTimeScale(1);
  // The label is checked on every frame, because a bad figure could be overwritten an interval
  // later. 70 frames, about 1.17 s, are also enough for the earlier 25 fps frames to drop out of
  // the figure.
  for (int i = 0; i < 70; ++i) {
    engine.frame();
    ASSERT_EQ(label.text().find("nan"), std::string::npos) << label.text();
    ASSERT_EQ(label.text().find("inf"), std::string::npos) << label.text();
  }
  EXPECT_EQ(label.text(), "60.00 FPS");
  EXPECT_EQ(label.color().g, 1.0f);

  engine::LogCapture log;
  engine::GameObject& bare = obj("NoLabel");
  // The log capture has to exist already: the script looks for its label, complains and switches
  // itself off while it is being added, before any frame runs.
  auto& f = bare.addComponent<game::FPSScript>();
  EXPECT_FALSE(f.enabled());
  EXPECT_TRUE(log.containsExact("UtilityFramesPerSecond needs a GUIText component!"));
}

TEST_F(DialogTest, LoadingScreenShowsTheWorldsPictureInRange) {
  struct Case {
    int level, index;
  };
  // Twenty levels share a picture, as in (level - 1) / 20 held between 0 and 3: level 21 gives 20
  // / 20 = 1, level 80 gives 79 / 20 = 3, and level 400 would give 19 but stays at 3.
  for (const Case c : {Case{1, 0}, Case{20, 0}, Case{21, 1}, Case{80, 3}, Case{81, 3}, Case{400, 3}, Case{0, 0}}) {
    EXPECT_EQ(game::LoadingCanvas::indexForLevel(c.level, 4), c.index) << c.level;
  }
  // With no pictures there is no valid index, and -1 says so.
  EXPECT_EQ(game::LoadingCanvas::indexForLevel(5, 0), -1);
  // Level 45 gives 44 / 20 = 2, the third picture, which the menus' backdrop must share.
  loadLevel(45);
  auto* loading = menus().LoadingGUI->getComponent<game::LoadingCanvas>();
  ASSERT_NE(loading, nullptr);
  ASSERT_EQ(loading->backgrounds.size(), 4u);
  EXPECT_TRUE(GameManager::Instance().menusBackSprite == loading->backgrounds[2]);
  EXPECT_EQ(game::labelTextOf(loading->text), "加载中...");
}

TEST_F(DialogTest, HidePanelHidesItsObject) {
  loadLevel(1);
  engine::GameObject& p = obj("Panel");
  p.addComponent<game::HidePanel>().DeActive();
  EXPECT_FALSE(p.activeSelf());
}

}  // namespace

namespace {

// Here the builder makes and wires the whole notice, where the earlier test did so by hand.
TEST_F(DialogTest, BuiltNoticeShowsItsTextsAndClosesFromItsButtons) {
  loadLevel(1);
  engine::GameObject& canvas = obj("Canvas");
  canvas.addComponent<engine::Canvas>();
  auto& c = game::buildCookiesNotice(canvas);
  EXPECT_EQ(game::labelTextOf(c.TitleText), "Cookies");
  EXPECT_EQ(game::labelTextOf(c.okButton), "好的");
  EXPECT_EQ(game::labelTextOf(c.readmoreButton), "阅读更多");
  EXPECT_NE(game::labelTextOf(c.messageText).find('\n'), std::string::npos);  // wrapped to its box
  EXPECT_TRUE(c.gui->activeInHierarchy());
  // Goes through the button's own click event, so a handler that was never connected fails the
  // test.
  c.readmoreButton->getComponent<engine::Button>()->onClick().invoke();
  EXPECT_FALSE(c.gui->activeSelf());
}

}  // namespace
