// Reads the content information of 1000 small tagged MP3 files twice in one process: through
// Taglib.getContentInformation inside an embedded JVM, and through TagLib straight from C++. The
// ratio of the two times is what the Java bridge adds (goal: at most 1.20).
//
// Then calls each ID3v2 native on an audiobook of a gigabyte that has no ID3v2 tag, as a player
// does before it knows what a file holds (goal: under 1 ms a call).
#include <benchmark/benchmark.h>
#include <jni.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "audio/tags/tests/support/audio_files.h"
#include "bench/support/bench_jvm.h"
#include "common/testing/temp_dir.h"

// These are only declared here; StartJvm passes them to the JVM as its class path and its library
// path.
extern const char kClassPath[];
extern const char kLibraryPath[];

namespace {

using namespace tessar::tags::testing;

constexpr int kFiles = 1000;
constexpr int kFramesPerFile = 4;
// These must match the benchmark functions' names, because the reporter keys its times by function
// name and main looks them up by these strings.
constexpr char kBridge[] = "BM_ContentInformationThroughJava";
constexpr char kDirect[] = "BM_ContentInformationThroughTaglib";

constexpr uint64_t kBookBytes = uint64_t{1} << 30;
constexpr char kFrameIds[] = "BM_FrameIdsOfAGigabyteBook";
constexpr char kFrameList[] = "BM_FrameListOfAGigabyteBook";
constexpr char kPictures[] = "BM_PicturesOfAGigabyteBook";

std::vector<std::string> g_paths;
std::string g_book_path;
// None of these global references is ever deleted, so they stay valid for every benchmark until
// the process ends.
jstring g_book = nullptr;  // a global reference
jstring g_title_id = nullptr;
JNIEnv* g_env = nullptr;
jclass g_taglib = nullptr;
jmethodID g_get_content_information = nullptr;
std::vector<jstring> g_java_paths;  // global references, made once like the caller's own strings

// All files share one MPEG stream of kFramesPerFile frames, and only the tag differs, with track
// numbers 1 to 1000; any tagging failure ends the process.
void MakeFiles(const tessar::testing::TempDir& dir) {
  const std::string stream = MpegStream(kFramesPerFile);
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = dir.Write("track" + std::to_string(i) + ".mp3", stream);
    TagContents tag;
    tag.title = "Chapter " + std::to_string(i);
    tag.artist = "Reader";
    tag.album = "A Long Book";
    tag.comment = "Recorded in one take";
    tag.genre = "Audiobook";
    tag.year = 2008;
    tag.track = i + 1;
    if (!WriteId3v2Tag(path, tag)) {
      fprintf(stderr, "cannot tag %s\n", path.c_str());
      exit(1);
    }
    g_paths.push_back(path);
  }
}

