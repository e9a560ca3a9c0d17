// Natives of com/tessar/browser/NF3_BROWSER: start, end, the pump and the events.
#include <jni.h>

#include <vector>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/startup.h"
#include "common/jni/scoped_local_ref.h"

using tessar::jni::ScopedLocalRef;

namespace {

// The browser class whose newEvent factory builds each Java event; it is looked up again on every
// call.
constexpr char kBrowserClass[] = "com/tessar/browser/NF3_BROWSER";
constexpr char kEventClass[] = "com/tessar/browser/NF3_EVENT";

// The Java events for every queued event, made before any event is taken, so that nothing is
// lost when Java cannot make one: the events then stay queued for the next call.
jobjectArray MakeEvents(JNIEnv* env, jobject browser) {
  // Only a copy of the queue is read here: nothing is taken from it until getEvents has the
  // complete array, so any failure below leaves every event queued.
  const std::vector<nfbridge::QueuedEvent> events = nfbridge::CopyQueuedEvents();
  if (events.empty()) return nullptr;
  ScopedLocalRef<jclass> browser_class(env, env->FindClass(kBrowserClass));
  if (nfbridge::ClearException(env) || browser_class.get() == nullptr) return nullptr;
  jmethodID new_event = env->GetMethodID(browser_class.get(), "newEvent",
                                         "(IIILjava/lang/String;)Lcom/tessar/browser/NF3_EVENT;");
  if (nfbridge::ClearException(env) || new_event == nullptr) return nullptr;
  ScopedLocalRef<jclass> event_class(env, env->FindClass(kEventClass));
  if (nfbridge::ClearException(env) || event_class.get() == nullptr) return nullptr;
  ScopedLocalRef<jobjectArray> array(
      env, env->NewObjectArray(static_cast<jsize>(events.size()), event_class.get(), nullptr));
  if (nfbridge::ClearException(env) || array.get() == nullptr) return nullptr;

  // Element i is made from queued event i, so the array keeps the queue's order, which getEvents
  // relies on when it takes the same number of events.
  for (size_t i = 0; i < events.size(); ++i) {
    const nfbridge::QueuedEvent& event = events[i];
    ScopedLocalRef<jstring> text(env, nullptr);
    // An event without text passes a null String to newEvent.
    if (event.text) {
      text.reset(nfbridge::TextToJava(env, event.text->c_str()));
      if (text.get() == nullptr) return nullptr;
    }
    ScopedLocalRef<jobject> object(
        env, env->CallObjectMethod(browser, new_event, event.type, event.a, event.b, text.get()));
    // A failure returns null; the scoped references free the array and the objects made so far.
    if (nfbridge::ClearException(env) || object.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(array.get(), static_cast<jsize>(i), object.get());
    if (nfbridge::ClearException(env)) return nullptr;
  }
  return array.release();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_initialize(JNIEnv* env, jobject) {
  // The VM is stored before NF_Initialize runs and cleared again when the start fails, so a failed
  // start leaves no VM behind.
  if (NF_getApp() != nullptr) return JNI_FALSE;  // a running browser is not started twice
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK) return JNI_FALSE;
  gNFBridge.javaVM = vm;
  if (NF_Initialize() == NF_INIT_OK) return JNI_TRUE;
  gNFBridge.javaVM = nullptr;
  return JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_finalize_1(JNIEnv*, jobject) {
  const int32_t result = NF_Finalize();
  // The VM is cleared whatever NF_Finalize returned.
  gNFBridge.javaVM = nullptr;
  return result;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_restart(JNIEnv*, jobject) {}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_progress(JNIEnv*, jobject) {
  // With no browser, or once NF_Quit reports nonzero, the pump is not run and 0 is returned.
  if (NF_getApp() == nullptr || NF_Quit() != 0) return 0;
  return NF_WaveMessagePump(0);
}

JNIEXPORT jobjectArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getEvents(JNIEnv* env,
                                                                              jobject self) {
  jobjectArray events = MakeEvents(env, self);
  // Null covers both an empty queue and a failure; in either case no event is taken.
  if (events == nullptr) return nullptr;
  // Every Java event exists: now the queued ones are taken.
  const jsize count = env->GetArrayLength(events);
  for (jsize i = 0; i < count; ++i) {
    int32_t type, a, b;
    TString* text = nullptr;
    // Takes as many events as the array holds, oldest first, stopping early if the queue runs
    // short; each taken text is deleted, since Java already has its own string.
    if (!NF_GetEvent(&type, &a, &b, &text)) break;
    String_Delete(text);
  }
  return events;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getVersion(JNIEnv* env, jobject) {
  return nfbridge::TextToJava(env, NF_GetVersion());
}

}  // extern "C"
