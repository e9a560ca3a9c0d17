// Feeds bytes to the image store as an image file, in pieces whose size the input's first bytes
// choose, decodes it at a drawn size they choose (sometimes under a kit heap too small for it),
// reveals its rows, draws it at another size, then makes a layout draw it larger, so that the file
// is decoded again in place of the copy.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/image_store.h"

namespace {

using nfkit::page::ImageStore;

void Feed(ImageStore* store, TWWWImage* image, const uint8_t* data, size_t size, size_t piece) {
  for (size_t at = 0; at < size; at += piece) {
    store->AddBytes(image, reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
  }
  store->Finish(image, true);
}

void Settle(ImageStore* store) {
  std::vector<ImageStore::Revealed> changed;
  for (int pass = 0; pass < 10000 && store->Work(64, 0, false, &changed); ++pass) changed.clear();
}

// A drawn size from the file's own: a fraction or a multiple chosen by `choice`, at least 1.
int32_t Drawn(int32_t own, uint8_t choice) {
  const int64_t scaled = choice & 0x80 ? int64_t{own} * (1 + (choice & 3)) : int64_t{own} * (1 + (choice & 0x7f)) / 128;
  return static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, 4096));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t piece = 1 + static_cast<size_t>(data[0]) * 61;
  const uint8_t across = data[1], down = data[2], room = data[3];
  data += 4;
  size -= 4;

  nfkit::Heap& heap = nfkit::Heap::Kit();
  // Sometimes a heap with only a little room: every shortage must end the image cleanly.
  if (room & 1) heap.SetLimit(heap.InUse() + 1024 * int64_t{room});
  {
    ImageStore store;
    bool created = false;
    TWWWImage* image = store.Get("http://images.test/picture", &created);
    if (image != nullptr) {
      Feed(&store, image, data, size, piece);
      if (image->SizeKnown()) {
        store.SetDrawnSizes({{image, Drawn(image->width, across), Drawn(image->height, down)}});
        Settle(&store);
        ImageStore::Scaled scaled;
        int32_t rows = 0;
        store.PixelsAt(image, Drawn(image->width, down), Drawn(image->height, across), &rows, &scaled);
        // A layout that draws it larger: the file comes again.
        store.SetDrawnSizes({{image, image->map.width + 7, image->map.height + 3}});
        Settle(&store);
        if (!store.TakeFetchesAgain().empty()) {
          Feed(&store, image, data, size, piece);
          Settle(&store);
        }
        const TPixelMap& map = image->map;
        if (map.decodedRows > map.height || (map.pixels != nullptr && map.decodedRows < 0)) {
          __builtin_trap();
        }
      }
    }
  }
  heap.SetLimit(0);
  return 0;
}
