// Reads the content information of 1000 small tagged MP3 files twice in one process: through
// Taglib.getContentInformation inside an embedded JVM, and through TagLib straight from C++. The
// ratio of the two times is what the Java bridge adds (goal: at most 1.20).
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
#include "common/testing/temp_dir.h"

extern const char kClassPath[];
extern const char kLibraryPath[];

namespace {

using namespace tessar::tags::testing;

constexpr int kFiles = 1000;
constexpr int kFramesPerFile = 4;
constexpr char kBridge[] = "BM_ContentInformationThroughJava";
constexpr char kDirect[] = "BM_ContentInformationThroughTaglib";

std::vector<std::string> g_paths;
JNIEnv* g_env = nullptr;
jclass g_taglib = nullptr;
jmethodID g_get_content_information = nullptr;
std::vector<jstring> g_java_paths;  // global references, made once like the caller's own strings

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

void StartJvm() {
  std::string class_path = std::string("-Djava.class.path=") + kClassPath;
  std::string library_path = std::string("-Djava.library.path=") + kLibraryPath;
  JavaVMOption options[] = {{class_path.data(), nullptr}, {library_path.data(), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 2;
  args.options = options;
  JavaVM* vm = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&g_env), &args) != JNI_OK) {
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
  for (const std::string& path : g_paths) {
    jstring local = g_env->NewStringUTF(path.c_str());  // our own ASCII names
    g_java_paths.push_back(static_cast<jstring>(g_env->NewGlobalRef(local)));
    g_env->DeleteLocalRef(local);
  }
}

void BM_ContentInformationThroughJava(benchmark::State& state) {
  for (auto _ : state) {
    for (jstring path : g_java_paths) {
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

BENCHMARK(BM_ContentInformationThroughJava)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentInformationThroughTaglib)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the time of each run for the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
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
  StartJvm();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.seconds();
  if (times.count(kBridge) == 0 || times.count(kDirect) == 0) return 1;
  const double ratio = times.at(kBridge) / times.at(kDirect);
  printf("bridge/direct time for %d files: %.3f (goal: at most 1.20)\n", kFiles, ratio);
  return 0;
}
