// The work of TonvaleMeta.getContentInformation (everything but the Java objects) on two QZF4
// books and two MPEG-4 books of the same shape, 1 MB and 1 GB of audio (sparse files). Time and
// bytes read must not grow with the audio: the goal is a ratio under 1.2, and under 256 KB read
// apart from the cover.
//
// Two crafted MPEG-4 books, one with 10,000 and one with 40,000 further "trak" atoms and as many
// ids in the audio track's chapter list, show that opening a book costs time in proportion to its
// size: four times the tracks should take about four times as long, not sixteen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "audio/audiobook/entry/content_information.h"
#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/qzf4_builder.h"

namespace {

constexpr uint32_t kFrameBytes = 104;
constexpr size_t kCoverBytes = 48 * 1024;

uint64_t g_bytes_read = 0;

int32_t CountingRead(TonvaleInputStream* stream, void* buffer, uint32_t length, uint32_t* count) {
  uint32_t got = 0;
  int32_t result = OQZRead(stream, buffer, length, &got);
  g_bytes_read += got;
  if (count != nullptr) *count = got;
  return result;
}

const TonvaleInputStreamVT kCountingOps = [] {
  TonvaleInputStreamVT ops = stm_TonvaleInputStreamVT;
  ops.Read = CountingRead;
  return ops;
}();

struct Book {
  std::string path;
  std::string position;
};

std::string g_folder;

void WritePosition(const Book& book, uint32_t ms) {
  FILE* pos = fopen(book.position.c_str(), "wb");
  if (pos != nullptr) {
    const std::string record = tonvale_testing::PositionFileBytes(ms, 0);
    fwrite(record.data(), 1, record.size(), pos);
    fclose(pos);
  }
}

// Ten chapters of eight blocks each; only the block sizes differ between the books.
Book MakeBook(const char* name, uint64_t audioBytes) {
  tonvale_testing::Qzf4Builder b;
  const uint32_t blockFrames = static_cast<uint32_t>(audioBytes / 80 / kFrameBytes);
  b.entries.assign(10, std::vector<uint32_t>(8, blockFrames * kFrameBytes));
  b.durationSeconds = static_cast<uint32_t>(uint64_t{blockFrames} * 80 * 576 / 22050);
  b.tags = {{"title", "Benchmark"}, {"author", "Tonvale"}, {"long_description", std::string(900, 'd')}};
  b.cover = std::string(kCoverBytes, '\x5A');
  Book book{g_folder + "/" + name + ".qzf", g_folder + "/" + name + ".pos"};
  b.WriteSparse(book.path);
  WritePosition(book, 3600000);
  return book;
}

// A standard-style MPEG-4 book: ten chapters, the book's items, a cover of the same size.
Book MakeMpeg4Book(const char* name, uint64_t audioBytes) {
  Book book{g_folder + "/" + name + ".m4b", g_folder + "/" + name + ".pos"};
  const tessar::audiobook::testing::SparseBook spec{static_cast<uint32_t>(audioBytes / 1000), 1000,
                                                    10, kCoverBytes};
  if (!tessar::audiobook::testing::WriteSparseBook(book.path, spec)) abort();
  WritePosition(book, 10000);
  return book;
}

// The standard book with `tracks` further tracks (header only) after its own two, and a chapter
// list naming as many ids that no track has before the chapter text track's id: every id is
// looked for among every track.
Book MakeCrowdedMpeg4Book(const char* name, uint32_t tracks) {
  using namespace tessar::audiobook::testing;
  BookSpec spec = StandardAudiobook();
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < tracks; ++i) ids.push_back(0x80000000u + i);
  ids.push_back(2);
  spec.tracks[0].chapter_refs = ids;
  std::string bytes = BuildBook(spec).bytes;
  // The movie comes last: further tracks go at its end and its size grows by theirs.
  const auto size_at = [&bytes](size_t offset) {
    return size_t{tessar::audiobook::mpeg4::LoadBe32(reinterpret_cast<const uint8_t*>(&bytes[offset]))};
  };
  const size_t moov = size_at(0) + size_at(size_at(0));
  for (uint32_t i = 0; i < tracks; ++i) bytes += Atom("trak", Tkhd(3 + i, 7));
  bytes.replace(moov, 4, Be32(static_cast<uint32_t>(bytes.size() - moov)));

