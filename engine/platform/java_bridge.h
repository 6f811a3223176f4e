#pragma once
// The Java bridge: calls into the Java runtime of an Android build by class and method name, with
// typed arguments and results, and messages from Java to named scene objects.
//
// Desktop builds have no Java runtime: JavaBridge::current() is null there, and callers treat a
// missing bridge like a failed call. The Android build (and the JNI test program) install the JNI
// implementation (engine/platform/jni_bridge.h) at start.
//
// Calls are made from the main thread. Every call runs in its own local-reference frame, so nothing
// it creates outlives it; a Java exception thrown by the callee is caught, its text kept in the
// result, and cleared, so the next call starts clean.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The argument and result types a call may use. Strings cross as UTF-16, so any text (Chinese,
// emoji) arrives as it was sent.
enum class JavaType { Void, Bool, Int, Long, Float, String, StringArray };
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, std::vector<std::string>>;

// The JNI signature of a value's type ('Z', 'I', 'J', 'F', the String class or an array of it).
std::string javaSignatureOf(JavaType type);
JavaType javaTypeOf(const JavaValue& value);

struct JavaResult {
  bool ok = false;
  JavaValue value;    // of the requested result type when ok
  std::string error;  // the Java exception's text, or why the call could not be made

  static JavaResult failure(std::string error);

  // The value when ok and of that type, otherwise the fallback.
  bool asBool(bool fallback = false) const;
  int32_t asInt(int32_t fallback = 0) const;
  int64_t asLong(int64_t fallback = 0) const;
  float asFloat(float fallback = 0) const;
  std::string asString(const std::string& fallback = {}) const;
  std::vector<std::string> asStringArray() const;  // empty when not ok (a null array reads empty)
};

// A Java object or class kept alive for as long as the handle lives (a global reference).
class JavaObject {
 public:
  virtual ~JavaObject() = default;
};
using JavaObjectRef = std::shared_ptr<JavaObject>;

struct JavaObjectResult {
  JavaObjectRef object;  // null on failure, and for a field that holds null
  std::string error;
};

class JavaBridge {
 public:
  // The engine's Android player class: its static field "currentActivity" holds the activity the
  // game runs in, and its native SendMessage(objectName, operation, message) leads to
  // JavaMessages::post.
  static constexpr const char* kPlayerClass = "org.brickland.kiln.KilnPlayer";
  static constexpr const char* kCurrentActivityField = "currentActivity";
  static constexpr const char* kActivityClass = "android.app.Activity";

  virtual ~JavaBridge() = default;

  // A class by its fully qualified name ("org.brickland.kiln.KilnPlayer").
  virtual JavaObjectResult findClass(const std::string& className) = 0;
  // The class of an object.
  virtual JavaObjectResult classOf(const JavaObjectRef& object) = 0;
  // The static object field `field` of `cls`, declared of class `fieldClass` ("android.app.Activity").
  virtual JavaObjectResult getStaticObjectField(const JavaObjectRef& cls, const std::string& field,
                                                const std::string& fieldClass) = 0;
  // An instance method of `object`, or a static method of the class `cls`, picked by name and by the
  // types of the arguments and the result.
  virtual JavaResult call(const JavaObjectRef& object, const std::string& method, JavaType result,
                          const std::vector<JavaValue>& args) = 0;
  virtual JavaResult callStatic(const JavaObjectRef& cls, const std::string& method, JavaType result,
                                const std::vector<JavaValue>& args) = 0;

  // The installed bridge; null where there is no Java runtime.
  static JavaBridge* current();
  static std::shared_ptr<JavaBridge> currentShared();
  static void install(std::shared_ptr<JavaBridge> bridge);
};

// Messages from Java: the engine's Android player class hands (object name, operation, text) to
// post() from any Java thread. The message waits on the main-thread dispatcher and is delivered at
// the start of the next frame as sendMessage(operation, text) to the active object of that name; an
// object that is not there is an error line, and the message is dropped.
class JavaMessages {
 public:
  static void post(std::string objectName, std::string operation, std::string message);  // thread-safe
};

// UTF-8 ↔ UTF-16. Malformed UTF-8 (and lone surrogates in UTF-16) become U+FFFD, so a broken text
// is never cut short or passed on as invalid data.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace engine
