// Taglib.getContentInformation: the basic tag and audio properties of any file TagLib knows.
#include <jni.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <optional>
#include <string>
#include <utility>

#include "audio/tags/java_values.h"
#include "audio/tags/taglib_exception.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace {

using tessar::jni::ScopedLocalRef;

// Slash-separated, as FindClass expects.
constexpr char kContentInformationClass[] = "com/tessar/sound/taglib/ContentInformation";
// Five strings (title, artist, album, comment, genre), then six ints (year, track, length,
// bitrate, sample rate, channels). The NewObject arguments below must follow this order, since
// varargs carry no types.
constexpr char kConstructor[] =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "IIIIII)V";
// Given for any number the file does not provide; the texts get null instead.
constexpr jint kUnknown = -1;

struct Texts {
  explicit Texts(JNIEnv* env)
      : title(env, nullptr), artist(env, nullptr), album(env, nullptr), comment(env, nullptr),
        genre(env, nullptr) {}
  // All five start null, so an untagged file passes null for every text.
  ScopedLocalRef<jstring> title, artist, album, comment, genre;
};

// False (with the VM's exception pending) when a text cannot be made.
bool ReadTexts(JNIEnv* env, const TagLib::Tag& tag, Texts* texts) {
  // Each slot is paired with its text so that one loop makes all five strings and stops at the
  // first failure.
  const std::pair<ScopedLocalRef<jstring>*, TagLib::String> fields[] = {
      {&texts->title, tag.title()},     {&texts->artist, tag.artist()},
      {&texts->album, tag.album()},     {&texts->comment, tag.comment()},
      {&texts->genre, tag.genre()},
  };
  for (const auto& [ref, text] : fields) {
    ref->reset(tessar::tags::NewStringFromTaglib(env, text));
    // A null means a Java exception is pending, so no further JNI calls are made.
    if (ref->get() == nullptr) return false;
  }
  return true;
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL Java_com_tessar_sound_taglib_Taglib_getContentInformation(
    JNIEnv* env, jclass, jstring file_name) {
  if (file_name == nullptr) {
    throw_TaglibException(env, kFilenameIsNull);
    return nullptr;
  }
  const std::optional<std::string> path = tessar::jni::Utf8FromJava(env, file_name);
  if (!path) return nullptr;
  // A U+0000 would end the name early, and another file would be read: such a path names none.
  if (path->find('\0') != std::string::npos) {
    throw_TaglibException(env, kCouldNotOpenFile);
    return nullptr;
  }

  // true asks TagLib to read the audio properties; Average selects its middle accuracy.
  const TagLib::FileRef file(path->c_str(), true, TagLib::AudioProperties::Average);
  if (file.isNull()) {
    throw_TaglibException(env, kCouldNotOpenFile);
    return nullptr;
  }

  // TagLib hands out an empty tag for files that have none; both count as untagged.
  Texts texts(env);
  jint year = kUnknown;
  jint track = kUnknown;
  const TagLib::Tag* tag = file.tag();
  if (tag != nullptr && !tag->isEmpty()) {
    if (!ReadTexts(env, *tag, &texts)) return nullptr;
    // TagLib reports a missing year or track as 0, so a tagged file without them gives 0 here, not
    // -1.
    year = static_cast<jint>(tag->year());
    track = static_cast<jint>(tag->track());
  }

  jint length = kUnknown, bitrate = kUnknown, sample_rate = kUnknown, channels = kUnknown;
  // Null when TagLib has no properties for the file; all four values then stay -1. bitrate() is in
  // kb/s, so a 128 kb/s MP3 gives 128.
  if (const TagLib::AudioProperties* audio = file.audioProperties()) {
    length = audio->lengthInSeconds();
    bitrate = audio->bitrate();
    sample_rate = audio->sampleRate();
    channels = audio->channels();
  }

  // A missing class leaves TaglibException pending for the caller.
  ScopedLocalRef<jclass> cls(env, FindClassOrThrow(env, kContentInformationClass));
  if (cls.get() == nullptr) return nullptr;
  jmethodID constructor = env->GetMethodID(cls.get(), "<init>", kConstructor);
  if (constructor == nullptr) return nullptr;
  // On a constructor failure NewObject returns null with the Java exception pending.
  return env->NewObject(cls.get(), constructor, texts.title.get(), texts.artist.get(),
                        texts.album.get(), texts.comment.get(), texts.genre.get(), year, track,
                        length, bitrate, sample_rate, channels);
}
