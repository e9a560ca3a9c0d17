#include "platform/netfront/page/image_store.h"

#include "platform/netfront/base/ticks.h"
#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/page/grey_scaling.h"
#include "platform/netfront/page/row_decoders.h"

#include <string.h>

#include <algorithm>

#include <unordered_set>

// The decoder's own buffers (the inflated file, the whole picture) count against the kit heap
// too: a file that needs more than the heap holds fails to decode as an image that does not fit.
#define STBI_MALLOC(size) nfkit::Allocate(size)
#define STBI_REALLOC(block, size) nfkit::Reallocate(block, size)
#define STBI_FREE(block) nfkit::Free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// JPEG and PNG go to libjpeg and libpng alone (row_decoders.h): this stb_image's JPEG reader
// writes past its Huffman tables on a crafted file, and its PNG reader holds the whole picture.
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace nfkit::page {
namespace {

// Larger files and images are refused: the device has no room for them anyway.
constexpr size_t kLargestFile = 8 * 1024 * 1024;
constexpr int64_t kLargestImagePixels = 8 * 1024 * 1024;
// stb_image's two bytes a pixel: grey (RGBToGray of the colour) and alpha.
constexpr int kGreyAlpha = 2;

std::unordered_set<const TWWWImage*>& LiveImages() {
  static std::unordered_set<const TWWWImage*> live;
  return live;
}

bool AcceptableSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= STBI_MAX_DIMENSIONS &&
         height <= STBI_MAX_DIMENSIONS && width * height <= kLargestImagePixels;
}

int64_t HeldBytes(const TWWWImage& image) {
  return static_cast<int64_t>(sizeof(TWWWImage) + image.url.size() + image.grey.capacity());
}

// The size of the copy the screen needs: the drawn size, or none when no box shows the image.
// A drawn size past what an image may have keeps the file's own (it is then not drawn at all).
struct Size {
  int32_t width = 0, height = 0;
  bool operator==(const Size& other) const { return width == other.width && height == other.height; }
  bool Empty() const { return width <= 0 || height <= 0; }
};
Size HeldSize(const TWWWImage& image) {
  if (image.drawnWidth <= 0 || image.drawnHeight <= 0) return {};
  if (!AcceptableSize(image.drawnWidth, image.drawnHeight)) return {image.width, image.height};
  return {image.drawnWidth, image.drawnHeight};
}

// Reads the header when enough of the file has come.
bool ReadSize(TWWWImage* image) {
  int width = 0, height = 0, components = 0;
  // PNG and GIF give their size within their first bytes.
  uint8_t head[64];
  const size_t headSize = image->bytes.Read(0, head, sizeof(head));
  if (LooksLikeJpeg(head, headSize)) {
    if (!ReadJpegSize(image->bytes, &width, &height)) return false;
  } else if (LooksLikePng(head, headSize)) {
    if (!ReadPngSize(head, headSize, &width, &height)) return false;
  } else if (!stbi_info_from_memory(head, static_cast<int>(headSize), &width, &height,
                                    &components)) {
    return false;
  }
  if (!AcceptableSize(width, height)) return false;
  image->width = width;
  image->height = height;
  image->map.width = width;
  image->map.height = height;
  return true;
}

void FreeFile(TWWWImage* image) { image->bytes.Clear(); }

enum class Outcome { kDecoded, kCorrupt, kNoMemory };

// Decodes the image's file into `out`, width x height greys. PNG and JPEG go a row at a time (an
// interlaced PNG a pass at a time); GIF is decoded whole by stb_image, from the file joined into
// one block for it.
Outcome DecodeInto(const TWWWImage& image, uint8_t* out, int32_t width, int32_t height) {
  const FileBytes& file = image.bytes;
  uint8_t head[8];
  const size_t headSize = file.Read(0, head, sizeof(head));
  const bool jpeg = LooksLikeJpeg(head, headSize);
  if (jpeg || LooksLikePng(head, headSize)) {
    GreyScaler scaler;
    const GreyCopy copy{out, width, height};
    const RowDecode decoded = jpeg ? DecodeJpegRows(file, image.width, image.height, copy, &scaler)
                                   : DecodePngRows(file, image.width, image.height, copy, &scaler);
    switch (decoded) {
      case RowDecode::kDone:
        return scaler.RowsDone() == height ? Outcome::kDecoded : Outcome::kCorrupt;
      case RowDecode::kNoMemory: return Outcome::kNoMemory;
      case RowDecode::kCorrupt: return Outcome::kCorrupt;
    }
    return Outcome::kCorrupt;
  }
  if (file.size() > INT32_MAX) return Outcome::kCorrupt;
  KitPtr<uint8_t> whole(static_cast<uint8_t*>(Allocate(file.size())));
  if (whole == nullptr) return Outcome::kNoMemory;
  file.Read(0, whole.get(), file.size());
  int decodedWidth = 0, decodedHeight = 0, components = 0;
  stbi_uc* decoded = stbi_load_from_memory(whole.get(), static_cast<int>(file.size()), &decodedWidth,
                                           &decodedHeight, &components, kGreyAlpha);
  whole.reset();
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return reason != nullptr && strcmp(reason, "outofmem") == 0 ? Outcome::kNoMemory
                                                                : Outcome::kCorrupt;
  }
  const bool sized = decodedWidth == image.width && decodedHeight == image.height;
  if (sized) ScaleGreyAlpha(decoded, decodedWidth, decodedHeight, out, width, height);
  stbi_image_free(decoded);
  return sized ? Outcome::kDecoded : Outcome::kCorrupt;
}

}  // namespace

