// libjnitagreader through a real JVM, on audio files made in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "audio/tags/tests/support/audio_files.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "common/testing/jvm_test.h"
#include "common/testing/temp_dir.h"

namespace {

using tessar::jni::ScopedLocalRef;
using namespace tessar::tags::testing;

// With 100 frames of 417 bytes the stream holds 41,700 bytes, or 333,600 bits. At 128,000 bits a
// second that is 2.6 s, which the integer division below cuts to 2.
constexpr int kFrames = 100;
// TagLib works the length out from the stream's size and bitrate, in whole seconds.
constexpr int kMpegSeconds = kFrames * kMpegFrameBytes * 8 / (kMpegBitrate * 1000);

// Used both as a title and as a file name. It is 6 + 4 = 10 bytes in UTF-8, and 6 + 2 = 8 UTF-16
// units once in Java.
const char kSmile[] = "Smile \xF0\x9F\x98\x80";  // U+1F600 takes two UTF-16 units

// Selects which static native Call() invokes; its integer value (0 to 3) also labels the traces of
// failing cases.
enum class Native { kContentInformation, kFrameIds, kFrameList, kPictures };

// The fields of a Java ContentInformation object. A text is nullopt when its Java field is null;
// the tests expect -1 for an absent year or track.
struct Info {
  std::optional<std::string> title, artist, album, comment, genre;
  int year, track, length, bitrate, sample_rate, channels;
};

// This struct hides the Picture of the included header, brought in by the using-directive, so code
// that means the written picture names it in full.
struct Picture {
  std::string data;
  std::optional<std::string> description, mime_type;
  int type;
};

// A missing file reads as an empty string, so the before/after comparison still holds for a path
// that does not exist.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets every field, which gives the nine frame ids TIT2, TPE1, TALB, COMM, TCON, TDRC, TRCK, APIC
// and TXXX. APIC and TXXX appear twice each, and the second picture's description holds a
// non-ASCII character in UTF-8.
TagContents FullTag() {
  TagContents tag;
  tag.title = "Title";
  tag.artist = "Artist";
  tag.album = "Album";
  tag.comment = "Comment";
  tag.genre = "Genre";
  tag.year = 2009;
  tag.track = 7;
  tag.pictures = {{"\x89PNG front", "front", "image/png", 3},
                  {"\xFF\xD8 back", "back \xC3\xA9", "image/jpeg", 4}};
  tag.user_texts = {{"one", "first"}, {"two", "second"}};
  return tag;
}

class TaglibTest : public tessar::testing::JvmTest {
 protected:
  // The JVM fixture is set up first because everything below uses env_. Each test starts with an
  // untagged stream, a fully tagged one, a 2-second 8 kHz mono WAV and a plain text file.
  void SetUp() override {
    JvmTest::SetUp();
    taglib_ = FindClassOrFail("com/tessar/sound/taglib/Taglib");
    ASSERT_NE(taglib_, nullptr);
    untagged_ = dir_.Write("untagged.mp3", MpegStream(kFrames));
    tagged_ = Tagged("tagged.mp3", FullTag());
    wav_ = dir_.Write("silence.wav", Wav(8000, 1, 2));
    text_ = dir_.Write("notes.txt", "Nothing but text, line after line.\n");
  }

  std::string Tagged(const std::string& name, const TagContents& contents) {
    // Starts from a fresh untagged stream. A failed tag write is recorded as a failure, but the
    // path is still returned so the test goes on.
    const std::string path = dir_.Write(name, MpegStream(kFrames));
    EXPECT_TRUE(WriteId3v2Tag(path, contents)) << path;
    return path;
  }

