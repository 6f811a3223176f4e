// The window-less app loop, the main-thread dispatcher and seeded random numbers.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/app.h"
#include "engine/platform/dispatcher.h"

using namespace engine;

namespace {

class QuitAfter : public Component {
 public:
  int frames = 0;
  void update() override {
    if (++frames == 7) App::current()->quit();
  }
};

TEST(AppLoop, RunsNFramesOfFixedTimeOrUntilQuit) {
  Engine engine;
  App app(engine);
  EXPECT_EQ(app.run(30), 30);
  EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-5);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5, 1e-5);  // headless real time follows the frames
  QuitAfter& q = SceneManager::activeScene().createObject("q").addComponent<QuitAfter>();
  EXPECT_EQ(app.run(-1), 7);
  EXPECT_EQ(q.frames, 7);
}

TEST(Dispatcher, WorkFromOtherThreadsRunsOnTheMainThreadInOrder) {
  Engine engine;
  const auto mainId = std::this_thread::get_id();
  std::vector<int> order;
  std::atomic<bool> offMain{false};
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) {
      MainThreadDispatcher::post([&, i] {
        if (std::this_thread::get_id() != mainId) offMain = true;
        order.push_back(i);
      });
    }
  });
  t.join();
  EXPECT_TRUE(order.empty());
  engine.frame();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(offMain);
}

TEST(RandomNumbers, SeededSequencesRepeatAndStayInRange) {
  Random::seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::range(0, 3));
  Random::seed(42);
  bool sawTop = false;
  for (int i = 0; i < 50; ++i) {
    const int v = Random::range(0, 3);
    EXPECT_EQ(v, a[i]);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);  // the top of an int range is excluded
  }
  for (int i = 0; i < 20000 && !sawTop; ++i) {
    const float f = Random::range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);  // a float range includes its top
    sawTop = f == 1.0f;
  }
  EXPECT_EQ(Random::range(5, 5), 5);
}

TEST(RandomNumbers, FloatRangeNeverPassesItsTop) {
  // This seed's first draw is the largest there is (a value of exactly 1); for these ranges the
  // plain min + span * value rounds a hair past the top.
  constexpr uint64_t kTopSeed = 8280086;
  const struct {
    float min, max;
  } ranges[] = {{-6.03797007f, 5.56778431f}, {-5.3796916f, 3.99516678f}, {-7.95331144f, 0.668970108f}, {0, 1}};
  Random::seed(kTopSeed);
  EXPECT_EQ(Random::value(), 1.0f);
  for (const auto& r : ranges) {
    Random::seed(kTopSeed);
    EXPECT_EQ(Random::range(r.min, r.max), r.max) << r.min << " .. " << r.max;
  }
}

TEST(RandomNumbers, HalfOpenRangeNeverGivesItsTop) {
  // The seed whose first draw is the largest there is: the closed range gives the top, the
  // half-open one must stay below it, also where the sum would round up to it.
  constexpr uint64_t kTopSeed = 8280086;
  const struct {
    float min, max;
  } ranges[] = {{0, 1}, {0.1f, 0.3f}, {-6.03797007f, 5.56778431f}, {1e6f, 1e6f + 0.5f}};
  for (const auto& r : ranges) {
    Random::seed(kTopSeed);
    const float v = Random::rangeHalfOpen(r.min, r.max);
    EXPECT_LT(v, r.max) << r.min << " .. " << r.max;
    EXPECT_GE(v, r.min);
  }
  Random::seed(7);
  for (int i = 0; i < 20000; ++i) {
    const float f = Random::rangeHalfOpen(0.1f, 0.3f);
    ASSERT_GE(f, 0.1f);
    ASSERT_LT(f, 0.3f);
  }
  EXPECT_EQ(Random::rangeHalfOpen(2.0f, 2.0f), 2.0f);  // empty: the bottom
}

}  // namespace