// Four big-endian bytes, most significant first: Be32(28) gives 00 00 00 1C.
std::string Be32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// An MPEG-4 audiobook of a gigabyte laid out as ffmpeg writes one: "ftyp", then the audio in
// "mdat" (left as a hole, so that it costs no disk), then the "moov" with the metadata.
void MakeBook(const tessar::testing::TempDir& dir) {
  g_book_path = dir.File("book.m4b");
  // 4 + 8 + 4 + 12 = 28 bytes, matching the size written at its front.
  const std::string ftyp = Be32(28) + "ftypM4A " + Be32(0x200) + "M4A isomiso2";
  const std::string title = "A Gigabyte Book";
  // The data box is 16 header bytes plus the 15-byte title, 31 bytes in all, and the item box at
  // the next line wraps it in 8 more, for 39.
  const std::string data = Be32(16 + static_cast<uint32_t>(title.size())) + "data" + Be32(1) +
                           Be32(0) + title;
  const std::string item = Be32(8 + static_cast<uint32_t>(data.size())) + "\xA9nam" + data;
  // ilst holds the item in 8 + 39 = 47 bytes, and moov holds ilst in 8 + 47 = 55.
  const std::string moov = Be32(16 + static_cast<uint32_t>(item.size())) + "moov" +
                           Be32(8 + static_cast<uint32_t>(item.size())) + "ilst" + item;
  // 2^30 − 28 − 55 = 1,073,741,741 bytes, counting mdat's own 8-byte header, so the three boxes
  // fill the gigabyte exactly; the value still fits the 32-bit size field.
  const uint64_t mdat_size = kBookBytes - ftyp.size() - moov.size();
  FILE* file = fopen(g_book_path.c_str(), "wb");
  bool ok = file != nullptr;
  if (ok) {
    const std::string head = ftyp + Be32(static_cast<uint32_t>(mdat_size)) + "mdat";
    // After the 36-byte head, the seek lands at 28 + 1,073,741,741 = 2^30 − 55, and the 55-byte
    // moov ends the file at exactly 2^30 bytes; the bytes skipped are never written.
    ok = fwrite(head.data(), 1, head.size(), file) == head.size() &&
         fseeko(file, static_cast<off_t>(ftyp.size() + mdat_size), SEEK_SET) == 0 &&
         fwrite(moov.data(), 1, moov.size(), file) == moov.size();
    // fclose runs whenever the file opened, and a failed close also counts as a failed write.
    ok = fclose(file) == 0 && ok;
  }
  if (!ok) {
    fprintf(stderr, "cannot write %s\n", g_book_path.c_str());
    exit(1);
  }
}

// The local reference is dropped once it has been promoted, so making the 1,002 strings leaves
// nothing behind in the local table.
jstring GlobalString(const std::string& ascii) {
  jstring local = g_env->NewStringUTF(ascii.c_str());
  auto global = static_cast<jstring>(g_env->NewGlobalRef(local));
  g_env->DeleteLocalRef(local);
  return global;
}

// Must run after MakeFiles and MakeBook, since it turns g_paths and g_book_path into Java strings;
// a missing class or method, or a pending exception, prints whatever is pending and ends the
// process.
void StartJvm() {
  if (tessar::bench::StartJvm(kClassPath, kLibraryPath, &g_env) == nullptr) {
    fprintf(stderr, "cannot start the JVM\n");
    exit(1);
  }
  g_taglib = g_env->FindClass("com/tessar/sound/taglib/Taglib");
  if (g_taglib != nullptr) {
    g_get_content_information = g_env->GetStaticMethodID(
        g_taglib, "getContentInformation",
        "(Ljava/lang/String;)Lcom/tessar/sound/taglib/ContentInformation;");
  }
  if (g_get_content_information == nullptr || g_env->ExceptionCheck()) {
    g_env->ExceptionDescribe();
    exit(1);
  }
  // Our own ASCII names.
  for (const std::string& path : g_paths) g_java_paths.push_back(GlobalString(path));
  g_book = GlobalString(g_book_path);
  // TIT2 is the ID3v2 title frame's id, passed as the first argument of id3v2GetFrameList.
  g_title_id = GlobalString("TIT2");
}