ImageStore::ImageStore() = default;

ImageStore::~ImageStore() {
  for (const auto& [url, image] : images_) LiveImages().erase(image.get());
}

bool ImageStore::IsLive(const TWWWImage* image) {
  return image != nullptr && LiveImages().count(image) != 0;
}

TWWWImage* ImageStore::Get(const std::string& url, bool* created) {
  *created = false;
  auto it = images_.find(url);
  if (it != images_.end()) return it->second.get();
  auto image = std::make_unique<TWWWImage>();
  image->url = url;
  TWWWImage* raw = image.get();
  if (!raw->hold.Resize(HeldBytes(*raw))) return nullptr;
  images_.emplace(url, std::move(image));
  LiveImages().insert(raw);
  *created = true;
  return raw;
}

TWWWImage* ImageStore::Find(const std::string& url) const {
  auto it = images_.find(url);
  return it == images_.end() ? nullptr : it->second.get();
}

// Its size stays known, so that its box keeps the place the layout gave it.
void ImageStore::Fail(TWWWImage* image) {
  image->fetchAgain = false;
  FreeFile(image);
  if (!image->grey.empty()) {
    // A file fetched again for a larger copy that did not come, fit or decode: the copy shown
    // stays.
    image->state = TWWWImage::State::Complete;
  } else {
    image->state = TWWWImage::State::Failed;
    image->map = TPixelMap{};
  }
  image->hold.Resize(HeldBytes(*image));
}

void ImageStore::LowMemory(TWWWImage* image) {
  Fail(image);
  lowMemory_ = true;
}

bool ImageStore::TakeLowMemory() {
  const bool was = lowMemory_;
  lowMemory_ = false;
  return was;
}

bool ImageStore::AddBytes(TWWWImage* image, const char* data, size_t length) {
  if (image->state != TWWWImage::State::Loading || length == 0) return false;
  if (length > kLargestFile - image->bytes.size()) {
    Fail(image);
    return false;
  }
  if (!image->bytes.Append(data, length)) {
    LowMemory(image);
    return false;
  }
  return !image->SizeKnown() && ReadSize(image);
}

bool ImageStore::Finish(TWWWImage* image, bool ok) {
  if (image->state != TWWWImage::State::Loading) return false;
  bool known = image->SizeKnown();
  if (!ok || (!known && !ReadSize(image))) {
    Fail(image);
    return false;
  }
  image->state = TWWWImage::State::Decoding;
  return !known;
}

void ImageStore::SetDrawnSizes(const std::vector<Drawn>& drawn) {
  for (const auto& [url, image] : images_) {
    image->drawnKnown = true;
    image->drawnWidth = image->drawnHeight = 0;
  }
  for (const Drawn& entry : drawn) {
    if (!IsLive(entry.image)) continue;
    entry.image->drawnWidth = std::max(entry.image->drawnWidth, entry.width);
    entry.image->drawnHeight = std::max(entry.image->drawnHeight, entry.height);
  }
}

bool ImageStore::Decode(TWWWImage* image) {
  const Size size = HeldSize(*image);
  if (size.Empty()) {
    // No box shows it: nothing to keep until a layout draws it.
    FreeFile(image);
    image->state = TWWWImage::State::Complete;
    if (image->grey.empty()) image->map = TPixelMap{};
    image->hold.Resize(HeldBytes(*image));
    return true;
  }
  const int64_t copyBytes = int64_t{size.width} * size.height;
  if (!image->hold.Resize(HeldBytes(*image) + copyBytes)) {
    LowMemory(image);
    return false;
  }
  const bool replacing = !image->grey.empty();
  std::vector<uint8_t> copy(static_cast<size_t>(copyBytes));
  const Outcome outcome = DecodeInto(*image, copy.data(), size.width, size.height);
  if (outcome != Outcome::kDecoded) {
    if (outcome == Outcome::kNoMemory) {
      LowMemory(image);
    } else {
      Fail(image);
    }
    return false;
  }
  FreeFile(image);
  image->grey.swap(copy);
  std::vector<uint8_t>().swap(copy);
  // A first copy is revealed a band at a time; a larger copy in place of one shown is shown whole.
  image->map = TPixelMap{size.width, size.height, replacing ? size.height : 0, image->grey.data()};
  image->state = replacing ? TWWWImage::State::Complete : TWWWImage::State::Revealing;
  image->hold.Resize(HeldBytes(*image));
  return true;
}

