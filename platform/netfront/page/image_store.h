// A page's images: one record per address, fed with the bytes the host fetched, decoded once
// whole (PNG and JPEG a row at a time through libpng and libjpeg, GIF through stb_image), and
// revealed a band of rows at a time over several passes of the page's work, so that what is
// decoded can be shown before the image is whole.
//
// An image is held as the screen needs it: one byte of grey a pixel (grey_scaling.h), at the
// largest size the last layout draws it at, in one copy. Its file is freed once decoded; a later
// layout that draws it larger than that copy fetches the file again (the copy is drawn meanwhile),
// one that draws it smaller scales the copy down. Every byte of it counts against the kit heap;
// an image that does not fit is left out with its box kept, and the store tells the page.
//
// The record is the kit's TWWWImage: TWWWImage_LockPixelMap hands out its pixel map, whose
// decoded row count reaches the height only when every row is final. An image that cannot be had
// (failed fetch, bad data, no memory) ends complete with no pixels: nothing waits for it.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/page/file_bytes.h"

struct TWWWImage {
  enum class State { Loading, Decoding, Revealing, Complete, Failed };

  std::string url;
  State state = State::Loading;
  int32_t width = 0;   // the file's own size, known once the header has come
  int32_t height = 0;
  // Before decoding: the file's size with no rows; then the grey copy (width, height, decodedRows,
  // pixels of one byte each, NF_GREY_TRANSPARENT for a transparent one).
  TPixelMap map{};
  int32_t locks = 0;
  bool sizeWanted = false;  // the layout asked for its size before it was known

  // The size the last layout draws it at (the largest of its boxes; 0 x 0 when none shows it),
  // once a layout has placed it.
  int32_t drawnWidth = 0, drawnHeight = 0;
  bool drawnKnown = false;
  bool fetchAgain = false;  // its file is wanted again for a larger copy

  nfkit::page::FileBytes bytes;  // what has come of the file, until it is decoded
  std::vector<uint8_t> grey;     // the copy the screen is drawn from
  nfkit::Reservation hold;       // the record and its copy (the file's blocks count themselves)

  bool SizeKnown() const { return width > 0 && height > 0; }
  bool Settled() const { return state == State::Complete || state == State::Failed; }
};

namespace nfkit::page {

class ImageStore {
 public:
  ImageStore();
  ~ImageStore();
  ImageStore(const ImageStore&) = delete;
  ImageStore& operator=(const ImageStore&) = delete;

  // The record for an absolute address, made when first asked for; `created` tells the caller to
  // fetch it.
  TWWWImage* Get(const std::string& url, bool* created);
  TWWWImage* Find(const std::string& url) const;

  // Bytes of the image's file. True when its size has just become known.
  bool AddBytes(TWWWImage* image, const char* data, size_t length);
  // The file is whole (ok) or could not be had. True when its size changed from unknown.
  bool Finish(TWWWImage* image, bool ok);

  // What a layout draws: every image at the largest size it is drawn at; images not named are
  // not drawn. Called after each layout, before Work.
  struct Drawn {
    TWWWImage* image;
    int32_t width, height;
  };
  void SetDrawnSizes(const std::vector<Drawn>& drawn);

  // Decodes whole files at their drawn size and reveals rows, at most `rowsPerImage` rows of each
  // image in this pass; no further file is decoded once the tick passes `deadline` (one always
  // is), and none while `layoutPending` (a new layout is about to say the size). `changed`
  // receives the images whose shown rows changed, with the first and last row revealed (rows of
  // the pixel map). True when work is left.
  struct Revealed {
    TWWWImage* image;
    int32_t firstRow, endRow;
  };
  bool Work(int32_t rowsPerImage, int32_t deadline, bool layoutPending,
            std::vector<Revealed>* changed);
  bool Busy() const;  // some image is still loading, decoding or revealing
  // Some image is decoding or revealing: work for the next pass (decoding waits for a pending
  // layout).
  bool Working(bool layoutPending) const;
  // The addresses whose files are wanted again (each once): the caller fetches them.
  std::vector<std::string> TakeFetchesAgain();
  // Whether an image was left out for want of heap since the last call.
  bool TakeLowMemory();

  // Pixels of `image` shown at width x height (one grey byte each), and how many of their rows
  // are final. The copy itself, or one scaled into `scaled` for this drawing (the image drawn at
  // another size too): the caller keeps `scaled` until it has drawn. Null when there is nothing
  // to draw.
  struct Scaled {
    std::vector<uint8_t> pixels;
    Reservation hold;
  };
  const uint8_t* PixelsAt(TWWWImage* image, int32_t width, int32_t height, int32_t* rows,
                          Scaled* scaled);

  // Whether `image` is a record of a live store (the kit's C functions check what they are given).
  static bool IsLive(const TWWWImage* image);

 private:
  bool Decode(TWWWImage* image);
  void Fail(TWWWImage* image);
  void LowMemory(TWWWImage* image);
  // Brings a decoded copy to the drawn size: scaled down, or fetched again for a larger one.
  void FollowDrawnSize(TWWWImage* image, std::vector<Revealed>* changed);

  std::map<std::string, std::unique_ptr<TWWWImage>> images_;
  bool lowMemory_ = false;
};

}  // namespace nfkit::page
