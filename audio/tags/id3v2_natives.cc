// The ID3v2 natives of Taglib: frame identifiers, rendered frames of one identifier and attached
// pictures of an MP3 file. The file is only read; a missing tag is reported, never created.
#include <jni.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>

#include <optional>
#include <string>
#include <string_view>

#include "audio/tags/id3v2_reader.h"
#include "audio/tags/java_values.h"
#include "audio/tags/taglib_exception.h"
#include "common/jni/exceptions.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace {

using tessar::jni::ScopedLocalRef;
using TagLib::ID3v2::FrameList;

constexpr char kFrameClass[] = "com/tessar/sound/taglib/ID3v2Frame";
constexpr char kFrameConstructor[] = "([B)V";
constexpr char kPictureClass[] = "com/tessar/sound/taglib/ID3v2APICFrame";
constexpr char kPictureConstructor[] = "([BLjava/lang/String;Ljava/lang/String;I)V";
constexpr char kPictureFrameId[] = "APIC";

// The file name as UTF-8; nullopt with TaglibException("Filename is null") or the VM's own
// exception pending.
std::optional<std::string> PathFromJava(JNIEnv* env, jstring file_name) {
  if (file_name == nullptr) {
    throw_TaglibException(env, kFilenameIsNull);
    return std::nullopt;
  }
  return tessar::jni::Utf8FromJava(env, file_name);
}

// Hands the file's ID3v2 tag to `read`, whose result is returned. A file without one, or one that
// cannot be opened, is reported as having no tag.
template <typename Read>
jobjectArray WithId3v2Tag(JNIEnv* env, const std::string& path, Read read) {
  const tessar::tags::Id3v2Reader reader(path);
  if (reader.tag() == nullptr) {
    throw_TaglibException(env, kNoId3v2TagFound);
    return nullptr;
  }
  return read(*reader.tag());
}

const FrameList kNoFrames;

// The frames stored under `id`; an empty list when there are none. Looked up with find(): the
// map's operator[] would insert the identifier.
const FrameList& FramesOf(const TagLib::ID3v2::Tag& tag, const TagLib::ByteVector& id) {
  const TagLib::ID3v2::FrameListMap& map = tag.frameListMap();
  const auto it = map.find(id);
  return it == map.end() ? kNoFrames : it->second;
}

// An array of `class_name` with one element per frame, in tag order. `make` returns the element's
// local reference, or null: with an exception pending the whole result is null, without one the
// element stays null.
template <typename Make>
jobjectArray ObjectsOfFrames(JNIEnv* env, const char* class_name, const char* constructor_signature,
                             const FrameList& frames, Make make) {
  ScopedLocalRef<jclass> cls(env, FindClassOrThrow(env, class_name));
  if (cls.get() == nullptr) return nullptr;
  jmethodID constructor = env->GetMethodID(cls.get(), "<init>", constructor_signature);
  if (constructor == nullptr) return nullptr;
  if (!tessar::tags::FitsJavaArray(env, frames.size())) return nullptr;
  ScopedLocalRef<jobjectArray> array(
      env, env->NewObjectArray(static_cast<jsize>(frames.size()), cls.get(), nullptr));
  if (array.get() == nullptr) return nullptr;
  jsize index = 0;
  for (const TagLib::ID3v2::Frame* frame : frames) {
    ScopedLocalRef<jobject> element(env, make(env, cls.get(), constructor, *frame));
    if (env->ExceptionCheck()) return nullptr;
    if (element.get() != nullptr) {
      env->SetObjectArrayElement(array.get(), index, element.get());
      if (env->ExceptionCheck()) return nullptr;
    }
    ++index;
  }
  return array.release();
}

jobject NewFrame(JNIEnv* env, jclass cls, jmethodID constructor,
                 const TagLib::ID3v2::Frame& frame) {
  ScopedLocalRef<jbyteArray> bytes(env, tessar::tags::NewByteArray(env, frame.render()));
  if (bytes.get() == nullptr) return nullptr;
  return env->NewObject(cls, constructor, bytes.get());
}

