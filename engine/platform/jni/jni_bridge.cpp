/*
 * Carries out the Java bridge's calls through JNI. Each operation goes through withFrame, which
 * finds the calling thread's environment, opens a local-reference frame, runs the work and closes
 * the frame again; whatever must outlive it is turned into a global reference owned by a
 * JniObject, or copied into a C++ value. Failures travel as text: an empty string means success,
 * and takeException turns a pending Java exception into such a text. In the other direction,
 * registerNatives binds the function that hands Java's messages to JavaMessages::post.
 */
#include "engine/platform/jni_bridge.h"

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Room for the references one call makes (its class, method arguments, the result, an exception).
constexpr jint kLocalFrameCapacity = 16;

// FindClass and field signatures want slashes: "java.lang.String" becomes "java/lang/String".
std::string slashed(std::string className) {
  for (char& c : className) {
    if (c == '.') c = '/';
  }
  return className;
}

// Copies the UTF-16 units and converts them here, because JNI's own UTF functions use a modified
// UTF-8 that writes an emoji as two three-byte surrogates. A null string gives an empty text.
std::string toUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize length = env->GetStringLength(s);
  std::u16string units(static_cast<size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

// Returns a local reference, or null with an exception pending when the string cannot be made. The
// length is passed along, so a zero character inside the text does not end it.
jstring toJava(JNIEnv* env, const std::string& text) {
  const std::u16string units = utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// A String[] made in the current local frame; null (with an exception pending) when out of memory.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (!stringClass) return nullptr;
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  // Testing array here skips the loop when the allocation failed, and the null is returned below.
  for (size_t i = 0; array && i < texts.size(); ++i) {
    jstring s = toJava(env, texts[i]);
    if (!s) return nullptr;
    env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    // The array now holds the string itself. Keeping the local reference too would use one slot of
    // the frame per element.
    env->DeleteLocalRef(s);
  }
  return array;
}

// A null array reads as empty; null elements as empty texts. Each element's reference is let go at
// once, so long arrays do not fill the call's local frame.
std::vector<std::string> fromJavaArray(JNIEnv* env, jobjectArray array) {
  std::vector<std::string> out;
  if (!array) return out;
  const jsize n = env->GetArrayLength(array);
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    out.push_back(toUtf8(env, s));
    if (s) env->DeleteLocalRef(s);
  }
  return out;
}

// Takes the pending exception (if any) off the thread and returns its text; "" when none was
// pending. The exception is cleared before toString() runs: JNI allows no other call while one is
// pending.
std::string takeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  // Stands in when toString() cannot be found, throws or returns null, so the failure still has a
  // text.
  std::string text = "Java exception";
  jclass throwable = env->FindClass("java/lang/Throwable");
  if (throwable && !env->ExceptionCheck()) {
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    if (toString && !env->ExceptionCheck()) {
      auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
      if (!env->ExceptionCheck() && described) text = toUtf8(env, described);
    }
  }
  env->ExceptionClear();  // an exception from toString() itself is dropped
  return text;
}