  // Calls one native; `key` is used by id3v2GetFrameList only. Exceptions stay pending.
  jobject Call(Native native, jstring key, jstring path) {
    // Method ids are looked up on every call; only kFrameList passes `key`. The return after the
    // switch is reached only for a value outside the enum.
    switch (native) {
      case Native::kContentInformation:
        return env_->CallStaticObjectMethod(
            taglib_,
            Method("getContentInformation",
                   "(Ljava/lang/String;)Lcom/tessar/sound/taglib/ContentInformation;"),
            path);
      case Native::kFrameIds:
        return env_->CallStaticObjectMethod(
            taglib_, Method("id3v2GetFrameListMapKeys", "(Ljava/lang/String;)[Ljava/lang/String;"),
            path);
      case Native::kFrameList:
        return env_->CallStaticObjectMethod(
            taglib_,
            Method("id3v2GetFrameList",
                   "(Ljava/lang/String;Ljava/lang/String;)[Lcom/tessar/sound/taglib/ID3v2Frame;"),
            key, path);
      case Native::kPictures:
        return env_->CallStaticObjectMethod(
            taglib_,
            Method("id3v2GetAPICFrameList",
                   "(Ljava/lang/String;)[Lcom/tessar/sound/taglib/ID3v2APICFrame;"),
            path);
    }
    return nullptr;
  }
  // Converts both strings to Java strings. The key defaults to "TIT2" and is ignored by every
  // native except kFrameList.
  jobject Call(Native native, const std::string& path, const std::string& key = "TIT2") {
    return Call(native, JavaString(key), JavaString(path));
  }

  // The message of the TaglibException the last call threw; a failure for anything else.
  std::string TaglibMessage() {
    const std::string thrown = TakeException();
    const std::string prefix = "com.tessar.sound.taglib.TaglibException: ";
    // rfind(prefix, 0) can only match at position 0, so this checks that the description starts
    // with the prefix. For example, "com.tessar.sound.taglib.TaglibException: Could not open file"
    // yields "Could not open file".
    EXPECT_EQ(thrown.rfind(prefix, 0), 0u) << thrown;
    // min() keeps substr from throwing when the description is shorter than the prefix, which can
    // happen after the check above has already failed.
    return thrown.substr(std::min(prefix.size(), thrown.size()));
  }

  Info ReadInfo(jobject info) {
    // The braced values follow Info's field order; the Java field names are camelCase, as in
    // sampleRate.
    return Info{Text(info, "title"), Text(info, "artist"), Text(info, "album"),
                Text(info, "comment"), Text(info, "genre"), Int(info, "year"),
                Int(info, "track"), Int(info, "length"), Int(info, "bitrate"),
                Int(info, "sampleRate"), Int(info, "channels")};
  }
  Info ContentInformation(const std::string& path) {
    ScopedLocalRef<jobject> info(env_, Checked(Call(Native::kContentInformation, path)));
    if (info.get() == nullptr) {
      // A null result yields a value-initialized Info, with no texts and zeros, after recording
      // the failure.
      ADD_FAILURE() << "no content information for " << path;
      return {};
    }
    return ReadInfo(info.get());
  }

  std::vector<std::string> FrameIds(const std::string& path) {
    std::vector<std::string> ids;
    ForEach(Checked(Call(Native::kFrameIds, path)),
            [&](jobject id) { ids.push_back(Utf8(static_cast<jstring>(id)).value_or("<null>")); });
    return ids;
  }
  // Takes a jstring key so tests can pass keys that a std::string overload would not express. Each
  // element's "data" array is one whole rendered frame, header included.
  std::vector<std::string> Frames(const std::string& path, jstring key) {
    std::vector<std::string> frames;
    ForEach(Checked(Call(Native::kFrameList, key, JavaString(path))),
            [&](jobject frame) { frames.push_back(Bytes(frame, "data")); });
    return frames;
  }
  std::vector<Picture> Pictures(const std::string& path) {
    std::vector<Picture> pictures;
    ForEach(Checked(Call(Native::kPictures, path)), [&](jobject p) {
      // Values follow Picture's field order: data, description, mime type, type.
      pictures.push_back(
          {Bytes(p, "picture"), Text(p, "description"), Text(p, "mimeType"), Int(p, "pictureType")});
    });
    return pictures;
  }

  // Keeps an absent Java string (nullopt) apart from an empty one.
  std::optional<std::string> Utf8(jstring s) {
    if (s == nullptr) return std::nullopt;
    return Checked(tessar::jni::Utf8FromJava(env_, s));
  }

  // Returns a local reference that the caller must release; callers wrap it in ScopedLocalRef.
  jstring StringField(jobject object, const char* name) {
    return static_cast<jstring>(
        Checked(env_->GetObjectField(object, Field(object, name, "Ljava/lang/String;"))));
  }

  tessar::testing::TempDir dir_;
  jclass taglib_ = nullptr;
  std::string untagged_, tagged_, wav_, text_;

