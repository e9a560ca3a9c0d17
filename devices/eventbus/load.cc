// Loading libeventbusjni: the natives of com/tessar/quarn/DBus, and the classes the callbacks need.
#include <jni.h>

#include "common/jni/native_method.h"
#include "common/jni/scoped_local_ref.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

using jni::NativeMethod;

// A global reference to a class, or null after logging `failure`.
jclass GlobalClass(JNIEnv* env, const char* name, const char* failure) {
  // FindClass hands back a local reference that the scoped wrapper releases when this function
  // returns. Only the global reference made below outlives the call, so callbacks on other threads
  // can still use the class.
  jni::ScopedLocalRef<jclass> local(env, env->FindClass(name));
  if (local.get() == nullptr) {
    // A failed FindClass leaves an exception pending. It is cleared so the later JNI calls of the
    // load can still run, and the failure is only logged.
    env->ExceptionClear();
    error(failure);
    return nullptr;
  }
  // NewGlobalRef can itself return null. Callers handle that the same way as a class that was not
  // found.
  return static_cast<jclass>(env->NewGlobalRef(local.get()));
}

// Looks up an instance method of `cls`. A null `cls`, left by a GlobalClass that failed, gives
// null and logs `failure` as well, so a chain of lookups needs no check between its steps.
jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* signature,
                 const char* failure) {
  jmethodID id = cls ? env->GetMethodID(cls, name, signature) : nullptr;
  if (id == nullptr) {
    env->ExceptionClear();
    error(failure);
  }
  return id;
}

}  // namespace

// Fills g_java at load and returns true only when every member checked at the end is non-null.
// Each lookup runs even after an earlier one failed, so one pass logs every missing piece.
bool CacheJavaClasses(JNIEnv* env) {
  JavaCache& j = g_java;
  j.dbus = GlobalClass(env, "com/tessar/quarn/DBus", "vesp thread: Can not get class DBus");
  if (j.dbus != nullptr) {
    // onVespEvent is static, so it needs GetStaticMethodID; Method would look for an instance
    // method. It is looked up only when DBus itself was found.
    j.on_vesp_event = env->GetStaticMethodID(j.dbus, "onVespEvent", "(Ljava/lang/Object;)V");
    // Unlike the other lookups, a missing onVespEvent is cleared without a log line, but it still
    // makes the result false.
    if (j.on_vesp_event == nullptr) env->ExceptionClear();
  }
  j.integer = GlobalClass(env, "java/lang/Integer", "vesp thread: Can not get class java/lang/Integer");
  j.integer_init = Method(env, j.integer, "<init>", "(I)V",
                          "vesp_thread: method ID not valid for Integer<init>");
  j.linked_list = GlobalClass(env, "java/util/LinkedList",
                              "vesp thread: Can not get class java/util/LinkedList");
  j.linked_list_init = Method(env, j.linked_list, "<init>", "()V",
                              "vesp thread: method ID not valid for List <init>,()V");
  j.list_add = Method(env, j.linked_list, "add", "(Ljava/lang/Object;)Z",
                      "vesp_thread: method ID not valid for List.add()");
  // Only the method IDs of java/util/List are kept. No global reference is made to the class, and
  // this local one is released when the function returns.
  jni::ScopedLocalRef<jclass> list(env, env->FindClass("java/util/List"));
  if (list.get() == nullptr) {
    env->ExceptionClear();
    error("vesp thread: Can not get class java/util/List");
  }
  // When List was not found, list.get() is null, and Method logs one more message for each of
  // these two lookups.
  j.list_size = Method(env, list.get(), "size", "()I",
                       "vesp_thread: method ID not valid for List.size()");
  j.list_get = Method(env, list.get(), "get", "(I)Ljava/lang/Object;",
                      "vesp_thread: method ID not valid for List.get()");
  j.number = GlobalClass(env, "java/lang/Number", "vesp thread: Can not get class java/lang/Number");
  j.number_int_value = Method(env, j.number, "intValue", "()I",
                              "vesp_thread: method ID not valid for Number.invValue()");
  j.string = GlobalClass(env, "java/lang/String", "vesp thread: Can not get class java/lang/String");
  j.provider = GlobalClass(env, "com/norvik/ebook/pl/service/VespPropertyProvider",
                           "vesp thread: Can not get class (PropertyProvider)");
  // j.integer, j.linked_list and j.number are covered through their method IDs, because Method
  // returns null for a null class.
  return j.dbus && j.on_vesp_event && j.integer_init && j.linked_list_init && j.list_add &&
         j.list_size && j.list_get && j.number_int_value && j.string && j.provider;
}

}  // namespace tessar::eventbus

using namespace tessar::eventbus;

// The VM calls this on the loading Java thread. Returning 0, which is not a JNI version, makes the
// VM refuse the library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  // Stored first so that CallbackEnv can attach service threads later. It stays set even when the
  // load then fails.
  gJavaVM = vm;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    error("Loading native library: Cannot attach Java to thread");
    return 0;
  }
  // A separate local reference is used for RegisterNatives, and it also checks that DBus is
  // reachable before any caching starts.
  tessar::jni::ScopedLocalRef<jclass> dbus(env, env->FindClass("com/tessar/quarn/DBus"));
  if (dbus.get() == nullptr) {
    env->ExceptionClear();
    error("Loading native library: Cannot find DBus class");
    return 0;
  }
  // Everything the callbacks will use is found now, on a Java thread with the framework's class
  // loader; a library that could not deliver events is refused rather than loaded half-working.
  if (!CacheJavaClasses(env)) return 0;
  // Each entry binds a Java method name and JNI signature to a native. The two setProperty entries
  // are overloads that only their signatures tell apart: a String or an int as the last argument.
  static const JNINativeMethod gNativeDefDBus[] = {
      NativeMethod("open", "()V", reinterpret_cast<void*>(&dbusOpen)),
      NativeMethod("close", "()V", reinterpret_cast<void*>(&dbusClose)),
      NativeMethod("subscribeTo", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&dbusSubscribe)),
      NativeMethod("unsubscribeFrom", "(Ljava/lang/String;)V",
                   reinterpret_cast<void*>(&dbusUnsubscribe)),
      NativeMethod("sendEvent", "(Ljava/lang/String;Ljava/util/List;)V",
                   reinterpret_cast<void*>(&dbusSend)),
      NativeMethod("getStringProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                   reinterpret_cast<void*>(&dbusGetStringProp)),
      NativeMethod("getIntProperty", "(Ljava/lang/String;Ljava/lang/String;)I",
                   reinterpret_cast<void*>(&dbusGetIntProp)),
      NativeMethod("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   reinterpret_cast<void*>(&dbusSetStringProp)),
      NativeMethod("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V",
                   reinterpret_cast<void*>(&dbusSetIntProp)),
      NativeMethod("registerProperty",
                   "(Ljava/lang/String;Lcom/norvik/ebook/pl/service/VespPropertyProvider;II)V",
                   reinterpret_cast<void*>(&dbusRegister)),
  };
  // The count comes from the array size, ten entries here. Registration fails if any name and
  // signature pair does not match a native method of DBus.
  if (env->RegisterNatives(dbus.get(), gNativeDefDBus,
                           sizeof gNativeDefDBus / sizeof gNativeDefDBus[0]) != 0) {
    env->ExceptionClear();
    error("Loading native library: Cannot register native functions");
    return 0;
  }
  // Returning the version the library was written against completes the load.
  return JNI_VERSION_1_4;
}