void BM_ContentInformationThroughJava(benchmark::State& state) {
  for (auto _ : state) {
    for (jstring path : g_java_paths) {
      // Each call returns a new local reference, which is deleted below; otherwise 1000 of them
      // per pass would pile up.
      jobject info = g_env->CallStaticObjectMethod(g_taglib, g_get_content_information, path);
      if (info == nullptr || g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        state.SkipWithError("getContentInformation failed");
        return;
      }
      g_env->DeleteLocalRef(info);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// The same reading as the native does, minus the Java strings and object.
void BM_ContentInformationThroughTaglib(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& path : g_paths) {
      // Passing true asks TagLib to read the audio properties as well, at average accuracy, which
      // the four properties below need.
      const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
      const TagLib::Tag* tag = file.tag();
      const TagLib::AudioProperties* audio = file.audioProperties();
      if (file.isNull() || tag == nullptr || audio == nullptr) {
        state.SkipWithError("TagLib could not read a file");
        return;
      }
      for (const TagLib::String& text :
           {tag->title(), tag->artist(), tag->album(), tag->comment(), tag->genre()}) {
        benchmark::DoNotOptimize(text.size());
      }
      const unsigned numbers[] = {tag->year(), tag->track()};
      benchmark::DoNotOptimize(numbers);
      const int properties[] = {audio->lengthInSeconds(), audio->bitrate(), audio->sampleRate(),
                                audio->channels()};
      benchmark::DoNotOptimize(properties);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// One ID3v2 native on the gigabyte book: it has no tag, so each call ends in TaglibException.
template <typename Call>
void CallOnTheBook(benchmark::State& state, Call call) {
  for (auto _ : state) {
    jobject result = call();
    // A pass succeeds only when the call returns null with an exception pending.
    if (result != nullptr || !g_env->ExceptionCheck()) {
      state.SkipWithError("the book has no ID3v2 tag, yet no exception came");
      return;
    }
    // Only a few JNI functions may be called while an exception is pending, so it is cleared
    // before the next pass.
    g_env->ExceptionClear();
  }
}

jmethodID StaticMethod(const char* name, const char* signature) {
  return g_env->GetStaticMethodID(g_taglib, name, signature);
}

void BM_FrameIdsOfAGigabyteBook(benchmark::State& state) {
  // A static local looks the method up once, on the benchmark function's first call, and keeps it
  // for later runs.
  static const jmethodID method =
      StaticMethod("id3v2GetFrameListMapKeys", "(Ljava/lang/String;)[Ljava/lang/String;");
  CallOnTheBook(state, [] { return g_env->CallStaticObjectMethod(g_taglib, method, g_book); });
}

void BM_FrameListOfAGigabyteBook(benchmark::State& state) {
  static const jmethodID method = StaticMethod(
      "id3v2GetFrameList",
      "(Ljava/lang/String;Ljava/lang/String;)[Lcom/tessar/sound/taglib/ID3v2Frame;");
  CallOnTheBook(state, [] {
    return g_env->CallStaticObjectMethod(g_taglib, method, g_title_id, g_book);
  });
}

void BM_PicturesOfAGigabyteBook(benchmark::State& state) {
  static const jmethodID method = StaticMethod(
      "id3v2GetAPICFrameList", "(Ljava/lang/String;)[Lcom/tessar/sound/taglib/ID3v2APICFrame;");
  CallOnTheBook(state, [] { return g_env->CallStaticObjectMethod(g_taglib, method, g_book); });
}

BENCHMARK(BM_ContentInformationThroughJava)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentInformationThroughTaglib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameIdsOfAGigabyteBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameListOfAGigabyteBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PicturesOfAGigabyteBook)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps the time of each run, in seconds, for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) {
        // GetAdjustedRealTime is the time per iteration in the run's unit, and dividing by that
        // unit's multiplier gives seconds; for example, 52 ms becomes 0.052. A later run of the
        // same function overwrites the earlier one, and failed runs are not kept.
        seconds_[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& seconds() const { return seconds_; }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessar::testing::TempDir dir;
  MakeFiles(dir);
  MakeBook(dir);
  StartJvm();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.seconds();
  // A benchmark that failed or was left out by a filter has no time, and main then returns 1
  // without printing the summary.
  for (const char* name : {kBridge, kDirect, kFrameIds, kFrameList, kPictures}) {
    if (times.count(name) == 0) return 1;
  }
  // Both times are per pass over all 1000 files; for example, 0.060 s / 0.052 s = 1.154, within
  // the goal.
  const double ratio = times.at(kBridge) / times.at(kDirect);
  printf("bridge/direct time for %d files: %.3f (goal: at most 1.20)\n", kFiles, ratio);
  for (const char* name : {kFrameIds, kFrameList, kPictures}) {
    // Each pass of these benchmarks is one call, so seconds times 1000 gives milliseconds per
    // call.
    printf("%s: %.3f ms a call (goal: under 1 ms)\n", name, times.at(name) * 1000);
  }
  return 0;
}