// A frame under "APIC" that TagLib could not read as a picture (compressed or encrypted, say)
// leaves its element null.
jobject NewPicture(JNIEnv* env, jclass cls, jmethodID constructor,
                   const TagLib::ID3v2::Frame& frame) {
  const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(&frame);
  if (picture == nullptr) return nullptr;
  ScopedLocalRef<jbyteArray> data(env, tessar::tags::NewByteArray(env, picture->picture()));
  if (data.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> description(
      env, tessar::tags::NewStringFromTaglib(env, picture->description()));
  if (description.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> mime_type(env,
                                    tessar::tags::NewStringFromTaglib(env, picture->mimeType()));
  if (mime_type.get() == nullptr) return nullptr;
  return env->NewObject(cls, constructor, data.get(), description.get(), mime_type.get(),
                        static_cast<jint>(picture->type()));
}

// The identifiers that have frames. The map can also hold empty lists: TagLib adds TDRC and TDAT
// to every ID3v2.3 tag as it reads it, to merge the year and the date.
jobjectArray FrameIds(JNIEnv* env, const TagLib::ID3v2::Tag& tag) {
  const TagLib::ID3v2::FrameListMap& map = tag.frameListMap();
  size_t count = 0;
  for (const auto& [id, frames] : map) count += frames.isEmpty() ? 0 : 1;
  ScopedLocalRef<jclass> string_class(env, tessar::jni::FindClass(env, "java/lang/String"));
  if (string_class.get() == nullptr) return nullptr;
  ScopedLocalRef<jstring> empty(env, tessar::jni::NewJavaString(env, std::u16string_view(u"")));
  if (empty.get() == nullptr) return nullptr;
  if (!tessar::tags::FitsJavaArray(env, count)) return nullptr;
  ScopedLocalRef<jobjectArray> ids(
      env, env->NewObjectArray(static_cast<jsize>(count), string_class.get(), empty.get()));
  if (ids.get() == nullptr) return nullptr;
  jsize index = 0;
  for (const auto& [id, frames] : map) {
    if (frames.isEmpty()) continue;
    ScopedLocalRef<jstring> text(env, tessar::tags::NewStringFromLatin1(env, id));
    if (text.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(ids.get(), index++, text.get());
    if (env->ExceptionCheck()) return nullptr;
  }
  return ids.release();
}

}  // namespace

extern "C" JNIEXPORT jobjectArray JNICALL
Java_com_tessar_sound_taglib_Taglib_id3v2GetFrameListMapKeys(JNIEnv* env, jclass,
                                                            jstring file_name) {
  const std::optional<std::string> path = PathFromJava(env, file_name);
  if (!path) return nullptr;
  return WithId3v2Tag(env, *path,
                      [env](const TagLib::ID3v2::Tag& tag) { return FrameIds(env, tag); });
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_com_tessar_sound_taglib_Taglib_id3v2GetFrameList(
    JNIEnv* env, jclass, jstring key, jstring file_name) {
  if (key == nullptr) {
    throw_TaglibException(env, kKeyIsNull);
    return nullptr;
  }
  const std::optional<std::string> key_text = tessar::jni::Utf8FromJava(env, key);
  if (!key_text) return nullptr;
  const std::optional<std::string> path = PathFromJava(env, file_name);
  if (!path) return nullptr;
  // A key with characters past Latin-1 matches no identifier: it gets the empty list.
  const std::optional<TagLib::ByteVector> id = tessar::tags::Latin1FromUtf8(*key_text);
  return WithId3v2Tag(env, *path, [env, &id](const TagLib::ID3v2::Tag& tag) {
    return ObjectsOfFrames(env, kFrameClass, kFrameConstructor,
                           id ? FramesOf(tag, *id) : kNoFrames, NewFrame);
  });
}

extern "C" JNIEXPORT jobjectArray JNICALL
Java_com_tessar_sound_taglib_Taglib_id3v2GetAPICFrameList(JNIEnv* env, jclass, jstring file_name) {
  const std::optional<std::string> path = PathFromJava(env, file_name);
  if (!path) return nullptr;
  return WithId3v2Tag(env, *path, [env](const TagLib::ID3v2::Tag& tag) {
    return ObjectsOfFrames(env, kPictureClass, kPictureConstructor,
                           FramesOf(tag, TagLib::ByteVector(kPictureFrameId)), NewPicture);
  });
}
