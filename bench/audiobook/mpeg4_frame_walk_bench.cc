// Reading every audio frame of MPEG-4 books without chunk headers, where the reader finds each
// chunk through the sample tables. Books of 10,000 and 40,000 chunks whose "stsc" has an entry
// per chunk: reading four times the chunks should take about four times as long, not sixteen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/media_vector_table.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/open_book.h"

namespace {

using namespace tessar::audiobook::testing;

// One selected "qzvd" track; its chunks hold one and two frames in turn, so that every chunk
// starts an entry of its own in the sample-to-chunk table.
std::string BookOfChunks(uint32_t chunks) {
  TrackSpec audio;
  audio.id = 1;
  audio.tkhd_flags = 0x1001;
  audio.entry_type = "qzvd";
  for (uint32_t i = 0; i < chunks; ++i) audio.chunk_samples.push_back(1 + i % 2);
  uint32_t frames = 0;
  for (uint32_t count : audio.chunk_samples) frames += count;
  audio.samples.assign(frames, std::string(8, '\0'));  // never a valid chunk header
  BookSpec spec;
  spec.tracks = {audio};
  return BuildBook(spec).bytes;
}

std::map<uint32_t, double> g_times;  // chunks -> nanoseconds per walk

void FrameWalk(benchmark::State& state, uint32_t chunks) {
  tonvale_testing::OpenBook book;
  if (book.Open(BookOfChunks(chunks)) != QZX_OK) {
    state.SkipWithError("the book did not open");
    return;
  }
  const uint32_t expected = chunks / 2 * 3 + chunks % 2;
  std::vector<uint8_t> buffer(64);
  for (auto _ : state) {
    if (book.handle->mediaTable->SeekToFrame(book.handle, 0) != QZX_OK) {
      state.SkipWithError("seeking to the first frame failed");
      return;
    }
    uint32_t frames = 0, length = 0;
    while (QZXGetEncodedAudio(book.handle, buffer.data(), buffer.size(), &length) == QZX_OK) ++frames;
    if (frames != expected) {
      state.SkipWithError("the walk did not read every frame");
      return;
    }
  }
  state.counters["frames"] = expected;
}

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      for (uint32_t chunks : {10000u, 40000u}) {
        if (run.benchmark_name() == "Mpeg4FrameWalk/" + std::to_string(chunks) + "Chunks") {
          g_times[chunks] = run.GetAdjustedRealTime();
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Mpeg4FrameWalk/10000Chunks", FrameWalk, 10000u);
  benchmark::RegisterBenchmark("Mpeg4FrameWalk/40000Chunks", FrameWalk, 40000u);
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double few = g_times[10000], many = g_times[40000];
  if (few <= 0 || many <= 0) return 1;
  printf("MPEG-4 frame walk, 40k / 10k chunks: %.1f ms and %.1f ms, time ratio %.2f "
         "(goal: about 4, growing with the book; 16 would be the square)\n",
         few / 1e6, many / 1e6, many / few);
  return 0;
}
