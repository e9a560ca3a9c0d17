// What painting costs through the drawing peers into libscreenawt:
//  - an image of 1200 x 1600 colour pixels drawn with each dither kernel, beside a bare loop that
//    only turns the same pixels into greys in a buffer (goal: within 10 times the bare loop);
//  - a paragraph of 2,000 characters drawn line by line, per character.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "browser/port/font_peers.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/screenawt/screenawt_testing.h"

namespace {

constexpr int32_t kImageWidth = 1200;
constexpr int32_t kImageHeight = 1600;
constexpr int64_t kPixels = int64_t{kImageWidth} * kImageHeight;
constexpr int32_t kParagraph = 2000;
constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Clock = std::chrono::steady_clock;

const std::vector<uint8_t>& Image() {
  static const std::vector<uint8_t> image = [] {
    std::vector<uint8_t> bytes(static_cast<size_t>(kPixels) * 4);
    uint32_t seed = 1;
    for (size_t i = 0; i < bytes.size(); i += 4) {
      seed = seed * 1103515245u + 12345u;
      bytes[i] = static_cast<uint8_t>(seed >> 8);
      bytes[i + 1] = static_cast<uint8_t>(seed >> 16);
      bytes[i + 2] = static_cast<uint8_t>(seed >> 24);
      bytes[i + 3] = 0;
    }
    return bytes;
  }();
  return image;
}

// The least a converter can do: each pixel to one grey byte.
void BareGreyLoop(const std::vector<uint8_t>& image, std::vector<uint8_t>& greys) {
  for (size_t i = 0, p = 0; p < greys.size(); i += 4, ++p) {
    uint32_t blue = image[i], green = image[i + 1], red = image[i + 2];
    greys[p] = static_cast<uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
  }
}

double BareNanosecondsPerPixel() {
  static const double best = [] {
    std::vector<uint8_t> greys(static_cast<size_t>(kPixels));
    double fastest = 1e30;
    for (int run = 0; run < 10; ++run) {
      auto start = Clock::now();
      BareGreyLoop(Image(), greys);
      benchmark::DoNotOptimize(greys.data());
      fastest = std::min(fastest, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return fastest / kPixels;
  }();
  return best;
}

// Runs the benchmark loop over `body` and gives the wall time per item, for the counters.
template <typename Body>
double NanosecondsPerItem(benchmark::State& state, int64_t items, Body body) {
  double nanoseconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    body();
    nanoseconds += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  }
  return nanoseconds / (static_cast<double>(state.iterations()) * static_cast<double>(items));
}

void Configure(const std::string& lines) {
  std::string text = lines + "normalfont=" + kFont + "\n";
  FILE* file = fmemopen(text.data(), text.size(), "r");
  NF_ReadConfigLines(file);
  fclose(file);
}

void StartScreen(int kernel) {
  screenawt::testing::Reset(kImageWidth, kImageHeight, 4);
  Configure("dither_filter_type_algorithm=" + std::to_string(kernel) + "\n");
  waveGraphicsInitializePeer(WAVE_DEVICE_SCREEN);
  gDrawEnable = 1;
  NF_StoreBounds(0, 0, kImageWidth, kImageHeight);
}

void BM_BareGreyLoop(benchmark::State& state) {
  std::vector<uint8_t> greys(static_cast<size_t>(kPixels));
  state.counters["ns_per_pixel"] = NanosecondsPerItem(state, kPixels, [&] {
    BareGreyLoop(Image(), greys);
    benchmark::DoNotOptimize(greys.data());
  });
}
BENCHMARK(BM_BareGreyLoop)->Unit(benchmark::kMillisecond);

void BM_BitBlt(benchmark::State& state) {
  StartScreen(static_cast<int>(state.range(0)));
  TRect destination{0, 0, kImageWidth, kImageHeight};
  double per_pixel = NanosecondsPerItem(state, kPixels, [&] {
    waveBitBltPeer(WAVE_DEVICE_SCREEN, 0, 0, Image().data(), 0, kImageWidth, kImageHeight, &destination);
  });
  state.counters["ns_per_pixel"] = per_pixel;
  state.counters["times_bare_loop"] = per_pixel / BareNanosecondsPerPixel();
  waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
}
BENCHMARK(BM_BitBlt)->ArgName("kernel")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_DrawTextParagraph(benchmark::State& state) {
  StartScreen(0);
  TFontRequest request{16, 0, 0};
  int32_t font = waveFindFontPeer(WAVE_DEVICE_SCREEN, nullptr, &request);
  std::string paragraph;
  const std::string words = "The quick brown fox jumps over the lazy dog; ";
  while (paragraph.size() < kParagraph) paragraph += words;
  paragraph.resize(kParagraph);
  // Lines of 100 characters, as the kit lays a paragraph out, each within the screen's width.
  constexpr int32_t kLine = 100;
  TRect clip{0, 0, kImageWidth, kImageHeight};
  state.counters["ns_per_character"] = NanosecondsPerItem(state, kParagraph, [&] {
    for (int32_t at = 0, y = 0; at < kParagraph; at += kLine, y += 20) {
      waveDrawTextPeer(WAVE_DEVICE_SCREEN, 0, y, paragraph.data() + at, kLine, 0x000000, font, &clip);
    }
  });
  waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
}
BENCHMARK(BM_DrawTextParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