  Book book{g_folder + "/" + name + ".m4b", g_folder + "/" + name + ".pos"};
  FILE* file = fopen(book.path.c_str(), "wb");
  if (file == nullptr || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fclose(file) != 0) {
    abort();
  }
  WritePosition(book, 10000);
  return book;
}

std::map<std::string, std::pair<double, uint64_t>> g_results;  // seconds and bytes per call

void ContentInformation(benchmark::State& state, const Book* book, const char* label) {
  uint64_t bytes = 0;
  for (auto _ : state) {
    TonvaleInputStream stream;
    MyInitInputStream(&stream, book->path.c_str());
    stream.ops = &kCountingOps;
    PositionFileRef position{};
    snprintf(position.name, sizeof(position.name), "%s", book->position.c_str());
    ContentInformationData info;
    g_bytes_read = 0;
    if (ReadContentInformation(&stream, &position, &info) != 0) {
      state.SkipWithError("the book did not open");
      return;
    }
    bytes = g_bytes_read;
    benchmark::DoNotOptimize(info);
  }
  state.counters["bytes_read"] = static_cast<double>(bytes);
  state.counters["bytes_read_without_cover"] = static_cast<double>(bytes - kCoverBytes);
  g_results[label] = {0, bytes};
}

// Keeps the measured time per call, for the comparison printed at the end.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      for (auto& [label, result] : g_results) {
        if (name == "ContentInformation/" + label) {
          result.first = run.GetAdjustedRealTime();
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/tonvale-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  const Book small = MakeBook("one-megabyte", 1ull << 20);
  const Book large = MakeBook("one-gigabyte", 1ull << 30);
  const Book smallMpeg4 = MakeMpeg4Book("one-megabyte", 1ull << 20);
  const Book largeMpeg4 = MakeMpeg4Book("one-gigabyte", 1ull << 30);
  const Book fewTracks = MakeCrowdedMpeg4Book("10k-tracks", 10000);
  const Book manyTracks = MakeCrowdedMpeg4Book("40k-tracks", 40000);
  benchmark::RegisterBenchmark("ContentInformation/1MB", ContentInformation, &small, "1MB");
  benchmark::RegisterBenchmark("ContentInformation/1GB", ContentInformation, &large, "1GB");
  benchmark::RegisterBenchmark("ContentInformation/MPEG4/1MB", ContentInformation, &smallMpeg4,
                               "MPEG4/1MB");
  benchmark::RegisterBenchmark("ContentInformation/MPEG4/1GB", ContentInformation, &largeMpeg4,
                               "MPEG4/1GB");
  benchmark::RegisterBenchmark("ContentInformation/MPEG4/10kTracks", ContentInformation, &fewTracks,
                               "MPEG4/10kTracks");
  benchmark::RegisterBenchmark("ContentInformation/MPEG4/40kTracks", ContentInformation, &manyTracks,
                               "MPEG4/40kTracks");
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const Book& book : {small, large, smallMpeg4, largeMpeg4, fewTracks, manyTracks}) {
    unlink(book.path.c_str());
    unlink(book.position.c_str());
  }
  rmdir(folder);

  int status = 0;
  for (const auto& [container, prefix] : {std::pair{"QZF4", ""}, std::pair{"MPEG-4", "MPEG4/"}}) {
    const auto& [smallTime, smallBytes] = g_results[std::string(prefix) + "1MB"];
    const auto& [largeTime, largeBytes] = g_results[std::string(prefix) + "1GB"];
    if (smallTime <= 0 || smallBytes == 0) {
      status = 1;
      continue;
    }
    const double timeRatio = largeTime / smallTime;
    const double bytesRatio = static_cast<double>(largeBytes) / static_cast<double>(smallBytes);
    printf("%s 1 GB / 1 MB: time ratio %.3f, bytes ratio %.3f; bytes read apart from the cover: "
           "%llu and %llu (goal: ratios under 1.2, under 262144 bytes)\n",
           container, timeRatio, bytesRatio, static_cast<unsigned long long>(smallBytes - kCoverBytes),
           static_cast<unsigned long long>(largeBytes - kCoverBytes));
  }
  const double fewTime = g_results["MPEG4/10kTracks"].first;
  const double manyTime = g_results["MPEG4/40kTracks"].first;
  if (fewTime <= 0) return 1;
  printf("MPEG-4 40k / 10k tracks and chapter ids: %.1f ms and %.1f ms, time ratio %.2f "
         "(goal: about 4, growing with the file; 16 would be the square)\n",
         fewTime / 1e6, manyTime / 1e6, manyTime / fewTime);
  return status;
}
