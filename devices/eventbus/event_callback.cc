// Received events: each becomes one LinkedList [source, name, parameters...] handed to
// DBus.onVespEvent on the service's event thread.
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

// Appends `element` (which may be null); false with the failure logged as `failure`.
bool list_add(JNIEnv* env, jobject list, jobject element, const char* failure) {
  env->CallBooleanMethod(list, g_java.list_add, element);
  if (env->ExceptionCheck()) {
    error(failure);
    return false;
  }
  return true;
}

// The next parameter as a new Java object: an Integer when it is an integer, else a String.
// Null when none is left, or (with `failed` set) when the object could not be made.
jobject NextParameter(JNIEnv* env, VespEvent event, bool* failed) {
  int number = 0;
  if (VespGetIntParam(event, &number) == 0) {
    jobject boxed = env->NewObject(g_java.integer, g_java.integer_init, number);
    if (boxed == nullptr || env->ExceptionCheck()) {
      error("vesp_thread: Can not creaet event param longObject");
      *failed = true;
    }
    return boxed;
  }
  const char* text = nullptr;
  if (VespGetStringParam(event, &text) == 0 && text != nullptr) {
    jstring string = jni::NewJavaString(env, text);
    if (string == nullptr) {
      error("vesp_thread: Can not create event param stringObject");
      *failed = true;
    }
    return string;
  }
  return nullptr;
}

// The list for one event, or null (with the reason logged). Local references of the parameters
// are deleted as they are added, so any number of parameters fits the caller's frame.
jobject copy_event_to_list(JNIEnv* env, const char* event_name, VespEvent event) {
  debug("getEventData: Entered");
  jni::ScopedLocalRef<jobject> list(env,
                                    env->NewObject(g_java.linked_list, g_java.linked_list_init));
  if (list.get() == nullptr || env->ExceptionCheck()) {
    error("vesp thread: jList = NewObject came back NULL.");
    return nullptr;
  }
  const char* source_text = nullptr;
  if (event == nullptr) {
    error("hevent is NULL");
  } else {
    source_text = VespGetEventSource(event);
    if (source_text == nullptr) {
      error("vesp thread: cannot access event source");
      return nullptr;
    }
  }
  jni::ScopedLocalRef<jstring> source(
      env, source_text ? jni::NewJavaString(env, source_text) : nullptr);
  if (env->ExceptionCheck() ||
      !list_add(env, list.get(), source.get(), "vesp thread:error adding Event source to list.")) {
    return nullptr;
  }
  jni::ScopedLocalRef<jstring> name(env, jni::NewJavaString(env, event_name ? event_name : ""));
  if (name.get() == nullptr ||
      !list_add(env, list.get(), name.get(), "vesp thread:error adding Event name to list.")) {
    return nullptr;
  }
  if (event != nullptr) {
    for (;;) {
      bool failed = false;
      jni::ScopedLocalRef<jobject> parameter(env, NextParameter(env, event, &failed));
      if (failed) return nullptr;
      if (parameter.get() == nullptr) break;
      if (!list_add(env, list.get(), parameter.get(),
                    "vesp thread:error adding Event parameter to list.")) {
        return nullptr;
      }
    }
  }
  debug("In get_eventData: Exit");
  return list.release();
}

}  // namespace

void event_callback(VespHandle, const char* event_name, VespEvent event) {
  debug("In EventCallback C...");
  JNIEnv* env = CallbackEnv("vesp thread: Cannot attach Java to thread",
                            "In EventCallback C - First time init");
  if (env == nullptr) return;
  if (env->PushLocalFrame(16) != 0) {
    env->ExceptionClear();
    error("vesp thread: Java out of memory");
    return;
  }
  jobject list = copy_event_to_list(env, event_name, event);
  if (!DescribeAndClear(env) && list != nullptr) {
    env->CallStaticVoidMethod(g_java.dbus, g_java.on_vesp_event, list);
    debug("In vesp_thread: C, Returned from Java");
    // A handler that threw must not stop the next event.
    DescribeAndClear(env);
  }
  env->PopLocalFrame(nullptr);
}

}  // namespace tessar::eventbus
