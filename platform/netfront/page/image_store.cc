#include "platform/netfront/page/image_store.h"

#include "browser/port/clock_peers.h"
#include "platform/netfront/base/ticks.h"

#include <string.h>

#include <algorithm>

#include <unordered_set>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace nfkit::page {
namespace {

// Larger files and images are refused: the device has no room for them anyway.
constexpr size_t kLargestFile = 8 * 1024 * 1024;
constexpr int64_t kLargestImagePixels = 8 * 1024 * 1024;

std::unordered_set<const TWWWImage*>& LiveImages() {
  static std::unordered_set<const TWWWImage*> live;
  return live;
}

bool AcceptableSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= STBI_MAX_DIMENSIONS &&
         height <= STBI_MAX_DIMENSIONS && width * height <= kLargestImagePixels;
}

int64_t HeldBytes(const TWWWImage& image) {
  int64_t bytes = static_cast<int64_t>(sizeof(TWWWImage) + image.url.size() +
                                       image.bytes.capacity() + image.decoded.capacity() +
                                       image.pixels.capacity());
  for (const auto& scaled : image.scaled) bytes += static_cast<int64_t>(scaled->pixels.capacity());
  return bytes;
}

// Reads the header when enough of the file has come.
bool ReadSize(TWWWImage* image) {
  int width = 0, height = 0, components = 0;
  if (image->bytes.empty() || image->bytes.size() > INT32_MAX) return false;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(image->bytes.data()),
                             static_cast<int>(image->bytes.size()), &width, &height, &components)) {
    return false;
  }
  if (!AcceptableSize(width, height)) return false;
  image->width = width;
  image->height = height;
  image->map.width = width;
  image->map.height = height;
  return true;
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

void ImageStore::Fail(TWWWImage* image) {
  image->state = TWWWImage::State::Failed;
  std::string().swap(image->bytes);
  std::vector<uint8_t>().swap(image->decoded);
  std::vector<uint8_t>().swap(image->pixels);
  image->scaled.clear();
  image->map = TPixelMap{};
  image->hold.Resize(HeldBytes(*image));
}

bool ImageStore::AddBytes(TWWWImage* image, const char* data, size_t length) {
  if (image->state != TWWWImage::State::Loading || length == 0) return false;
  const size_t needed = image->bytes.size() + length;
  const size_t capacity = std::max(needed, std::min(2 * image->bytes.capacity(), kLargestFile));
  if (length > kLargestFile - image->bytes.size() ||
      !image->hold.Resize(HeldBytes(*image) + static_cast<int64_t>(capacity - image->bytes.capacity()))) {
    Fail(image);
    return false;
  }
  image->bytes.reserve(capacity);
  image->bytes.append(data, length);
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

bool ImageStore::Decode(TWWWImage* image) {
  const int64_t pixelBytes = static_cast<int64_t>(image->width) * image->height * 4;
  // stb's buffer and ours are both held until the last row is revealed.
  if (!image->hold.Resize(HeldBytes(*image) + 2 * pixelBytes)) return false;
  int width = 0, height = 0, components = 0;
  stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(image->bytes.data()),
                                        static_cast<int>(image->bytes.size()), &width, &height,
                                        &components, 4);
  if (rgba == nullptr) return false;
  if (width != image->width || height != image->height) {
    stbi_image_free(rgba);
    return false;
  }
  image->decoded.assign(rgba, rgba + pixelBytes);
  stbi_image_free(rgba);
  std::string().swap(image->bytes);
  image->pixels.assign(static_cast<size_t>(pixelBytes), 0);
  image->map = TPixelMap{image->width, image->height, 0, image->pixels.data()};
  image->state = TWWWImage::State::Revealing;
  image->hold.Resize(HeldBytes(*image));
  return true;
}

bool ImageStore::Work(int32_t rowsPerImage, int32_t deadline, std::vector<Revealed>* changed) {
  bool more = false;
  bool decoded = false;
  for (const auto& [url, owned] : images_) {
    TWWWImage* image = owned.get();
    if (image->state == TWWWImage::State::Decoding) {
      if (decoded && TicksBetween(deadline, slimGetTickCountPeer()) > 0) {
        more = true;
        continue;
      }
      decoded = true;
      if (!Decode(image)) {
        Fail(image);
        changed->push_back({image, 0, 0});
        continue;
      }
    }
    if (image->state != TWWWImage::State::Revealing) continue;
    const int32_t first = image->map.decodedRows;
    const int32_t end = std::min(image->height, first + std::max(1, rowsPerImage));
    const size_t rowBytes = static_cast<size_t>(image->width) * 4;
    for (int32_t row = first; row < end; ++row) {
      const uint8_t* in = image->decoded.data() + row * rowBytes;
      uint8_t* out = image->pixels.data() + row * rowBytes;
      for (int32_t x = 0; x < image->width; ++x, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3] < 128 ? 255 : 0;
      }
    }
    image->map.decodedRows = end;
    if (end == image->height) {
      std::vector<uint8_t>().swap(image->decoded);
      image->state = TWWWImage::State::Complete;
      image->hold.Resize(HeldBytes(*image));
    } else {
      more = true;
    }
    changed->push_back({image, first, end});
  }
  return more;
}

bool ImageStore::Busy() const {
  for (const auto& [url, image] : images_) {
    if (!image->Settled()) return true;
  }
  return false;
}

bool ImageStore::Working() const {
  for (const auto& [url, image] : images_) {
    if (image->state == TWWWImage::State::Decoding || image->state == TWWWImage::State::Revealing) {
      return true;
    }
  }
  return false;
}

const uint8_t* ImageStore::PixelsAt(TWWWImage* image, int32_t width, int32_t height,
                                    int32_t* rows) {
  *rows = 0;
  if (image->pixels.empty() || image->map.decodedRows <= 0 || width <= 0 || height <= 0) {
    return nullptr;
  }
  if (width == image->width && height == image->height) {
    *rows = image->map.decodedRows;
    return image->pixels.data();
  }
  if (!AcceptableSize(width, height)) return nullptr;
  TWWWImage::Scaled* scaled = nullptr;
  for (const auto& candidate : image->scaled) {
    if (candidate->width == width && candidate->height == height) scaled = candidate.get();
  }
  if (scaled == nullptr) {
    const int64_t bytes = static_cast<int64_t>(width) * height * 4;
    if (!image->hold.Resize(HeldBytes(*image) + bytes)) {
      return nullptr;
    }
    auto made = std::make_unique<TWWWImage::Scaled>();
    made->width = width;
    made->height = height;
    made->pixels.assign(static_cast<size_t>(bytes), 0);
    scaled = made.get();
    image->scaled.push_back(std::move(made));
  }
  // Nearest source pixel; a row is final once the source row it samples is.
  while (scaled->rows < height) {
    const int32_t sourceRow =
        static_cast<int32_t>(static_cast<int64_t>(scaled->rows) * image->height / height);
    if (sourceRow >= image->map.decodedRows) break;
    const uint8_t* in = image->pixels.data() + static_cast<size_t>(sourceRow) * image->width * 4;
    uint8_t* out = scaled->pixels.data() + static_cast<size_t>(scaled->rows) * width * 4;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sourceX = static_cast<int32_t>(static_cast<int64_t>(x) * image->width / width);
      memcpy(out + x * 4, in + sourceX * 4, 4);
    }
    ++scaled->rows;
  }
  *rows = scaled->rows;
  return scaled->rows > 0 ? scaled->pixels.data() : nullptr;
}

}  // namespace nfkit::page
