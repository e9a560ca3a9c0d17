// Natives of com/tessar/browser/NF3_BROWSER for focus, dialogs and downloads (the key natives are
// in natives_keys.cc).
#include <jni.h>

#include "browser/bridge/downloads.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/key_input.h"
#include "browser/bridge/kit_requests.h"
#include "common/jni/scoped_local_ref.h"

namespace {

using tessar::jni::ScopedLocalRef;

// Frees the focus record when the native returns.
struct FocusRecord {
  // Owns the record for the whole native, so every early return below still deletes it.
  NF_ActiveItem* item;
  ~FocusRecord() { NF_ActiveItem_Delete(item); }
};

// A Java string of the record's text; "" for none. Null when Java could not make it.
jstring JavaText(JNIEnv* env, const TString* text) {
  // KitStringToJava gets a copy made by String_Copy, so the record's own string stays with the
  // record that FocusRecord deletes.
  return text != nullptr ? nfbridge::KitStringToJava(env, String_Copy(text))
                         : nfbridge::TextToJava(env, "");
}

}  // namespace

extern "C" {

// The focused item, in screen coordinates when `mode` is 1, else in the page's; null without one.
JNIEXPORT jobject JNICALL Java_com_tessar_browser_NF3_1BROWSER_currentFocus(JNIEnv* env, jobject,
                                                                           jint window, jint mode) {
  // Any mode other than 1 is passed as 0, page coordinates.
  FocusRecord focus{NF_GetCurrentFocus(window, mode == 1 ? 1 : 0)};
  NF_ActiveItem* item = focus.item;
  if (item == nullptr) return nullptr;
  // The class and constructor are looked up on every call; a failed lookup clears its exception
  // and returns null.
  ScopedLocalRef<jclass> item_class(env, env->FindClass("com/tessar/browser/NF3_ACTIVEITEM"));
  if (nfbridge::ClearException(env) || item_class.get() == nullptr) return nullptr;
  jmethodID init = env->GetMethodID(
      item_class.get(), "<init>",
      "(IIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;IIIIIIIII"
      "[Lcom/tessar/browser/NF3_ACTIVEITEM;)V");
  if (nfbridge::ClearException(env) || init == nullptr) return nullptr;
  // Each string is made before the object; any that Java cannot make stops the native with null.
  ScopedLocalRef<jstring> text(env, JavaText(env, item->text));
  if (text.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> value(env, JavaText(env, item->value));
  if (value.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> url(
      env, nfbridge::TextToJava(env, item->url != nullptr ? TFixedString_Chars(item->url) : ""));
  if (url.get() == nullptr) return nullptr;
  // The last argument, the children array, is always null here: the focused item reaches Java
  // without children, unlike the items of getActiveItems.
  jobject made = env->NewObject(item_class.get(), init, item->element, item->spare, item->type,
                                text.get(), value.get(), url.get(), item->x, item->y,
                                item->width, item->height, item->region, item->regionX,
                                item->regionY, item->regionWidth, item->regionHeight, nullptr);
  // The new object is returned as a local reference; a constructor that threw gives null instead.
  if (nfbridge::ClearException(env)) return nullptr;
  return made;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_setDrawFocus(JNIEnv*, jobject,
                                                                            jboolean on) {
  // Any nonzero result of the kit becomes JNI_TRUE.
  return NF_SetDrawFocus(on ? 1 : 0) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_autoFocusEdge(JNIEnv*, jobject,
                                                                             jint edge) {
  // Any nonzero result of the kit becomes JNI_TRUE.
  return NF_AutoFocusEdge(edge) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgMessage(JNIEnv*, jobject) {
  return NF_RespondDlgMessage();
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgConfirm(JNIEnv*, jobject,
                                                                             jint result) {
  return NF_RespondDlgConfirm(result);
}

// A prompt text the VM cannot give leaves the prompt pending: Java may answer again.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgPrompt(JNIEnv* env, jobject,
                                                                            jstring text,
                                                                            jint result) {
  // When the VM cannot give the text, -1 is returned and the kit is not called.
  nfbridge::Utf8Arg answer(env, text);
  if (!answer.ok()) return -1;
  return NF_RespondDlgPrompt(answer.get(), result);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgHTTPAuth(JNIEnv* env,
                                                                              jobject,
                                                                              jstring user,
                                                                              jstring password,
                                                                              jboolean ok) {
  // The user name is read first; if either text cannot be had, -1 is returned and the dialog stays
  // unanswered.
  nfbridge::Utf8Arg user_text(env, user);
  if (!user_text.ok()) return -1;
  nfbridge::Utf8Arg password_text(env, password);
  if (!password_text.ok()) return -1;
  // Any true `ok` is passed as 1.
  return NF_RespondDlgHTTPAuth(user_text.get(), password_text.get(), ok ? 1 : 0);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgServerCertConfirm(JNIEnv*,
                                                                                       jobject,
                                                                                       jint accept) {
  return NF_RespondDlgServerCertConfirm(accept);
}

// A null name declines the offer, as an empty one does.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFile(JNIEnv* env, jobject,
                                                                    jstring name) {
  nfbridge::Utf8Arg text(env, name);
  // A name the VM cannot give, or one with U+0000 (it would name another file), declines too.
  if (!text.ok() || !text.usable_as_path()) return NF_SaveFile("");
  // or_empty gives "" for a null name, so a null name reaches the kit as the same refusal.
  return NF_SaveFile(text.or_empty());
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFileProgress(JNIEnv*, jobject,
                                                                            jint id) {
  // Passes the kit's result through unchanged.
  return NF_SaveFileProgress(id);
}

}  // extern "C"
