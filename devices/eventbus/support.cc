// Logging, exceptions and callback environments of libeventbusjni.
#include <syslog.h>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "common/log/log.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

constexpr Logger kLog{0x800};

}  // namespace

// Set by JNI_OnLoad, and CallbackEnv needs it. Natives are only registered after it is set.
JavaVM* gJavaVM = nullptr;
// Written only by CacheJavaClasses at load, before the natives are registered; the natives and
// callbacks only read it.
JavaCache g_java;

void error(const char* text) { kLog.Error("def:jdbus::JNI ERROR: %s", text); }

void debug(const char* text) {
  kLog.Debug("jdbus:JNI debug: %s (%s:%s:%d)", text, "debug", "jnisrc/dbus/src/eventbusjni", 114);
}

// Returns whether an exception was pending, after printing it to the VM's error output and
// clearing it.
bool DescribeAndClear(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

JNIEnv* CallbackEnv(const char* attach_failure, const char* first_time) {
  JNIEnv* env = nullptr;
  // A Java thread, or a service thread attached earlier, gets JNI_OK. A service thread arriving
  // for the first time gets JNI_EDETACHED.
  const jint state = gJavaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (state == JNI_OK) return env;
  // A daemon thread never keeps the VM from ending.
  if (state == JNI_EDETACHED &&
      gJavaVM->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
    // This is logged once per thread, because later calls on the same thread find it attached.
    debug(first_time);
    return env;
  }
  // Covers an unsupported JNI version as well as a failed attach.
  error(attach_failure);
  return nullptr;
}

void throw_VespException(JNIEnv* env, const char* message, jint code) {
  // Any pending exception is printed and dropped first: the JNI calls below must not run with an
  // exception pending, and the ServiceException replaces it.
  DescribeAndClear(env);
  jni::ScopedLocalRef<jclass> cls(env,
                                  env->FindClass("com/norvik/ebook/pl/service/ServiceException"));
  if (cls.get() == nullptr) {
    env->ExceptionClear();
    error("Didn't find VespException Class!");
    return;
  }
  jmethodID constructor = env->GetMethodID(cls.get(), "<init>", "(Ljava/lang/String;I)V");
  if (constructor == nullptr) {
    env->ExceptionClear();
    error("Didn't find VespException Constructor Method!");
    return;
  }
  jni::ScopedLocalRef<jstring> text(env, jni::NewJavaString(env, message));
  if (text.get() == nullptr) {
    env->ExceptionClear();
    error("VespException failed to create Message!");
    return;
  }
  jni::ScopedLocalRef<jthrowable> exception(
      env, static_cast<jthrowable>(env->NewObject(cls.get(), constructor, text.get(), code)));
  // A throwing constructor can leave an exception pending even with a non-null result, so both are
  // checked.
  if (exception.get() == nullptr || env->ExceptionCheck()) {
    env->ExceptionClear();
    error("VespException failed to create throwable!");
    return;
  }
  // Once Throw succeeds, the exception stays pending; each caller returns right after this call.
  if (env->Throw(exception.get()) != 0) error("VespException failed to throw throwable!");
}

}  // namespace tessar::eventbus
