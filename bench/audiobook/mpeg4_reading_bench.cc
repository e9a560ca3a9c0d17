// Reading MPEG-4 books whose sample tables are long, in two sizes (10,000 and 40,000 chunks or
// chapters): four times the size should take about four times as long, not sixteen.
//  - Frame walk: every audio frame of a book without chunk headers, where the reader finds each
//    chunk through the sample tables; the "stsc" has an entry per chunk.
//  - Chapter list: the description of every chapter title, as a chapter menu asks for them; the
//    chapter text track's chunks also hold one and two samples in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/media_vector_table.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/open_book.h"

namespace {

using namespace tessar::audiobook::testing;

// A selected track of `samples` samples of eight zero bytes (never a valid chunk header) whose
// chunks hold one and two samples in turn, so that every chunk starts an entry of its own in the
// sample-to-chunk table.
TrackSpec TrackOfShortChunks(const char* type, uint32_t id, uint32_t samples) {
  TrackSpec track;
  track.id = id;
  track.tkhd_flags = 0x1001;
  track.entry_type = type;
  for (uint32_t left = samples, i = 0; left > 0; ++i) {
    track.chunk_samples.push_back(std::min(left, 1 + i % 2));
    left -= track.chunk_samples.back();
  }
  track.samples.assign(samples, std::string(8, '\0'));
  return track;
}

// Frames in a book of `chunks` audio chunks.
uint32_t FramesIn(uint32_t chunks) { return chunks / 2 * 3 + chunks % 2; }

std::string BookOfChunks(uint32_t chunks) {
  BookSpec spec;
  spec.tracks = {TrackOfShortChunks("qzvd", 1, FramesIn(chunks))};
  return BuildBook(spec).bytes;
}

std::string BookOfChapters(uint32_t chapters) {
  BookSpec spec;
  spec.tracks = {TrackOfShortChunks("qzvd", 1, 30), TrackOfShortChunks("text", 2, chapters)};
  spec.tracks[0].chapter_refs = {2};
  return BuildBook(spec).bytes;
}

std::map<std::string, double> g_times;  // benchmark name -> nanoseconds per run

void FrameWalk(benchmark::State& state, uint32_t chunks) {
  tonvale_testing::OpenBook book;
  if (book.Open(BookOfChunks(chunks)) != QZX_OK) {
    state.SkipWithError("the book did not open");
    return;
  }
  const uint32_t expected = FramesIn(chunks);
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

void ChapterList(benchmark::State& state, uint32_t chapters) {
  tonvale_testing::OpenBook book;
  uint32_t count = 0;
  if (book.Open(BookOfChapters(chapters)) != QZX_OK || QZXGetChapterCount(book.handle, &count) != QZX_OK ||
      count != chapters) {
    state.SkipWithError("the book did not open with its chapters");
    return;
  }
  for (auto _ : state) {
    for (uint32_t i = 0; i < chapters; ++i) {
      FrameInfo info;
      if (QZXGetChapterInfo(book.handle, i, &info) != QZX_OK) {
        state.SkipWithError("a chapter was not described");
        return;
      }
      benchmark::DoNotOptimize(info);
    }
  }
}

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) g_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&, uint32_t)> cases[] = {
      {"Mpeg4FrameWalk", FrameWalk}, {"Mpeg4ChapterList", ChapterList}};
  for (const auto& [name, function] : cases) {
    for (uint32_t size : {10000u, 40000u}) {
      benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(size)).c_str(), function, size);
    }
  }
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int status = 0;
  for (const auto& [name, function] : cases) {
    const double few = g_times[std::string(name) + "/10000"];
    const double many = g_times[std::string(name) + "/40000"];
    if (few <= 0 || many <= 0) {
      status = 1;
      continue;
    }
    printf("%s, 40k / 10k: %.1f ms and %.1f ms, time ratio %.2f (goal: about 4, growing with the "
           "book; 16 would be the square)\n",
           name, few / 1e6, many / 1e6, many / few);
  }
  return status;
}
