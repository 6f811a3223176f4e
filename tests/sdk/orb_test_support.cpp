/*
 * Fakes the Java side with plain named handles and a call log, and wraps it in a fixture. Instance
 * and static calls made through the bridge are appended to `calls`, and sent() and methods() are
 * views computed from that log on demand. Traffic the other way goes through answer(), which posts
 * a message and runs the frame that delivers it.
 */
#include "orb_test_support.h"

#include "engine/core/time.h"
#include "sdk/second/orb_game_hooks.h"
#include "sdk/second/orb_sdk_manager.h"

namespace sdktest {

using engine::JavaObjectResult;
using engine::JavaResult;

JavaObjectResult RecordingJavaBridge::findClass(const std::string& className) {
  return {std::make_shared<Handle>(className), {}};
}
JavaObjectResult RecordingJavaBridge::classOf(const engine::JavaObjectRef&) {
  return {std::make_shared<Handle>("activity class"), {}};
}
JavaObjectResult RecordingJavaBridge::getStaticObjectField(const engine::JavaObjectRef& cls, const std::string& field,
                                                           const std::string&) {
  const auto* h = dynamic_cast<Handle*>(cls.get());
  // An empty result stands for a missing activity. The class handle must come from findClass with
  // the player class name, since the check compares the name stored in it.
  if (!hasActivity || !h || h->name != engine::JavaBridge::kPlayerClass || field != "currentActivity") return {};
  return {std::make_shared<Handle>("activity"), {}};
}

JavaResult RecordingJavaBridge::call(const engine::JavaObjectRef& object, const std::string& method,
                                     engine::JavaType result, const std::vector<engine::JavaValue>& args) {
  const auto* h = dynamic_cast<Handle*>(object.get());
  // Logged before the outcome is decided, so failed sends and unanswered queries show up in
  // `calls` too.
  calls.push_back({h ? h->name : "?", method, args});
  if (result == engine::JavaType::Void) {
    // failSends touches Void calls only; queries below still get their table answers.
    if (failSends) return JavaResult::failure("java.lang.IllegalStateException: activity gone");
    JavaResult r;
    r.ok = true;
    return r;
  }
  auto it = answers.find(method);
  if (it == answers.end()) return JavaResult::failure("java.lang.NoSuchMethodError: " + method);
  JavaResult r;
  r.ok = true;
  r.value = it->second;
  return r;
}

JavaResult RecordingJavaBridge::callStatic(const engine::JavaObjectRef& cls, const std::string& method,
                                           engine::JavaType result, const std::vector<engine::JavaValue>& args) {
  const auto* h = dynamic_cast<Handle*>(cls.get());
  calls.push_back({"static " + (h ? h->name : std::string("?")), method, args});
  JavaResult r;
  // Static calls that expect a value come back not ok, as there is no answer table for them.
  r.ok = result == engine::JavaType::Void;
  return r;
}

std::vector<std::pair<int, std::string>> RecordingJavaBridge::sent() const {
  std::vector<std::pair<int, std::string>> out;
  for (const Call& c : calls) {
    // The size check protects the indexing below; std::get throws if an argument has another type.
    if (c.method != "ReciveMessageFromKiln" || c.args.size() != 2) continue;
    out.emplace_back(std::get<int32_t>(c.args[0]), std::get<std::string>(c.args[1]));
  }
  return out;
}

std::vector<std::string> RecordingJavaBridge::methods() const {
  std::vector<std::string> out;
  for (const Call& c : calls) out.push_back(c.method);
  return out;
}

OrbTest::OrbTest() {
  engine::JavaBridge::install(java);
  QGame::OrbSDKManager::SetInterface(nullptr);
  QGame::OrbGameHooks::Install({});
}

OrbTest::~OrbTest() {
  // Clears process-wide state here because it would otherwise outlive the fixture and leak into
  // the next test.
  QGame::OrbSDKManager::SetInterface(nullptr);
  QGame::OrbGameHooks::Install({});
  engine::JavaBridge::install(nullptr);
  engine::Time::setTimeScale(1);
}

void OrbTest::answer(const std::string& json) {
  engine::JavaMessages::post("OrbReceive", "recieveMessageFromAndroid", json);
  engine.frame();
}

}  // namespace sdktest