 private:
  jmethodID Method(const char* name, const char* signature) {
    return Checked(env_->GetStaticMethodID(taglib_, name, signature));
  }
  // The field id is looked up on the object's runtime class, whose local reference is released on
  // return.
  jfieldID Field(jobject object, const char* name, const char* signature) {
    ScopedLocalRef<jclass> cls(env_, env_->GetObjectClass(object));
    return Checked(env_->GetFieldID(cls.get(), name, signature));
  }
  std::optional<std::string> Text(jobject object, const char* name) {
    ScopedLocalRef<jstring> s(env_, StringField(object, name));
    return Utf8(s.get());
  }
  int Int(jobject object, const char* name) {
    return Checked(env_->GetIntField(object, Field(object, name, "I")));
  }
  std::string Bytes(jobject object, const char* name) {
    // The byte array's local reference is released on return. A null array fails the test and
    // reads as empty.
    ScopedLocalRef<jbyteArray> array(
        env_, static_cast<jbyteArray>(Checked(env_->GetObjectField(object, Field(object, name, "[B")))));
    EXPECT_NE(array.get(), nullptr) << name;
    if (array.get() == nullptr) return "";
    // Sized from the Java length, then filled in one copy. ExpectNoException then catches a failed
    // copy.
    std::string bytes(env_->GetArrayLength(array.get()), '\0');
    env_->GetByteArrayRegion(array.get(), 0, static_cast<jsize>(bytes.size()),
                             reinterpret_cast<jbyte*>(bytes.data()));
    ExpectNoException();
    return bytes;
  }
  // Calls `visit` with each element of a Java array (null elements fail the test).
  template <typename Visit>
  void ForEach(jobject array_object, Visit visit) {
    // Takes over the array's local reference. The ASSERTs return from ForEach only, so the caller
    // keeps the elements visited so far.
    ScopedLocalRef<jobjectArray> array(env_, static_cast<jobjectArray>(array_object));
    ASSERT_NE(array.get(), nullptr);
    const jsize n = env_->GetArrayLength(array.get());
    for (jsize i = 0; i < n; ++i) {
      // Each element's reference is released at the end of its turn, so arrays with many elements
      // never pile up local references.
      ScopedLocalRef<jobject> element(env_, Checked(env_->GetObjectArrayElement(array.get(), i)));
      ASSERT_NE(element.get(), nullptr) << "element " << i;
      visit(element.get());
    }
  }
};

TEST_F(TaglibTest, BasicTagAndAudioProperties) {
  const Info info = ContentInformation(tagged_);
  EXPECT_EQ(info.title, "Title");
  EXPECT_EQ(info.artist, "Artist");
  EXPECT_EQ(info.album, "Album");
  EXPECT_EQ(info.comment, "Comment");
  EXPECT_EQ(info.genre, "Genre");
  EXPECT_EQ(info.year, 2009);
  EXPECT_EQ(info.track, 7);
  // Every value checked here comes from FullTag() or from the MPEG constants.
  EXPECT_EQ(info.length, kMpegSeconds);
  EXPECT_EQ(info.bitrate, kMpegBitrate);
  EXPECT_EQ(info.sample_rate, kMpegSampleRate);
  EXPECT_EQ(info.channels, kMpegChannels);
}

// TagLib hands out an empty tag object for files without a tag: it must read as no tag, while the
// audio properties are real.
TEST_F(TaglibTest, FilesWithoutABasicTag) {
  struct Case {
    std::string path;
    int length, bitrate, sample_rate, channels;
  };
  const Case cases[] = {
      {untagged_, kMpegSeconds, kMpegBitrate, kMpegSampleRate, kMpegChannels},
      {wav_, 2, 8000 * 16 / 1000, 8000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Info info = ContentInformation(c.path);
    for (const auto& text : {info.title, info.artist, info.album, info.comment, info.genre}) {
      EXPECT_EQ(text, std::nullopt);
    }
    // An absent year or track comes back as -1, not as 0.
    EXPECT_EQ(info.year, -1);
    EXPECT_EQ(info.track, -1);
    EXPECT_EQ(info.length, c.length);
    EXPECT_EQ(info.bitrate, c.bitrate);
    EXPECT_EQ(info.sample_rate, c.sample_rate);
    EXPECT_EQ(info.channels, c.channels);
  }
}

TEST_F(TaglibTest, CharactersBeyondTheBasicPlaneSurviveInTitlesAndFileNames) {
  TagContents tag;
  tag.title = kSmile;
  // The file name holds the character too, so the path must also cross JNI intact for the file to
  // open.
  const std::string path = Tagged(std::string(kSmile) + ".mp3", tag);
  ScopedLocalRef<jobject> info(env_, Checked(Call(Native::kContentInformation, path)));
  ASSERT_NE(info.get(), nullptr);
  ScopedLocalRef<jstring> title(env_, StringField(info.get(), "title"));
  ASSERT_NE(title.get(), nullptr);
  EXPECT_EQ(env_->GetStringLength(title.get()), 8);  // "Smile " and one surrogate pair
  EXPECT_EQ(Utf8(title.get()), kSmile);
}

// Duplicate ids are listed once, so the file's eleven frames give nine ids; an ID3v2.4 tag stores
// the year as TDRC.
TEST_F(TaglibTest, FrameIdsComeAscendingByTheirBytes) {
  // Written as title, artist, album, comment, genre, year, track, pictures, user texts.
  EXPECT_EQ(FrameIds(tagged_), (std::vector<std::string>{"APIC", "COMM", "TALB", "TCON", "TDRC",
                                                         "TIT2", "TPE1", "TRCK", "TXXX"}));
}

// lame writes ID3v2.3; as TagLib reads such a tag it adds empty TDRC and TDAT lists to it.
TEST_F(TaglibTest, IdsOfAnId3v23TagAreThoseOfItsFrames) {
  const std::string path = dir_.Write("lame.mp3", LameMp3(FullTag(), kFrames));
  EXPECT_EQ(FrameIds(path), (std::vector<std::string>{"COMM", "TALB", "TCON", "TDRC", "TIT2",
                                                      "TLEN", "TPE1", "TRCK", "TSSE"}));
  // TDAT's list is empty, so it gives no frame here and, above, no id.
  EXPECT_TRUE(Frames(path, JavaString("TDAT")).empty());
  const std::vector<std::string> years = Frames(path, JavaString("TDRC"));  // from TYER
  ASSERT_EQ(years.size(), 1u);
  // The literal holds zero bytes, so its length of 8 is given explicitly. Each digit of "2009" is
  // followed by a zero byte in little-endian UTF-16.
  EXPECT_NE(years[0].find(std::string("2\0" "0\0" "0\0" "9\0", 8)), std::string::npos);  // UTF-16
}

TEST_F(TaglibTest, FramesOfOneIdAreRenderedWholeInTagOrder) {
  const std::vector<std::string> frames = Frames(tagged_, JavaString("TXXX"));
  ASSERT_EQ(frames.size(), 2u);
  const char* texts[] = {"first", "second"};
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string& frame = frames[i];
    // More than 10 bytes means the frame has a body beyond its 10-byte header.
    ASSERT_GT(frame.size(), 10u);
    EXPECT_EQ(frame.substr(0, 4), "TXXX");
    // ID3v2.4 header: id, body size as four 7-bit bytes, two flag bytes.
    const auto b = [&](int n) { return static_cast<unsigned char>(frame[n]); };
    // Each size byte carries 7 bits. A 300-byte body is stored as 0, 0, 2, 44, and (2 << 7) | 44 =
    // 300.
    EXPECT_EQ((b(4) << 21) | (b(5) << 14) | (b(6) << 7) | b(7), frame.size() - 10);
    // The TXXX frames come back in the order they were written: "first", then "second".
    EXPECT_NE(frame.find(texts[i]), std::string::npos) << i;
  }
}

TEST_F(TaglibTest, AnAbsentFrameIdGivesAnEmptyArray) {
  // The last key would read as "TIT2" if its first character lost its high byte.
  for (const char* key : {"TCOP", "tit2", "TIT", "", "\xC5\x94IT2"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(Frames(tagged_, JavaString(key)).empty());
  }
  EXPECT_EQ(FrameIds(tagged_).size(), 9u) << "looking a frame up must not add it";
}

TEST_F(TaglibTest, AttachedPicturesInTagOrder) {
  const std::vector<Picture> pictures = Pictures(tagged_);
  // Compares against a fresh FullTag(), which builds the same pictures that SetUp wrote.
  const std::vector<tessar::tags::testing::Picture> written = FullTag().pictures;
  ASSERT_EQ(pictures.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pictures[i].data, written[i].data);
    EXPECT_EQ(pictures[i].description, written[i].description);
    EXPECT_EQ(pictures[i].mime_type, written[i].mime_type);
    EXPECT_EQ(pictures[i].type, written[i].type);
  }
}

TEST_F(TaglibTest, FilesWithoutAnId3v2TagAreReportedAndLeftUnchanged) {
  // An audiobook made by ffmpeg, whose comment mentions "ID3" tags: only a tag at the start of a
  // file, or one appended at its end, is a tag; nothing in between is searched.
  const std::string stray_id3 = TAGS_FIXTURES_DIR "/stray-id3.m4b";
  // Covers a missing file as well. For these natives it gets the same "No ID3v2 tag found."
  // message as existing files without a tag.
  for (const std::string& path : {untagged_, wav_, text_, dir_.File("missing.mp3"), stray_id3}) {
    const std::string before = ReadFile(path);
    // Each of the three ID3v2 natives must throw and return null for every path.
    for (Native native : {Native::kFrameIds, Native::kFrameList, Native::kPictures}) {
      SCOPED_TRACE(path + " native " + std::to_string(static_cast<int>(native)));
      ScopedLocalRef<jobject> result(env_, Call(native, path));
      EXPECT_EQ(TaglibMessage(), "No ID3v2 tag found.");
      EXPECT_EQ(result.get(), nullptr);
    }
    // None of the calls may write to the file.
    EXPECT_EQ(ReadFile(path), before) << path;
  }
}

TEST_F(TaglibTest, AnAppendedTagIsFoundFromItsEnd) {
  const std::string tag = AppendedId3v2Tag("Appended");
  // The tag is followed by either nothing or a 128-byte ID3v1 tag; the trace shows 0 or 128.
  for (const std::string& trailer : {std::string(), Id3v1Tag("Older")}) {
    SCOPED_TRACE(trailer.size());
    const std::string path = dir_.Write("appended.wav", Wav(8000, 1, 1) + tag + trailer);
    EXPECT_EQ(FrameIds(path), std::vector<std::string>{"TIT2"});
    const std::vector<std::string> frames = Frames(path, JavaString("TIT2"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NE(frames[0].find("Appended"), std::string::npos);
  }
}

TEST_F(TaglibTest, FilesTaglibCannotOpen) {
  // A text file, a missing file and a directory all fail the same way in getContentInformation.
  for (const std::string& path : {text_, dir_.File("missing.mp3"), dir_.path()}) {
    SCOPED_TRACE(path);
    ScopedLocalRef<jobject> result(env_, Call(Native::kContentInformation, path));
    EXPECT_EQ(TaglibMessage(), "Could not open file");
    EXPECT_EQ(result.get(), nullptr);
  }
}

// The C library would read the name only up to a U+0000 and open another, existing file.
TEST_F(TaglibTest, PathsHoldingAZeroAreNotCutShort) {
  // Reading only up to the zero would give tagged_, which exists and has a tag, so any result
  // other than an error would show the path was cut short.
  const std::string path = tagged_ + std::string("\0.m4b", 5);
  const struct {
    Native native;
    const char* message;
  } cases[] = {
      {Native::kContentInformation, "Could not open file"},
      {Native::kFrameIds, "No ID3v2 tag found."},
      {Native::kFrameList, "No ID3v2 tag found."},
      {Native::kPictures, "No ID3v2 tag found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScopedLocalRef<jobject> result(env_, Call(c.native, path));
    EXPECT_EQ(TaglibMessage(), c.message);
    EXPECT_EQ(result.get(), nullptr);
  }
}

TEST_F(TaglibTest, NullArguments) {
  struct Case {
    Native native;
    bool null_key, null_path;
    const char* message;
  };
  // When both key and path are null, the key is reported, so it is checked first.
  const Case cases[] = {
      {Native::kContentInformation, false, true, "Filename is null"},
      {Native::kFrameIds, false, true, "Filename is null"},
      {Native::kFrameList, true, false, "key is null"},
      {Native::kFrameList, true, true, "key is null"},
      {Native::kFrameList, false, true, "Filename is null"},
      {Native::kPictures, false, true, "Filename is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.native)) + " " + c.message);
    // A real key is passed even to natives that ignore it, so only the null argument under test
    // can cause the error.
    jstring key = c.null_key ? nullptr : JavaString("TIT2");
    jstring path = c.null_path ? nullptr : JavaString(tagged_);
    ScopedLocalRef<jobject> result(env_, Call(c.native, key, path));
    EXPECT_EQ(TaglibMessage(), c.message);
    EXPECT_EQ(result.get(), nullptr);
  }
}

}  // namespace
