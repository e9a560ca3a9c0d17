// A page's images: one record per address, fed with the bytes the host fetched, decoded with
// stb_image (PNG, JPEG, GIF) once whole, and revealed a band of rows at a time over several passes
// of the page's work, so that what is decoded can be shown before the image is whole.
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
#include "platform/netfront/include/nf_browser.h"

struct TWWWImage {
  enum class State { Loading, Decoding, Revealing, Complete, Failed };

  std::string url;
  State state = State::Loading;
  int32_t width = 0;   // known once the header has come
  int32_t height = 0;
  TPixelMap map{};     // width, height, decodedRows, pixels (kit layout: B, G, R, 255 transparent)
  int32_t locks = 0;
  bool sizeWanted = false;  // the layout asked for its size before it was known

  // The image at another size, scaled from the decoded rows as they are revealed.
  struct Scaled {
    int32_t width = 0, height = 0, rows = 0;
    std::vector<uint8_t> pixels;
  };

  std::string bytes;                // what has come of the file
  std::vector<uint8_t> decoded;     // stb's RGBA, until every row is revealed
  std::vector<uint8_t> pixels;      // the kit layout; rows 0 .. map.decodedRows - 1 final
  std::vector<std::unique_ptr<Scaled>> scaled;
  nfkit::Reservation hold;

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

  // Decodes whole files and reveals rows, at most `rowsPerImage` rows of each image in this
  // pass; no further file is decoded once the tick passes `deadline` (one always is).
  // `changed` receives the images whose shown rows changed, with the first and last row
  // revealed. True when work is left.
  struct Revealed {
    TWWWImage* image;
    int32_t firstRow, endRow;
  };
  bool Work(int32_t rowsPerImage, int32_t deadline, std::vector<Revealed>* changed);
  bool Busy() const;  // some image is still loading, decoding or revealing
  bool Working() const;  // some image is decoding or revealing: work for the next pass

  // Pixels of `image` shown at width x height (the image itself, or a scaled copy made as its
  // rows come), and how many of their rows are final. Null when there is nothing to draw.
  const uint8_t* PixelsAt(TWWWImage* image, int32_t width, int32_t height, int32_t* rows);

  // Whether `image` is a record of a live store (the kit's C functions check what they are given).
  static bool IsLive(const TWWWImage* image);

 private:
  bool Decode(TWWWImage* image);
  void Fail(TWWWImage* image);

  std::map<std::string, std::unique_ptr<TWWWImage>> images_;
};

}  // namespace nfkit::page
