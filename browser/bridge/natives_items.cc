// Natives of com/tessar/browser/NF3_BROWSER for the regions of the screen, the page numbers and
// the active items.
#include <jni.h>

#include <vector>

#include "browser/bridge/active_items.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/regions.h"
#include "common/jni/scoped_local_ref.h"

namespace {

using tessar::jni::ScopedLocalRef;

// The class that owns the newRect and newActiveItem factories, looked up on every call.
constexpr char kBrowserClass[] = "com/tessar/browser/NF3_BROWSER";
// The element class of the arrays of items, at every level of nesting.
constexpr char kItemClass[] = "com/tessar/browser/NF3_ACTIVEITEM";
// The same arguments as the NF3_ACTIVEITEM constructor used by currentFocus, but for the factory
// newActiveItem, which returns the item; the trailing array holds its children.
constexpr char kNewItemSignature[] =
    "(IIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;IIIIIIIII"
    "[Lcom/tessar/browser/NF3_ACTIVEITEM;)Lcom/tessar/browser/NF3_ACTIVEITEM;";

// An instance method of the browser class; null (exception cleared) when it is missing.
jmethodID BrowserMethod(JNIEnv* env, const char* name, const char* signature) {
  ScopedLocalRef<jclass> browser_class(env, env->FindClass(kBrowserClass));
  if (nfbridge::ClearException(env) || browser_class.get() == nullptr) return nullptr;
  jmethodID method = env->GetMethodID(browser_class.get(), name, signature);
  return nfbridge::ClearException(env) ? nullptr : method;
}

// The text of a kit string as a Java string; the empty string for none. Null when Java could not
// make it.
jstring TextOrEmpty(JNIEnv* env, TString* text) {
  if (text == nullptr) return nfbridge::TextToJava(env, "");
  return nfbridge::KitStringToJava(env, String_Copy(text));
}
// A missing URL becomes "", so Java always gets a string for it.
jstring UrlOrEmpty(JNIEnv* env, TFixedString* url) {
  return nfbridge::TextToJava(env, url != nullptr ? TFixedString_Chars(url) : "");
}

// What MakeItems and MakeItem share while they recurse: the environment, the browser object, the
// factory and the item class. Its local references hold only for the native call that made it.
struct ItemFactory {
  JNIEnv* env;
  jobject browser;
  jmethodID newItem;
  jclass itemClass;
};

// Declared ahead because MakeItems and MakeItem call each other.
jobject MakeItem(const ItemFactory& f, NF_ActiveItem* item);

// An array of the records of the list; null when Java could not make one of them.
jobjectArray MakeItems(const ItemFactory& f, TSpecList* list) {
  JNIEnv* env = f.env;
  // The array is sized by TSpecList_Count, then filled by walking the nodes; if there were fewer
  // nodes than the count, the last elements would stay null.
  ScopedLocalRef<jobjectArray> array(
      env, env->NewObjectArray(TSpecList_Count(list), f.itemClass, nullptr));
  if (nfbridge::ClearException(env) || array.get() == nullptr) return nullptr;
  jsize i = 0;
  // Each node's spec is taken as an NF_ActiveItem record.
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    ScopedLocalRef<jobject> item(env,
                                 MakeItem(f, static_cast<NF_ActiveItem*>(TBag_Spec(node))));
    // A single item that fails fails the whole array; the scoped references free what was made.
    if (item.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(array.get(), i++, item.get());
    if (nfbridge::ClearException(env)) return nullptr;
  }
  return array.release();
}

jobject MakeItem(const ItemFactory& f, NF_ActiveItem* item) {
  JNIEnv* env = f.env;
  ScopedLocalRef<jobjectArray> children(env, nullptr);
  // Children are built first, depth first; an item without children passes a null array. A failure
  // anywhere below returns null all the way up: when the second child's text cannot be made, that
  // child, its array, its parent and getActiveItems all give null.
  if (TSpecList_Count(&item->children) > 0) {
    children.reset(MakeItems(f, &item->children));
    if (children.get() == nullptr) return nullptr;
  }
  ScopedLocalRef<jstring> text(env, TextOrEmpty(env, item->text));
  if (text.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> value(env, TextOrEmpty(env, item->value));
  if (value.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> url(env, UrlOrEmpty(env, item->url));
  if (url.get() == nullptr) return nullptr;
  // Built by the browser's newActiveItem factory rather than a constructor.
  jobject made = env->CallObjectMethod(
      f.browser, f.newItem, item->element, item->spare, item->type, text.get(), value.get(),
      url.get(), item->x, item->y, item->width, item->height, item->region, item->regionX,
      item->regionY, item->regionWidth, item->regionHeight, children.get());
  if (nfbridge::ClearException(env)) return nullptr;
  return made;
}

}  // namespace

extern "C" {

JNIEXPORT jintArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getPage(JNIEnv* env, jobject) {
  // Both numbers start at 0 and stay 0 for any that NF_GetPage leaves unwritten.
  jint page[2] = {0, 0};
  NF_GetPage(&page[0], &page[1]);
  jintArray array = env->NewIntArray(2);
  if (nfbridge::ClearException(env) || array == nullptr) return nullptr;
  // The array goes to Java in the order NF_GetPage fills it: first value, then second.
  env->SetIntArrayRegion(array, 0, 2, page);
  if (nfbridge::ClearException(env)) return nullptr;
  return array;
}

JNIEXPORT jobjectArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getRegions(JNIEnv* env,
                                                                              jobject browser) {
  // newRect builds each java.awt.Rectangle; java/awt/Rectangle is also the element class of the
  // result.
  jmethodID new_rect = BrowserMethod(env, "newRect", "(IIII)Ljava/awt/Rectangle;");
  if (new_rect == nullptr) return nullptr;
  ScopedLocalRef<jclass> rect_class(env, env->FindClass("java/awt/Rectangle"));
  if (nfbridge::ClearException(env) || rect_class.get() == nullptr) return nullptr;
  TSpecList* regions = NF_GetRegions();
  ScopedLocalRef<jobjectArray> array(
      env, env->NewObjectArray(TSpecList_Count(regions), rect_class.get(), nullptr));
  if (nfbridge::ClearException(env) || array.get() == nullptr) return nullptr;
  jsize i = 0;
  for (TListNode* node = TSpecList_Head(regions); node != nullptr;
       node = TSpecList_Next(regions, node)) {
    TRect r;
    // Copies the node's rectangle into `r`.
    TBag_GetSpec(node, &r);
    ScopedLocalRef<jobject> rect(env, env->CallObjectMethod(browser, new_rect, r.x, r.y, r.width,
                                                            r.height));
    if (nfbridge::ClearException(env) || rect.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(array.get(), i++, rect.get());
    if (nfbridge::ClearException(env)) return nullptr;
  }
  return array.release();
}

JNIEXPORT jobjectArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getActiveItems(
    JNIEnv* env, jobject browser, jint region) {
  jmethodID new_item = BrowserMethod(env, "newActiveItem", kNewItemSignature);
  if (new_item == nullptr) return nullptr;
  ScopedLocalRef<jclass> item_class(env, env->FindClass(kItemClass));
  if (nfbridge::ClearException(env) || item_class.get() == nullptr) return nullptr;
  TSpecList* items = NF_GetActiveItems(region);
  // No items gives null rather than an empty array, so Java sees null both when there are none and
  // when building failed.
  if (TSpecList_Count(items) == 0) return nullptr;
  return MakeItems(ItemFactory{env, browser, new_item, item_class.get()}, items);
}

// Null arrays, and null strings in the text array, count as none.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_activateItem(JNIEnv* env, jobject,
                                                                        jint element,
                                                                        jintArray selected,
                                                                        jobjectArray texts) {
  // A failed copy from the Java array clears `handles`, so the kit is then told of no selection.
  std::vector<int32_t> handles;
  if (selected != nullptr) {
    handles.resize(static_cast<size_t>(env->GetArrayLength(selected)));
    // jint is 32 bits, the same as int32_t, so the vector's buffer takes the copy directly.
    env->GetIntArrayRegion(selected, 0, static_cast<jsize>(handles.size()),
                           reinterpret_cast<jint*>(handles.data()));
    if (nfbridge::ClearException(env)) handles.clear();
  }
  std::vector<TString*> strings;
  const jsize count = texts != nullptr ? env->GetArrayLength(texts) : 0;
  for (jsize i = 0; i < count; ++i) {
    ScopedLocalRef<jstring> text(env,
                                 static_cast<jstring>(env->GetObjectArrayElement(texts, i)));
    // A failed read stops the loop; the texts gathered so far are still passed on.
    if (nfbridge::ClearException(env)) break;
    TString* copy = nullptr;
    if (text.get() != nullptr) {
      nfbridge::Utf8Arg utf8(env, text.get());
      // Its length is passed with the text; a text whose UTF-8 cannot be had stays null in its
      // slot.
      if (utf8.ok()) copy = String_NewCSLength(utf8.or_empty(), utf8.length());
    }
    // Each element read takes exactly one slot, null or not, so slot i matches texts[i].
    strings.push_back(copy);
  }
  // The kit's own result is dropped: the native always returns 0.
  NF_ActivateItem(element, handles.data(), static_cast<int32_t>(handles.size()), strings.data(),
                  static_cast<int32_t>(strings.size()));
  // Every copy made above is deleted once the kit has returned.
  for (TString* s : strings) String_Delete(s);
  return 0;
}

}  // extern "C"
