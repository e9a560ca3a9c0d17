// sendEvent: a Java name and list of Strings and Numbers become one event of the service.
#include <memory>
#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

struct EventFree {
  void operator()(VespEventData* event) const { VespEventFree(event); }
};
using ScopedEvent = std::unique_ptr<VespEventData, EventFree>;

// Adds the list's elements in order. False when the call must end: an exception is then pending,
// either one that Java raised or our own.
bool AddParameters(JNIEnv* env, VespEvent event, jobject list) {
  const jint size = env->CallIntMethod(list, g_java.list_size);
  if (env->ExceptionCheck()) return false;
  for (jint i = 0; i < size; ++i) {
    jni::ScopedLocalRef<jobject> element(env, env->CallObjectMethod(list, g_java.list_get, i));
    if (env->ExceptionCheck()) return false;
    int result;
    if (element.get() == nullptr) {
      // Neither text nor number: nothing of the event goes out.
      throw_VespException(env, "send event", 0);
      return false;
    } else if (env->IsInstanceOf(element.get(), g_java.string)) {
      std::optional<std::string> text =
          jni::Utf8FromJava(env, static_cast<jstring>(element.get()));
      if (!text) return false;  // OutOfMemoryError pending
      result = VespAddStringParam(event, text->c_str());
    } else if (env->IsInstanceOf(element.get(), g_java.number)) {
      const jint value = env->CallIntMethod(element.get(), g_java.number_int_value);
      if (env->ExceptionCheck()) return false;
      result = VespAddIntParam(event, value);
    } else {
      throw_VespException(env, "send event", 0);
      return false;
    }
    if (result != 0) {
      throw_VespException(env, "send event", result);
      return false;
    }
  }
  return true;
}

}  // namespace

void dbusSend(JNIEnv* env, jclass, jstring name, jobject parameters) {
  debug("dbusSend() called");
  std::optional<std::string> name_text = jni::Utf8FromJava(env, name);
  if (!name_text) {
    throw_VespException(env, "cannot create event.", 0);
    return;
  }
  int result;
  {
    // The connection stays open until the event is sent (or dropped).
    ConnectionUse connection;
    ScopedEvent event(VespNewEvent(connection.handle(), name_text->c_str()));
    if (event == nullptr) {
      throw_VespException(env, "cannot create event.", 0);
      return;
    }
    if (parameters != nullptr && !AddParameters(env, event.get(), parameters)) return;
    result = VespSendEvent(connection.handle(), event.get());
  }
  if (result != 0) {
    error("Failed to send event");
    throw_VespException(env, "cannot send event.", result);
    return;
  }
  debug("dbusSend() Exit Successful");
}

}  // namespace tessar::eventbus
