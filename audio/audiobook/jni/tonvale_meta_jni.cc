// libjnitonvale: TonvaleMeta.getContentInformation(String path), the content information of an
// audiobook as one ContentInformation object.
#include <jni.h>

#include <string>

#include "audio/audiobook/entry/content_information.h"
#include "audio/audiobook/entry/position_file_name.h"
#include "audio/audiobook/result_codes.h"
#include "common/jni/exceptions.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace {

constexpr char kExceptionClass[] = "com/tessar/sound/tonvale/TonvaleMetaException";
constexpr char kResultClass[] = "com/tessar/sound/tonvale/ContentInformation";
constexpr char kConstructor[] =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;[III[BIIZ)V";
// Nine strings, two arrays, the class and the object, with room to spare.
constexpr jint kLocalFrame = 24;

// Names the path as Java gave it: whole, and with any U+0000 in it.
void ThrowCannotOpen(JNIEnv* env, const std::string& path, int32_t code) {
  tessar::jni::ThrowNew(env, kExceptionClass,
                        "cannot open file \"" + path + "\" for metadata query (err=" +
                            std::to_string(code) + ")");
}

// The Java object for `data`, or null with an exception pending. Runs inside a local frame.
jobject NewContentInformation(JNIEnv* env, const ContentInformationData& data) {
  jstring texts[9] = {};
  for (size_t i = 0; i < data.texts.size(); ++i) {
    if (!data.texts[i]) continue;
    texts[i] = tessar::jni::NewJavaString(env, *data.texts[i]);
    if (texts[i] == nullptr) return nullptr;
  }
  jintArray chapters = nullptr;
  if (data.chapterStartSeconds) {
    const auto& starts = *data.chapterStartSeconds;
    chapters = env->NewIntArray(static_cast<jsize>(starts.size()));
    if (chapters == nullptr) return nullptr;
    env->SetIntArrayRegion(chapters, 0, static_cast<jsize>(starts.size()), starts.data());
  }
  jbyteArray cover = nullptr;
  if (data.cover) {
    cover = env->NewByteArray(static_cast<jsize>(data.cover->size()));
    if (cover == nullptr) return nullptr;
    env->SetByteArrayRegion(cover, 0, static_cast<jsize>(data.cover->size()),
                            reinterpret_cast<const jbyte*>(data.cover->data()));
  }
  jclass cls = tessar::jni::FindClass(env, kResultClass);
  if (cls == nullptr) {
    tessar::jni::ThrowNew(env, kExceptionClass, std::string("cannot find class ") + kResultClass);
    return nullptr;
  }
  jmethodID constructor = env->GetMethodID(cls, "<init>", kConstructor);
  if (constructor == nullptr) return nullptr;
  jobject object = env->NewObject(
      cls, constructor, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
      texts[7], texts[8], chapters, static_cast<jint>(data.chapterCount),
      static_cast<jint>(data.durationSeconds), cover, static_cast<jint>(data.fileType),
      static_cast<jint>(data.playbackPositionMs), static_cast<jboolean>(data.playable));
  return env->ExceptionCheck() ? nullptr : object;
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL
Java_com_tessar_sound_tonvale_TonvaleMeta_getContentInformation(JNIEnv* env, jclass,
                                                                 jstring jpath) {
  if (jpath == nullptr) {
    tessar::jni::ThrowNew(env, kExceptionClass, "filename is null");
    return nullptr;
  }
  std::optional<std::string> path = tessar::jni::Utf8FromJava(env, jpath);
  if (!path) return nullptr;  // the VM's exception stays pending
  // A zero inside the path would make the C library open another, shorter name.
  if (path->find('\0') != std::string::npos) {
    ThrowCannotOpen(env, *path, QZX_ERR_OPEN);
    return nullptr;
  }

  TonvaleInputStream stream;
  MyInitInputStream(&stream, path->c_str());
  PositionFileRef position;
  GetPositionFileName(path->c_str(), &position);
  ContentInformationData data;
  int32_t result = ReadContentInformation(&stream, &position, &data);
  if (result != QZX_OK) {
    ThrowCannotOpen(env, *path, result);
    return nullptr;
  }

  if (env->PushLocalFrame(kLocalFrame) != JNI_OK) return nullptr;
  jobject object = NewContentInformation(env, data);
  return env->PopLocalFrame(object);
}