// Detaches threads the bridge attached when they end.
struct AttachedThread {
  // Set only by envFor after it attached the thread. It stays null on threads the VM already knew,
  // which must not be detached from here.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
// One per thread; its destructor runs as the thread ends, because a native thread has to detach
// before it exits.
thread_local AttachedThread t_attached;

// The calling thread's environment, attaching the thread first when the VM does not know it.
JNIEnv* envFor(JavaVM* vm) {
  JNIEnv* env = nullptr;
  const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (got == JNI_OK) return env;
  // Any other answer, such as an unsupported JNI version, cannot be cured by attaching.
  if (got != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  t_attached.vm = vm;
  return env;
}

// Owns one global reference and deletes it in the destructor. It must not be copied, or the same
// reference would be deleted twice; it is handed around in a shared_ptr instead.
class JniObject : public JavaObject {
 public:
  JniObject(JavaVM* vm, jobject global) : vm_(vm), ref_(global) {}
  ~JniObject() override {
    // The last handle may be dropped on any thread, and a JNIEnv belongs to a single thread, so
    // the environment is looked up afresh instead of being stored.
    if (JNIEnv* env = envFor(vm_)) env->DeleteGlobalRef(ref_);
  }
  jobject ref() const { return ref_; }

 private:
  JavaVM* vm_;
  jobject ref_;
};

// Gives null for an empty handle and for a JavaObject of another kind, so callers need only one
// check.
jobject refOf(const JavaObjectRef& object) {
  auto* o = dynamic_cast<JniObject*>(object.get());
  return o ? o->ref() : nullptr;
}

class JniJavaBridge : public JavaBridge {
 public:
  explicit JniJavaBridge(JavaVM* vm) : vm_(vm) {}

  JavaObjectResult findClass(const std::string& className) override {
    JavaObjectResult out;
    withFrame(out.error, [&](JNIEnv* env) -> std::string {
      jclass cls = env->FindClass(slashed(className).c_str());
      // The exception has to be taken before any further JNI call. The fixed text covers a null
      // class that came without an exception.
      if (std::string e = takeException(env); !e.empty() || !cls) return e.empty() ? "class not found" : e;
      // The local reference dies with the frame, so the global one is made while the frame is
      // still open.
      out.object = global(env, cls);
      return {};
    });
    return out;
  }

  JavaObjectResult classOf(const JavaObjectRef& object) override {
    JavaObjectResult out;
    if (!refOf(object)) {
      out.error = "no object";
      return out;
    }
    withFrame(out.error, [&](JNIEnv* env) -> std::string {
      out.object = global(env, env->GetObjectClass(refOf(object)));
      return {};
    });
    return out;
  }

  JavaObjectResult getStaticObjectField(const JavaObjectRef& cls, const std::string& field,
                                        const std::string& fieldClass) override {
    JavaObjectResult out;
    // The cast is unchecked: the handle must hold a class, as one from findClass or classOf does,
    // and not an ordinary object.
    auto clazz = static_cast<jclass>(refOf(cls));
    if (!clazz) {
      out.error = "no class";
      return out;
    }
    withFrame(out.error, [&](JNIEnv* env) -> std::string {
      // For example "android.app.Activity" becomes "Landroid/app/Activity;". The lookup matches
      // the declared type of the field exactly, not the class of the object stored in it.
      const std::string signature = "L" + slashed(fieldClass) + ";";
      jfieldID id = env->GetStaticFieldID(clazz, field.c_str(), signature.c_str());
      if (std::string e = takeException(env); !e.empty() || !id) return e.empty() ? "no field " + field : e;
      jobject value = env->GetStaticObjectField(clazz, id);
      if (std::string e = takeException(env); !e.empty()) return e;
      // A field holding null is no failure: object stays null and error stays empty, which is how
      // a caller tells the two apart.
      if (value) out.object = global(env, value);
      return {};
    });
    return out;
  }

  JavaResult call(const JavaObjectRef& object, const std::string& method, JavaType result,
                  const std::vector<JavaValue>& args) override {
    jobject target = refOf(object);
    if (!target) return JavaResult::failure("no object to call " + method + " on");
    return invoke(target, nullptr, method, result, args);
  }

  JavaResult callStatic(const JavaObjectRef& cls, const std::string& method, JavaType result,
                        const std::vector<JavaValue>& args) override {
    auto clazz = static_cast<jclass>(refOf(cls));
    if (!clazz) return JavaResult::failure("no class to call " + method + " on");
    return invoke(nullptr, clazz, method, result, args);
  }

 private:
  JNIEnv* env() { return envFor(vm_); }

  JavaObjectRef global(JNIEnv* env, jobject local) {
    if (!local) return nullptr;
    return std::make_shared<JniObject>(vm_, env->NewGlobalRef(local));
  }

  // Runs `body` inside a local-reference frame; its returned text (or a failure to make the frame)
  // lands in `error`.
  template <class Body>
  void withFrame(std::string& error, Body&& body) {
    // Fetched per call, since the environment differs from thread to thread.
    JNIEnv* e = env();
    if (!e) {
      error = "no Java environment on this thread";
      return;
    }
    if (e->PushLocalFrame(kLocalFrameCapacity) != JNI_OK) {
      // A failed push leaves an OutOfMemoryError pending, which must be cleared before the thread
      // uses JNI again.
      error = takeException(e);
      if (error.empty()) error = "out of local references";
      return;
    }
    error = body(e);
    // Frees the local references the body made. A body reports failure by returning, so its early
    // exits also come through here and the push stays matched.
    e->PopLocalFrame(nullptr);
  }

  // Shared by call and callStatic: exactly one of target and clazz is set, and clazz decides
  // between the static and the instance functions. The steps are building the signature, finding
  // the method, converting the arguments, calling, and converting the result.
  JavaResult invoke(jobject target, jclass clazz, const std::string& method, JavaType resultType,
                    const std::vector<JavaValue>& args) {
    JavaResult result;
    withFrame(result.error, [&](JNIEnv* e) -> std::string {
      std::string signature = "(";
      for (const JavaValue& a : args) {
        // Index 0 is std::monostate, which would otherwise add "V" to the signature, and that is
        // not valid for an argument.
        if (a.index() == 0) return "argument without a value for " + method;
        signature += javaSignatureOf(javaTypeOf(a));
      }
      // A string and an int32_t argument with a Bool result give "(Ljava/lang/String;I)Z".
      // Overloads are told apart by this text, so an int64_t does not match a Java int parameter.
      signature += ")" + javaSignatureOf(resultType);

      jclass owner = clazz ? clazz : e->GetObjectClass(target);
      jmethodID id = clazz ? e->GetStaticMethodID(owner, method.c_str(), signature.c_str())
                           : e->GetMethodID(owner, method.c_str(), signature.c_str());
      if (std::string ex = takeException(e); !ex.empty() || !id) return ex.empty() ? "no method " + method : ex;

      // The calls ending in A read their arguments from this array, so each value must go into the
      // union member that fits its type in the signature.
      std::vector<jvalue> values(args.size());
      for (size_t i = 0; i < args.size(); ++i) {
        std::visit(
            [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<V, bool>)
                values[i].z = v ? JNI_TRUE : JNI_FALSE;
              else if constexpr (std::is_same_v<V, int32_t>)
                values[i].i = v;
              else if constexpr (std::is_same_v<V, int64_t>)
                values[i].j = v;
              else if constexpr (std::is_same_v<V, float>)
                values[i].f = v;
              else if constexpr (std::is_same_v<V, std::string>)
                values[i].l = toJava(e, v);
              else if constexpr (std::is_same_v<V, std::vector<std::string>>)
                values[i].l = toJavaArray(e, v);
            },
            args[i]);
        // Checked after each argument, because making a string or an array can run out of memory
        // and the next conversion must not start with an exception pending.
        if (std::string ex = takeException(e); !ex.empty()) return ex;
      }
      const jvalue* a = values.data();
      JavaValue value;
      switch (resultType) {
        case JavaType::Void:
          clazz ? e->CallStaticVoidMethodA(clazz, id, a) : e->CallVoidMethodA(target, id, a);
          break;
        case JavaType::Bool:
          value =
              (clazz ? e->CallStaticBooleanMethodA(clazz, id, a) : e->CallBooleanMethodA(target, id, a)) != JNI_FALSE;
          break;
        case JavaType::Int:
          value =
              static_cast<int32_t>(clazz ? e->CallStaticIntMethodA(clazz, id, a) : e->CallIntMethodA(target, id, a));
          break;
        case JavaType::Long:
          value =
              static_cast<int64_t>(clazz ? e->CallStaticLongMethodA(clazz, id, a) : e->CallLongMethodA(target, id, a));
          break;
        case JavaType::Float:
          value =
              static_cast<float>(clazz ? e->CallStaticFloatMethodA(clazz, id, a) : e->CallFloatMethodA(target, id, a));
          break;
        case JavaType::String: {
          jobject s = clazz ? e->CallStaticObjectMethodA(clazz, id, a) : e->CallObjectMethodA(target, id, a);
          // After a throw the returned reference means nothing, and reading it would be a JNI call
          // with an exception pending.
          if (!e->ExceptionCheck()) value = toUtf8(e, static_cast<jstring>(s));
          break;
        }
        case JavaType::StringArray: {
          jobject array = clazz ? e->CallStaticObjectMethodA(clazz, id, a) : e->CallObjectMethodA(target, id, a);
          if (!e->ExceptionCheck()) value = fromJavaArray(e, static_cast<jobjectArray>(array));
          break;
        }
      }
      // Primitive results are stored before this check, but they sit in a local variable, so a
      // call that threw leaves result.value without a value.
      if (std::string ex = takeException(e); !ex.empty()) return ex;
      result.ok = true;
      result.value = std::move(value);
      return {};
    });
    if (!result.error.empty()) result.ok = false;
    return result;
  }

  JavaVM* vm_;
};

// The strings are copied before returning, since Java's references are valid only during this
// native call. Null arguments arrive as empty texts.
void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring operation, jstring message) {
  JavaMessages::post(toUtf8(env, objectName), toUtf8(env, operation), toUtf8(env, message));
}

}  // namespace

std::shared_ptr<JavaBridge> JniBridge::create(JavaVM_* vm) {
  return std::make_shared<JniJavaBridge>(vm);
}

bool JniBridge::registerNatives(JNIEnv_* env, std::string* error) {
  // FindClass searches with the class loader of the calling context, which is why this belongs in
  // JNI_OnLoad, where the application's classes can be found.
  jclass player = env->FindClass(slashed(JavaBridge::kPlayerClass).c_str());
  std::string problem = takeException(env);
  if (problem.empty() && player) {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("SendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeSendMessage)},
    };
    env->RegisterNatives(player, methods, 1);
    problem = takeException(env);
  } else if (problem.empty()) {
    problem = "class not found";
  }
  // No withFrame is used here, so the reference is let go by hand.
  if (player) env->DeleteLocalRef(player);
  if (!problem.empty() && error) *error = std::string(JavaBridge::kPlayerClass) + ": " + problem;
  return problem.empty();
}

}  // namespace engine
