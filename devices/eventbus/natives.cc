// The natives of com/tessar/quarn/DBus, except sending (send_event.cc).
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/jni/java_string.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

using jni::Utf8FromJava;

// Global references to the providers of the open connection's properties. The library calls
// them until the connection is closed, and no longer once VespClose has returned with success.
std::mutex g_providers_mutex;
std::vector<jobject> g_providers;

// The text of a failed property write, cut to 255 characters as the framework's log expects.
__attribute__((format(printf, 1, 2))) std::string FailureText(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void KeepProvider(jobject global) {
  std::lock_guard<std::mutex> guard(g_providers_mutex);
  g_providers.push_back(global);
}

// Closes the connection and lets its providers go. A connection that the library failed to close
// may still call them, so then their references stay for the life of the process.
void CloseConnection(JNIEnv* env, VespHandle handle) {
  const bool closed = VespClose(handle) == 0;
  std::lock_guard<std::mutex> guard(g_providers_mutex);
  if (closed) {
    for (jobject provider : g_providers) env->DeleteGlobalRef(provider);
  }
  g_providers.clear();
}

}  // namespace

void dbusOpen(JNIEnv* env, jclass) {
  debug("dbusOpen called");
  // A second open replaces the first connection rather than leaking it.
  if (VespHandle old = gVespHandle.exchange(nullptr)) CloseConnection(env, old);
  VespHandle handle = VespOpen(kServiceName);
  if (handle == nullptr) {
    throw_VespException(env, "cannot initialize.  VespOpen() returned NULL ", 0);
    return;
  }
  const int result = VespSetEventCallback(handle, &event_callback);
  if (result != 0) {
    VespClose(handle);
    throw_VespException(env, "cannot register callback.", result);
    return;
  }
  gVespHandle = handle;
  debug("dbusOpen() EXIT SUCCESSFUL");
}

void dbusClose(JNIEnv* env, jclass) {
  debug("dbusClose() called");
  if (VespHandle handle = gVespHandle.exchange(nullptr)) CloseConnection(env, handle);
  debug("dbusClose() exited");
}

void dbusSubscribe(JNIEnv* env, jclass, jstring source) {
  debug("dbusSubscribe() called");
  std::optional<std::string> text = Utf8FromJava(env, source);
  if (!text) return;
  VespHandle handle = gVespHandle;
  const int result = VespSubscribe(handle, text->c_str());
  if (result != 0) {
    // Before open there is nobody to tell; the framework subscribes again after opening.
    if (handle != nullptr) throw_VespException(env, "cannot register event.", result);
    return;
  }
  debug("dbusSubscribeTo() Exit Successful");
}

void dbusUnsubscribe(JNIEnv* env, jclass, jstring source) {
  debug("dbusUnsubscribe() called");
  Utf8FromJava(env, source);
  throw_VespException(env, "Unsupported function.", 0);
}

jstring dbusGetStringProp(JNIEnv* env, jclass, jstring source, jstring name) {
  debug("dbusGetStringProp() called");
  std::optional<std::string> source_text = Utf8FromJava(env, source);
  if (!source_text) return nullptr;
  std::optional<std::string> name_text = Utf8FromJava(env, name);
  if (!name_text) return nullptr;
  char* value = nullptr;
  const int result =
      VespGetStringProperty(gVespHandle, source_text->c_str(), name_text->c_str(), &value);
  if (result != 0) {
    throw_VespException(env, "Failed to get String property.", result);
    return nullptr;
  }
  jstring text = jni::NewJavaString(env, value ? value : "");
  VespFreeString(value);
  if (text == nullptr) {
    throw_VespException(env, "Failed to create a new String.", 0);
    return nullptr;
  }
  debug("dbusGetStringProp() exited successful");
  return text;
}

jint dbusGetIntProp(JNIEnv* env, jclass, jstring source, jstring name) {
  debug("dbusGetIntProp() called");
  std::optional<std::string> source_text = Utf8FromJava(env, source);
  if (!source_text) return 5;
  std::optional<std::string> name_text = Utf8FromJava(env, name);
  if (!name_text) return 5;
  int value = 0;
  const int result =
      VespGetIntProperty(gVespHandle, source_text->c_str(), name_text->c_str(), &value);
  if (result != 0) {
    throw_VespException(env, "Failed to get Int property.", result);
    return -1;
  }
  debug("dbusGetIntProp() exited successful");
  return value;
}

void dbusSetStringProp(JNIEnv* env, jclass, jstring source, jstring name, jstring value) {
  std::optional<std::string> source_text = Utf8FromJava(env, source);
  if (!source_text) return;
  std::optional<std::string> name_text = Utf8FromJava(env, name);
  if (!name_text) return;
  std::optional<std::string> value_text = Utf8FromJava(env, value);
  if (!value_text) return;
  const int result = VespSetStringProperty(gVespHandle, source_text->c_str(),
                                           name_text->c_str(), value_text->c_str());
  if (result == 0) return;
  const std::string text = FailureText(
      "NotifySystemEvent cannot set property: source=%s name=%s svalue=%s errcode=%d",
      source_text->c_str(), name_text->c_str(), value_text->c_str(), result);
  error(text.c_str());
  throw_VespException(env, text.c_str(), result);
}

void dbusSetIntProp(JNIEnv* env, jclass, jstring source, jstring name, jint value) {
  std::optional<std::string> source_text = Utf8FromJava(env, source);
  if (!source_text) return;
  std::optional<std::string> name_text = Utf8FromJava(env, name);
  if (!name_text) return;
  const int result =
      VespSetIntProperty(gVespHandle, source_text->c_str(), name_text->c_str(), value);
  if (result == 0) return;
  const std::string text = FailureText(
      "NotifySystemEvent cannot set property: source=%s name=%s ivalue=%d errcode=%d",
      source_text->c_str(), name_text->c_str(), value, result);
  error(text.c_str());
  throw_VespException(env, text.c_str(), result);
}

void dbusRegister(JNIEnv* env, jclass, jstring name, jobject provider, jint type, jint flags) {
  debug("dbusRegister() called");
  std::optional<std::string> name_text = Utf8FromJava(env, name);
  if (!name_text) return;
  // The library would hand a null provider to every later callback.
  if (provider == nullptr) {
    throw_VespException(env, "cannot register property.", 0);
    return;
  }
  jobject global = env->NewGlobalRef(provider);
  if (global == nullptr) {
    throw_VespException(env, "cannot register property.", 0);
    return;
  }
  const bool getter = (flags & 1) != 0;
  const bool setter = (flags & 2) != 0;
  int result;
  if (type == 1) {
    result = VespRegisterStringProperty(gVespHandle, name_text->c_str(),
                                        getter ? &get_string_prop_callback : nullptr,
                                        setter ? &set_string_prop_callback : nullptr, global);
  } else {
    result = VespRegisterIntProperty(gVespHandle, name_text->c_str(),
                                     getter ? &get_int_prop_callback : nullptr,
                                     setter ? &set_int_prop_callback : nullptr, global);
  }
  if (result != 0) {
    env->DeleteGlobalRef(global);
    throw_VespException(env, "cannot register property.", result);
    return;
  }
  KeepProvider(global);
}

}  // namespace tessar::eventbus
