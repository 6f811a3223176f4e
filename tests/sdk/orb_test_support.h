#pragma once
// A recording Java bridge for the second SDK's tests: it stands for the app's activity, records
// every call (ReciveMessageFromKiln messages, events, queries) and answers queries from a table.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/java_bridge.h"
#include "sdk_test_support.h"

namespace sdktest {

class RecordingJavaBridge : public engine::JavaBridge {
 public:
  struct Handle : engine::JavaObject {
    explicit Handle(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  struct Call {
    std::string target;
    std::string method;
    std::vector<engine::JavaValue> args;
  };

  std::vector<Call> calls;
  // Answers of query methods by name; a method without one fails as a missing method would.
  std::map<std::string, engine::JavaValue> answers;
  bool hasActivity = true;
  bool failSends = false;

  engine::JavaObjectResult findClass(const std::string& className) override;
  engine::JavaObjectResult classOf(const engine::JavaObjectRef& object) override;
  engine::JavaObjectResult getStaticObjectField(const engine::JavaObjectRef& cls, const std::string& field,
                                                const std::string& fieldClass) override;
  engine::JavaResult call(const engine::JavaObjectRef& object, const std::string& method, engine::JavaType result,
                          const std::vector<engine::JavaValue>& args) override;
  engine::JavaResult callStatic(const engine::JavaObjectRef& cls, const std::string& method, engine::JavaType result,
                                const std::vector<engine::JavaValue>& args) override;

  // The ReciveMessageFromKiln messages so far, as (code, payload).
  std::vector<std::pair<int, std::string>> sent() const;
  std::vector<std::string> methods() const;
};

// The SDK fixture with the recording bridge installed and the second SDK reset around each test.
class OrbTest : public SdkTest {
 protected:
  OrbTest();
  ~OrbTest() override;
  // Delivers an answer as the activity would, and runs the frame it arrives in.
  void answer(const std::string& json);

  std::shared_ptr<RecordingJavaBridge> java = std::make_shared<RecordingJavaBridge>();
};

}  // namespace sdktest
