// What an image holds once decoded, beside the size it is drawn at. Goal: at most one byte per
// drawn pixel (the grey copy the screen is drawn from; the file is freed once decoded).
//
// For python3-doc's logging diagram (955 x 758, drawn 568 x 450 in the logging HOWTO's text
// column on a 600 x 800 screen, 600 x 476 as an image address) and generated pictures of each
// format, each decode reports:
//   held_bytes       what the image holds on the kit heap once decoded (record, address, copy)
//   copy_bytes       the grey copy alone
//   drawn_pixels     the drawn width times height
//   bytes_per_pixel  copy_bytes / drawn_pixels (the record adds some 200 bytes an image)
//   decode_peak      the most the kit heap held above the page's own during the decode (the file,
//                    the copy and the decoder's buffers: one row for a PNG, cells of 8 bytes no
//                    larger than the copy for an interlaced PNG, the whole picture for GIF)
// and the time of one decode (file bytes to a settled copy).
//
// Before the copy was grey (the kit layout of 4 bytes a pixel at the file's size, plus a scaled
// copy of 4 bytes a drawn pixel, with stb_image's RGBA beside them while rows were revealed), the
// logging diagram held 3,918,193 bytes at 568 x 450 (15.3 a drawn pixel) after a counted peak of
// 5,813,245. The interlaced PNG, decoded whole by stb_image before its passes were summed into
// cells, peaked at 6,574,070 bytes (2,899,820 after).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/png_kinds.h"

namespace {

using nfkit::page::ImageStore;
using namespace nfkit::page::testing;

constexpr char kLoggingDiagram[] = "/usr/share/doc/python3/html/_images/logging_flow.png";

struct Picture {
  const char* name;
  std::string file;
  int32_t drawnWidth, drawnHeight;
};

// A photograph-like picture: smooth colour gradients with some noise.
std::vector<uint8_t> Gradient(int width, int height, bool holes) {
  std::vector<uint8_t> rgba;
  uint32_t seed = 5;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint8_t noise = static_cast<uint8_t>((seed >> 16) & 15);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 255 / width + noise / 2),
                               static_cast<uint8_t>(y * 255 / height), static_cast<uint8_t>(noise * 8),
                               static_cast<uint8_t>(holes && (x / 40 + y / 40) % 2 ? 0 : 255)});
    }
  return rgba;
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> list;
    std::ifstream in(kLoggingDiagram, std::ios::binary);
    std::string diagram((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    list.push_back({"logging_flow.png in the HOWTO", diagram, 568, 450});
    list.push_back({"logging_flow.png as the address", diagram, 600, 476});
    list.push_back({"RGB PNG 1600x1200", PngOf({"", PNG_COLOR_TYPE_RGB, 8, false}, 1600, 1200, Gradient(1600, 1200, false)), 568, 426});
    list.push_back({"RGBA PNG 800x600 with holes", PngOf({"", PNG_COLOR_TYPE_RGBA, 8, false}, 800, 600, Gradient(800, 600, true)), 400, 300});
    list.push_back({"interlaced PNG 800x600", PngOf({"", PNG_COLOR_TYPE_RGB, 8, true}, 800, 600, Gradient(800, 600, false)), 568, 426});
    const auto grey = GreyPixels(1024, 768, [](int x, int y) { return (x ^ y) & 255; });
    list.push_back({"JPEG 1024x768", Jpeg(1024, 768, grey), 568, 426});
    const auto small = GreyPixels(300, 200, [](int x, int y) { return (x * y) & 255; });
    list.push_back({"GIF 300x200", Gif(300, 200, small), 300, 200});
    list.push_back({"icon PNG 16x16 drawn 32x32", Png(16, 16, GreyPixels(16, 16, [](int x, int) { return x * 16; })), 32, 32});
    return list;
  }();
  return pictures;
}

void DecodeAtDrawnSize(benchmark::State& state, size_t index) {
  const Picture& picture = Pictures()[index];
  if (picture.file.empty()) {
    state.SkipWithError("the picture's file is missing (python3-doc not installed?)");
    return;
  }
  nfkit::Heap& heap = nfkit::Heap::Kit();
  int64_t held = 0, peak = 0, copy = 0;
  for (auto _ : state) {
    ImageStore store;
    bool created = false;
    const int64_t before = heap.InUse();
    heap.ResetPeak();
    TWWWImage* image = store.Get("http://images.test/picture", &created);
    store.AddBytes(image, picture.file.data(), picture.file.size());
    store.Finish(image, true);
    store.SetDrawnSizes({{image, picture.drawnWidth, picture.drawnHeight}});
    std::vector<ImageStore::Revealed> changed;
    while (store.Work(1 << 20, 0, false, &changed)) changed.clear();
    if (image->map.width != picture.drawnWidth || image->map.decodedRows != picture.drawnHeight) {
      state.SkipWithError("not decoded at its drawn size");
      return;
    }
    held = heap.InUse() - before;
    copy = static_cast<int64_t>(image->grey.capacity());
    peak = heap.Peak() - before;
  }
  const double drawn = double(picture.drawnWidth) * picture.drawnHeight;
  state.counters["drawn_pixels"] = drawn;
  state.counters["held_bytes"] = double(held);
  state.counters["copy_bytes"] = double(copy);
  state.counters["bytes_per_pixel"] = double(copy) / drawn;
  state.counters["decode_peak"] = double(peak);
  state.counters["file_bytes"] = double(picture.file.size());
}

const bool kRegistered = [] {
  for (size_t i = 0; i < Pictures().size(); ++i) {
    benchmark::RegisterBenchmark((std::string("DecodeAtDrawnSize/") + Pictures()[i].name).c_str(),
                                 DecodeAtDrawnSize, i)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