void ImageStore::FollowDrawnSize(TWWWImage* image, std::vector<Revealed>* changed) {
  const Size size = HeldSize(*image);
  const Size held{image->map.width, image->map.height};
  if (size.Empty() || size == held || image->fetchAgain) return;
  if (image->grey.empty() || size.width > held.width || size.height > held.height) {
    // The copy has less than the new size shows: the file is decoded again at that size.
    image->state = TWWWImage::State::Loading;
    image->fetchAgain = true;
    return;
  }
  const int64_t copyBytes = int64_t{size.width} * size.height;
  if (!image->hold.Resize(HeldBytes(*image) + copyBytes)) return;  // drawn scaled meanwhile
  std::vector<uint8_t> copy(static_cast<size_t>(copyBytes));
  ScaleGrey(image->grey.data(), held.width, held.height, copy.data(), size.width, size.height);
  int32_t rows = size.height;
  while (rows > 0 && SourceRowEnd(rows, held.height, size.height) > image->map.decodedRows) --rows;
  image->grey.swap(copy);
  std::vector<uint8_t>().swap(copy);
  image->map = TPixelMap{size.width, size.height, rows, image->grey.data()};
  image->hold.Resize(HeldBytes(*image));
  changed->push_back({image, 0, rows});
}

bool ImageStore::Work(int32_t rowsPerImage, int32_t deadline, bool layoutPending,
                      std::vector<Revealed>* changed) {
  bool more = false;
  bool decoded = false;
  for (const auto& [url, owned] : images_) {
    TWWWImage* image = owned.get();
    if (!layoutPending && image->drawnKnown &&
        (image->state == TWWWImage::State::Revealing || image->state == TWWWImage::State::Complete)) {
      FollowDrawnSize(image, changed);
    }
    if (image->state == TWWWImage::State::Decoding) {
      if (layoutPending || !image->drawnKnown) continue;
      if (decoded && TicksBetween(deadline, slimGetTickCountPeer()) > 0) {
        more = true;
        continue;
      }
      decoded = true;
      if (!Decode(image)) {
        changed->push_back({image, 0, 0});
        continue;
      }
      if (image->state == TWWWImage::State::Complete) {
        changed->push_back({image, 0, image->map.height});
        continue;
      }
    }
    if (image->state != TWWWImage::State::Revealing) continue;
    const int32_t first = image->map.decodedRows;
    const int32_t end = std::min(image->map.height, first + std::max(1, rowsPerImage));
    image->map.decodedRows = end;
    if (end == image->map.height) {
      image->state = TWWWImage::State::Complete;
    } else {
      more = true;
    }
    changed->push_back({image, first, end});
  }
  return more;
}

bool ImageStore::Busy() const {
  for (const auto& [url, image] : images_) {
    if (!image->Settled() || image->fetchAgain) return true;
  }
  return false;
}

bool ImageStore::Working(bool layoutPending) const {
  for (const auto& [url, image] : images_) {
    if (image->state == TWWWImage::State::Revealing ||
        (image->state == TWWWImage::State::Decoding && image->drawnKnown && !layoutPending)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> ImageStore::TakeFetchesAgain() {
  std::vector<std::string> urls;
  for (const auto& [url, image] : images_) {
    if (!image->fetchAgain) continue;
    image->fetchAgain = false;
    urls.push_back(url);
  }
  return urls;
}

const uint8_t* ImageStore::PixelsAt(TWWWImage* image, int32_t width, int32_t height,
                                    int32_t* rows, Scaled* scaled) {
  *rows = 0;
  const TPixelMap& map = image->map;
  if (image->grey.empty() || map.decodedRows <= 0 || width <= 0 || height <= 0) return nullptr;
  if (width == map.width && height == map.height) {
    *rows = map.decodedRows;
    return image->grey.data();
  }
  if (!AcceptableSize(width, height) || !scaled->hold.Resize(int64_t{width} * height)) {
    return nullptr;
  }
  scaled->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  ScaleGrey(image->grey.data(), map.width, map.height, scaled->pixels.data(), width, height);
  int32_t final = height;
  while (final > 0 && SourceRowEnd(final, map.height, height) > map.decodedRows) --final;
  *rows = final;
  return final > 0 ? scaled->pixels.data() : nullptr;
}

}  // namespace nfkit::page
