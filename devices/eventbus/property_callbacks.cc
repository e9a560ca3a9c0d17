// Properties that Java publishes: the service's property thread asks the Java provider.
#include <cstring>
#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

// What every property callback starts with: the thread's env and the provider method.
struct ProviderCall {
  JNIEnv* env = nullptr;
  jmethodID method = nullptr;
  int failure = kPropertyDone;  // non-zero when env or method is missing
};

// Runs on the service's property thread; CallbackEnv attaches that thread the first time. The
// method is looked up on the cached provider class at each call, by the name and signature given.
ProviderCall Prepare(const char* method, const char* signature) {
  ProviderCall call;
  call.env = CallbackEnv("vesp thread: Cannot attach Java to prop thread",
                         "In property callback- First time init");
  if (call.env == nullptr) {
    call.failure = kPropertyNoMethod;
    return call;
  }
  // The ID comes from the cached provider type, and calling it on the registered object dispatches
  // to that object's own implementation.
  call.method = call.env->GetMethodID(g_java.provider, method, signature);
  if (call.method == nullptr) {
    call.env->ExceptionClear();
    call.failure = kPropertyNoMethod;
  }
  return call;
}

// The property's name as a Java string, or null after logging.
jstring PropertyName(JNIEnv* env, const char* name) {
  // A null name gives null without any JNI call, and the ExceptionClear below then has nothing to
  // clear.
  jstring text = name ? jni::NewJavaString(env, name) : nullptr;
  if (text == nullptr) {
    env->ExceptionClear();
    error("vesp_thread: Can not create prop name");
  }
  return text;
}

// After the provider returned: a pending exception is printed, cleared and answered with 8.
bool ProviderThrew(JNIEnv* env) { return DescribeAndClear(env); }

}  // namespace

// `data` is the global reference that dbusRegister handed to the service and the connection keeps.
int get_string_prop_callback(VespHandle, const char* name, char* buffer, size_t* size, void* data) {
  // Nowhere to put the value.
  if (buffer == nullptr || size == nullptr) return kPropertyTooLong;
  ProviderCall call = Prepare("getStringProperty", "(Ljava/lang/String;)Ljava/lang/String;");
  if (call.failure) return call.failure;
  JNIEnv* env = call.env;
  // Every local reference is scoped. The property thread stays attached, so no returning native
  // frame would ever free them.
  jni::ScopedLocalRef<jstring> key(env, PropertyName(env, name));
  if (key.get() == nullptr) return kPropertyNoString;
  jni::ScopedLocalRef<jstring> value(
      env, static_cast<jstring>(
               env->CallObjectMethod(static_cast<jobject>(data), call.method, key.get())));
  if (ProviderThrew(env)) return kPropertyThrew;
  // A provider that returned null also ends here and is answered kPropertyNoString.
  std::optional<std::string> text = jni::Utf8FromJava(env, value.get());
  if (!text) {
    env->ExceptionClear();
    return kPropertyNoString;
  }
  // The size counts the terminator.
  if (text->size() >= *size) return kPropertyTooLong;
  // The copy includes the terminator, so the service gets a complete C string.
  memcpy(buffer, text->c_str(), text->size() + 1);
  return kPropertyDone;
}

int get_int_prop_callback(VespHandle, const char* name, int* value, void* data) {
  if (value == nullptr) return kPropertyTooLong;
  ProviderCall call = Prepare("getIntProperty", "(Ljava/lang/String;)I");
  if (call.failure) return call.failure;
  JNIEnv* env = call.env;
  jni::ScopedLocalRef<jstring> key(env, PropertyName(env, name));
  if (key.get() == nullptr) return kPropertyNoString;
  const jint result = env->CallIntMethod(static_cast<jobject>(data), call.method, key.get());
  if (ProviderThrew(env)) return kPropertyThrew;
  *value = result;
  return kPropertyDone;
}

int set_string_prop_callback(VespHandle, const char* name, const char* value, void* data) {
  ProviderCall call = Prepare("setProperty", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (call.failure) return call.failure;
  JNIEnv* env = call.env;
  jni::ScopedLocalRef<jstring> key(env, PropertyName(env, name));
  if (key.get() == nullptr) return kPropertyNoString;
  // A null value from the service is treated like a string that could not be created.
  jni::ScopedLocalRef<jstring> text(env, value ? jni::NewJavaString(env, value) : nullptr);
  if (text.get() == nullptr) {
    env->ExceptionClear();
    error("vesp_thread: Can not create prop val");
    return kPropertyNoString;
  }
  env->CallVoidMethod(static_cast<jobject>(data), call.method, key.get(), text.get());
  if (ProviderThrew(env)) return kPropertyThrew;
  return kPropertyDone;
}

int set_int_prop_callback(VespHandle, const char* name, int value, void* data) {
  ProviderCall call = Prepare("setProperty", "(Ljava/lang/String;I)V");
  if (call.failure) return call.failure;
  JNIEnv* env = call.env;
  jni::ScopedLocalRef<jstring> key(env, PropertyName(env, name));
  if (key.get() == nullptr) return kPropertyNoString;
  env->CallVoidMethod(static_cast<jobject>(data), call.method, key.get(), value);
  if (ProviderThrew(env)) return kPropertyThrew;
  return kPropertyDone;
}

}  // namespace tessar::eventbus
