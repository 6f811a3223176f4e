/*
 * Holds what the bridge needs without JNI: the installed instance behind a mutex, the mapping
 * between values and type signatures, typed access to results, and the text conversions. Messages
 * from Java are packed into a closure for the main-thread dispatcher, so scene objects are touched
 * only when that closure runs.
 */
#include "engine/platform/java_bridge.h"

#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/dispatcher.h"

namespace engine {
namespace {
std::mutex g_bridgeMutex;
std::shared_ptr<JavaBridge> g_bridge;

constexpr char16_t kReplacement = 0xFFFD;
}  // namespace

std::string javaSignatureOf(JavaType type) {
  switch (type) {
    case JavaType::Void:
      return "V";
    case JavaType::Bool:
      return "Z";
    case JavaType::Int:
      return "I";
    case JavaType::Long:
      return "J";
    case JavaType::Float:
      return "F";
    case JavaType::String:
      return "Ljava/lang/String;";
    case JavaType::StringArray:
      return "[Ljava/lang/String;";
  }
  return "V";
}

// The cases follow the order of the alternatives in JavaValue; reordering the variant means
// changing these numbers too.
JavaType javaTypeOf(const JavaValue& value) {
  switch (value.index()) {
    case 1:
      return JavaType::Bool;
    case 2:
      return JavaType::Int;
    case 3:
      return JavaType::Long;
    case 4:
      return JavaType::Float;
    case 5:
      return JavaType::String;
    case 6:
      return JavaType::StringArray;
    default:
      return JavaType::Void;
  }
}

JavaResult JavaResult::failure(std::string error) {
  JavaResult r;
  r.error = std::move(error);
  return r;
}

// Types are not converted: an Int result read as a bool gives the fallback, even when the call
// succeeded. The other readers work alike.
bool JavaResult::asBool(bool fallback) const {
  const bool* v = std::get_if<bool>(&value);
  return ok && v ? *v : fallback;
}
int32_t JavaResult::asInt(int32_t fallback) const {
  const int32_t* v = std::get_if<int32_t>(&value);
  return ok && v ? *v : fallback;
}
int64_t JavaResult::asLong(int64_t fallback) const {
  const int64_t* v = std::get_if<int64_t>(&value);
  return ok && v ? *v : fallback;
}
float JavaResult::asFloat(float fallback) const {
  const float* v = std::get_if<float>(&value);
  return ok && v ? *v : fallback;
}
std::string JavaResult::asString(const std::string& fallback) const {
  const std::string* v = std::get_if<std::string>(&value);
  return ok && v ? *v : fallback;
}

std::vector<std::string> JavaResult::asStringArray() const {
  const auto* v = std::get_if<std::vector<std::string>>(&value);
  return ok && v ? *v : std::vector<std::string>{};
}

JavaBridge* JavaBridge::current() {
  std::lock_guard<std::mutex> lock(g_bridgeMutex);
  // The lock covers only the read. The plain pointer does not keep the bridge alive, so code that
  // may overlap an install() should hold currentShared().
  return g_bridge.get();
}
std::shared_ptr<JavaBridge> JavaBridge::currentShared() {
  std::lock_guard<std::mutex> lock(g_bridgeMutex);
  return g_bridge;
}
void JavaBridge::install(std::shared_ptr<JavaBridge> bridge) {
  std::lock_guard<std::mutex> lock(g_bridgeMutex);
  g_bridge = std::move(bridge);
}

void JavaMessages::post(std::string objectName, std::string operation, std::string message) {
  MainThreadDispatcher::post(
      [objectName = std::move(objectName), operation = std::move(operation), message = std::move(message)] {
        // The closure may run after the engine is gone, when there is no scene to search.
        if (!Engine::exists()) return;
        GameObject* target = findObjectByName(objectName);
        if (!target) {
          Log::error("[java] message for \"" + objectName + "\"." + operation + ": no such object");
          return;
        }
        target->sendMessage(operation, message);
      });
}

std::u16string utf8ToUtf16(const std::string& text) {
  std::u16string out;
  // Enough for any input, as no character needs more UTF-16 units than it has UTF-8 bytes.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    char32_t cp = 0;
    size_t len = 0;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      len = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text fails here, before its missing bytes are read.
    bool valid = i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (valid &&
        ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    // One replacement stands for the lead byte and the continuation bytes after it: E2 82 41 gives
    // U+FFFD and then "A". At least one byte is consumed, so the loop always moves on.
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      while (i < n && (s[i] & 0xC0) == 0x80) ++i;  // skip the rest of the broken sequence
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give
      // 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  auto put = [&out](char32_t cp) { appendUtf8(out, static_cast<uint32_t>(cp)); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The reverse step: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // increment skips the low half.
      put(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put(kReplacement);
    } else {
      put(u);
    }
  }
  return out;
}

}  // namespace engine
