// The Java bridge's parts that need no JVM: messages posted from other threads, and the UTF-8 /
// UTF-16 conversion every text crosses.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/java_bridge.h"

using namespace engine;

namespace {

// Checks that messages posted by object and operation name wait until the next engine.frame(),
// then reach the named object's component in posting order. This component stores each text it is
// handed, so the test can compare the sequence. The conversion test needs no engine: it calls the
// UTF-8 and UTF-16 functions directly.
class Mailbox : public Component {
 public:
  std::vector<std::string> got;
  void Deliver(const std::string& text) { got.push_back(text); }
  BL_OPERATIONS_DECLARE();
};
BL_OPERATIONS(Mailbox, Component, BL_OP(Mailbox, Deliver))

TEST(JavaMessagesTest, PostedFromThreadsDeliveredInOrderOnTheNextFrame) {
  Engine engine;
  Mailbox& box = SceneManager::activeScene().createObject("Box").addComponent<Mailbox>();
  std::thread sender([] {
    for (int i = 0; i < 3; ++i) JavaMessages::post("Box", "Deliver", "m" + std::to_string(i));
  });
  // Joining first means all three posts are done, so the empty check below cannot race with the
  // sender.
  sender.join();
  EXPECT_TRUE(box.got.empty());
  engine.frame();
  EXPECT_EQ(box.got, (std::vector<std::string>{"m0", "m1", "m2"}));

  LogCapture log;
  JavaMessages::post("Nobody", "Deliver", "x");
  engine.frame();
  EXPECT_TRUE(log.contains("[java] message for \"Nobody\".Deliver: no such object"));
}

TEST(JavaTextTest, Utf16ConversionKeepsEveryCharacterAndReplacesBrokenInput) {
  const std::string text = "关卡🍄a\xC3\xA9";
  const std::u16string units = utf8ToUtf16(text);
  // The mushroom is U+1F344: less 0x10000 leaves 0xF344, whose top ten bits give 0xD83C and low
  // ten 0xDF44.
  EXPECT_EQ(units, (std::u16string{u'关', u'卡', 0xD83C, 0xDF44, u'a', 0xE9}));
  EXPECT_EQ(utf16ToUtf8(units), text);

  struct Case {
    std::string in;
    std::u16string out;
  };
  // The number of replacements matters too: the overlong pair yields two, the three-byte surrogate
  // only one.
  const std::vector<Case> broken = {
      {"\xFF", u"\uFFFD"},              // never a UTF-8 byte
      {"a\xE4\xB8", u"a\uFFFD"},        // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80z", u"\uFFFDz"},    // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : broken) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xD83C, u'x'}), "\xEF\xBF\xBDx");  // lone high surrogate
}

}  // namespace
