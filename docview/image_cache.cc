// The screen and page-image cache of PagoraToPDF: two fixed tables scanned from the first slot.
#include <algorithm>
#include <cstdio>

#include "docview/image_cache.h"
#include "docview/pagora_to_pdf.h"
#include "docview/pdf_log.h"
#include "docview/screen_image.h"
#include "platform/dockit/embed/embed.h"

namespace {

// Numbers the page images of every document in the process; never reset.
int32_t pageUniqueID = 0;

// When low is greater than high, a value below low gives low and every other value gives high;
// each call in this file passes 0 as low.
int clampTo(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Rows of the image that a screen starting at `scrollOffset` shows, never more than the image
// holds below that row.
int visibleRows(int scrollOffset, int screenHeight, int imageHeight) {
  // A negative offset, such as -1 for the last screen, counts as row 0. Example: an image of 1000
  // rows, offset 800 and a screen of 300 rows leaves 200 rows, so 200 is returned; a negative
  // screen height gives 0.
  const int64_t left = static_cast<int64_t>(imageHeight) - (scrollOffset < 0 ? 0 : scrollOffset);
  const int64_t rows = screenHeight < left ? screenHeight : left;
  return rows < 0 ? 0 : static_cast<int>(rows);
}

// A type-4 screen shows rows of its page image from its offset on; an offset outside the image is
// pulled back into it, so that the pixels handed out always lie inside the image. -1 (the last
// screen of the page) is kept and settled when the screen is first fetched.
int clampScrollOffset(int type, int scrollOffset, int imageHeight) {
  // Only the cut fit-width type is clamped. Example: offset 1500 on a 1000-row image becomes 999;
  // on an empty image any offset becomes 0.
  if (type != kFitWidthCut || scrollOffset == -1) return scrollOffset;
  return clampTo(scrollOffset, 0, imageHeight > 0 ? imageHeight - 1 : 0);
}

// visibleHeight is computed from the offset after clamping. For the -1 offset it is the smaller of
// the screen height and the whole image height, and getFromImageCache later uses that count to
// place the last screen.
void fillScreen(PagoraScreenSlot& screen, int32_t id, int imageIndex, const PagoraImageSlot& image,
                int type, int screenHeight, int scrollOffset, int left, int top) {
  screen.screenId = id;
  screen.imageIndex = imageIndex;
  screen.width = image.width;
  screen.scrollOffset = clampScrollOffset(type, scrollOffset, image.height);
  screen.visibleHeight = visibleRows(screen.scrollOffset, screenHeight, image.height);
  screen.leftMargin = left;
  screen.topMargin = top;
}

}  // namespace

// A gap is recorded only when an ink row ends a white run of two or more rows, so white rows at
// the bottom never count. Example: rows white, white, ink give the gap (0, 2); white, ink gives
// none. With zero columns every row is white and no gap is written. A negative rowLength makes
// every row read the first one. out[0] is updated after each gap.
int findBlankRowGaps(const unsigned char* pixels, int rowLength, int firstColumn, int columns,
                     int rows, int* out) {
  out[0] = 0;
  int gaps = 0;
  int blankStart = -1;
  for (int row = 0; row < rows; ++row) {
    bool blank = true;
    const unsigned char* line =
        pixels + static_cast<int64_t>(row) * (rowLength > 0 ? rowLength : 0) + firstColumn;
    for (int x = 0; x < columns && blank; ++x) blank = line[x] == 255;
    if (blank) {
      if (blankStart < 0) blankStart = row;
      continue;
    }
    if (blankStart >= 0 && row - blankStart > 1) {
      out[1 + 2 * gaps] = blankStart;
      out[2 + 2 * gaps] = row;
      out[0] = ++gaps;
    }
    blankStart = -1;
  }
  return gaps;
}

void PagoraToPDF::initImageCache() {
  // Marks every slot free: screenId 0 with imageIndex -1, and image pixels null. Pointers already
  // held are overwritten, not deleted.
  for (PagoraScreenSlot& screen : screenSlots) screen = {0, -1, 0, 0, 0, 0, 0};
  for (PagoraImageSlot& image : imageSlots) {
    image = {0, -1, 0, 0, 0, 0, false, nullptr, false, false};
  }
}

// Because 0 marks a free slot it is never looked up; the first slot holding the id wins.
PagoraScreenSlot* PagoraToPDF::findScreen(int32_t id) {
  if (id == 0) return nullptr;
  for (PagoraScreenSlot& screen : screenSlots) {
    if (screen.screenId == id) return &screen;
  }
  return nullptr;
}

// The non-const lookup changes nothing, so the const version reuses it.
const PagoraScreenSlot* PagoraToPDF::findScreen(int32_t id) const {
  return const_cast<PagoraToPDF*>(this)->findScreen(id);
}

// A bad index and an image whose pixels were freed both give null, so a screen over a released
// image reads as having none.
const PagoraImageSlot* PagoraToPDF::imageOf(const PagoraScreenSlot& screen) const {
  if (screen.imageIndex < 0 || screen.imageIndex >= kCacheSlots) return nullptr;
  const PagoraImageSlot& image = imageSlots[screen.imageIndex];
  return image.pixels != nullptr ? &image : nullptr;
}

// The cache takes the pixels only when an image slot is free. When `pixels` is null or the table
// is full they stay with the caller's unique_ptr, which frees them.
int PagoraToPDF::addToImageCache(int32_t id, int type, int page, int width, int height,
                                 std::unique_ptr<unsigned char[]>& pixels, int /*screenWidth*/,
                                 int screenHeight, int searchHit, int scrollOffset, double /*zoom*/,
                                 int left, int top, bool framed) {
  // A slot without pixels counts as free: a screen over it would later show another page.
  if (pixels == nullptr) return 0;
  // Finds the first image slot that has no pixels.
  int imageIndex = 0;
  while (imageIndex < kCacheSlots && imageSlots[imageIndex].pixels != nullptr) ++imageIndex;
  if (imageIndex == kCacheSlots) {
    docview::kPdfLog.Notice("pdf:err::FAILED TO addToImageCache screenIDObject");
    return 0;
  }
  PagoraImageSlot& image = imageSlots[imageIndex];
  image.page = page;
  image.screenType = type;
  image.width = width < 0 ? 0 : width;
  image.height = height < 0 ? 0 : height;
  // From here the cache owns the buffer, even when no screen slot is found below.
  image.pixels = pixels.release();
  // Images drawn for a search hit are skipped by the short add and by isPageInCache, so plain
  // screens never reuse them.
  image.searchHit = searchHit != -1;
  // The counter is incremented before use, so ids start at 1 and 0 can mean an emptied slot.
  image.uniqueId = ++pageUniqueID;
  // The document's missing-image state at the moment of drawing is copied into the image.
  // isMissingImageErrorInCache reads this copy back later.
  image.missingImage = isMissingImageError() ? 1 : 0;
  image.framed = framed;
  image.oldLayout = false;

  // The screen takes the first free screen slot.
  for (PagoraScreenSlot& screen : screenSlots) {
    if (screen.screenId != 0) continue;
    fillScreen(screen, id, imageIndex, image, type, screenHeight, scrollOffset, left, top);
    return 1;
  }
  // The image stays cached without a screen: a later short add can use it, emptying frees it.
  fprintf(stderr, "========================== FAILED TO addToImageCache screenIDObject = %ld \n",
          static_cast<long>(id));
  return 0;
}

// Reuses the first cached image of the same page and type that was not drawn for a search. Images
// marked oldLayout are not excluded; isScreenOfOldLayout reports such screens. Both margins are
// stored as 0.
int PagoraToPDF::addToImageCache(int32_t id, int type, int page, int /*width*/, int screenHeight,
                                 int scrollOffset) {
  for (int imageIndex = 0; imageIndex < kCacheSlots; ++imageIndex) {
    const PagoraImageSlot& image = imageSlots[imageIndex];
    if (image.pixels == nullptr || image.page != page || image.screenType != type || image.searchHit) {
      continue;
    }
    for (PagoraScreenSlot& screen : screenSlots) {
      if (screen.screenId != 0) continue;
      fillScreen(screen, id, imageIndex, image, type, screenHeight, scrollOffset, 0, 0);
      return 1;
    }
    // With no free screen slot this returns 0 at once, without trying any other matching image.
    return 0;
  }
  return 0;
}

int PagoraToPDF::screenIdInCache(int32_t id) {
  if (findScreen(id) == nullptr) return 0;
  fprintf(stderr, "In cache found it\n");
  return 1;
}

// Unlike getPageNumberFromCache, this also skips search-hit images.
int PagoraToPDF::isPageInCache(int page, int type) const {
  for (const PagoraImageSlot& image : imageSlots) {
    if (isCurrentPageImage(image, page) && image.screenType == type && !image.searchHit) return 1;
  }
  return 0;
}

const PagoraImageSlot* PagoraToPDF::getPageNumberFromCache(int page, int type) const {
  for (const PagoraImageSlot& image : imageSlots) {
    if (isCurrentPageImage(image, page) && image.screenType == type) return &image;
  }
  return nullptr;
}

// Images drawn under a replaced layout never count as the page's current image.
bool PagoraToPDF::isCurrentPageImage(const PagoraImageSlot& image, int page) {
  return image.pixels != nullptr && !image.oldLayout && image.page == page;
}

int PagoraToPDF::isScreenOfOldLayout(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  const PagoraImageSlot* image = screen != nullptr ? imageOf(*screen) : nullptr;
  return image != nullptr && image->oldLayout ? 1 : 0;
}

// Stale images are only marked. They keep their memory until removeFromImageCache or
// emptyImageCache frees them.
void PagoraToPDF::forgetLayoutOfCachedImages() {
  for (PagoraImageSlot& image : imageSlots) {
    if (image.pixels != nullptr) image.oldLayout = true;
  }
}

// This can still be -1 when the last screen of a page has not been fetched yet.
double PagoraToPDF::getScrollOffsetOfScreenInPage(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  return screen != nullptr ? screen->scrollOffset : 0.0;
}

// The height is the screen's visible rows, not the image height. Both pointers must be non-null.
void PagoraToPDF::getImageWidthAndHeight(int32_t id, int* width, int* height) const {
  const PagoraScreenSlot* screen = findScreen(id);
  *width = screen != nullptr ? screen->width : 0;
  *height = screen != nullptr ? screen->visibleHeight : 0;
}

// Only a screen at the top of its page, with offset 0 or the unsettled -1, reports a size. Pixels
// take one byte each, so a 2000 x 1500 image gives 3000000. Larger products are capped at
// INT32_MAX.
int PagoraToPDF::getImageSizeOfPage(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  if (screen == nullptr || screen->scrollOffset > 0) return 0;
  const PagoraImageSlot* image = imageOf(*screen);
  if (image == nullptr) return 0;
  const int64_t size = static_cast<int64_t>(image->width) * image->height;
  return size > INT32_MAX ? INT32_MAX : static_cast<int>(size);
}

// -1 means the screen is unknown.
int PagoraToPDF::getLeftMargin(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  return screen != nullptr ? screen->leftMargin : -1;
}

int PagoraToPDF::getTopMargin(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  return screen != nullptr ? screen->topMargin : -1;
}

// Gives kNoPageMargin when the screen has no live image or the image's page is -1.
PagoraPageMargin PagoraToPDF::marginOfScreen(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  const PagoraImageSlot* image = screen != nullptr ? imageOf(*screen) : nullptr;
  if (image == nullptr || image->page == -1) return kNoPageMargin;
  return getPageMargin(image->page);
}

int PagoraToPDF::getCroppedTopMargin(int32_t id) const {
  const PagoraPageMargin margin = marginOfScreen(id);
  return margin.page == -1 ? -1 : margin.top;
}

int PagoraToPDF::getCroppedLeftMargin(int32_t id) const {
  const PagoraPageMargin margin = marginOfScreen(id);
  return margin.page == -1 ? -1 : margin.left;
}

// Fetching a screen can change state: it removes the search highlight and settles a -1 offset.
const unsigned char* PagoraToPDF::getFromImageCache(int32_t id, int type, int /*ignored*/) {
  PagoraScreenSlot* screen = findScreen(id);
  const PagoraImageSlot* image = screen != nullptr ? imageOf(*screen) : nullptr;
  if (image == nullptr) return nullptr;
  // highlightedPage -1 means no search highlight is shown.
  if (highlightedPage != -1 && highlightedPage != image->page) {
    // The search highlight goes as soon as a screen of another page is shown.
    if (renderer != nullptr) renderer->removeAllHighlights(embed::kHighlightSearch);
    highlightedPage = -1;
  }
  // Every other type hands out the whole page image from its first row.
  if (type != kFitWidthCut) return image->pixels;
  // The settled offset is stored, so later fetches and getScrollOffsetOfScreenInPage see it.
  // Example: 1000 rows with 300 visible gives 700.
  if (screen->scrollOffset == -1) {
    // The last screen of the page: its rows end where the image ends.
    screen->scrollOffset = image->height - screen->visibleHeight;
  }
  // A screen of no rows (stored with a screen height of 0) would otherwise start one row past the
  // image's end.
  const int lastRow = image->height > 0 ? image->height - 1 : 0;
  const int lastFirstRow = image->height - screen->visibleHeight;
  // Example: 1000 rows, 0 visible and offset 999 give lastFirstRow 1000 and lastRow 999, so the
  // first row is 999.
  const int firstRow = clampTo(screen->scrollOffset, 0, lastFirstRow < lastRow ? lastFirstRow : lastRow);
  // Rows are `width` bytes long, one byte per pixel.
  return image->pixels + static_cast<int64_t>(firstRow) * image->width;
}

// The screen is fetched before its size is read, so a -1 offset is settled first. out[0] is
// cleared, so every failure path leaves a count of 0.
int PagoraToPDF::lineGapsOfScreen(int32_t id, int type, int* out) {
  const unsigned char* pixels = getFromImageCache(id, type, 0);
  int width = 0;
  int rows = 0;
  getImageWidthAndHeight(id, &width, &rows);
  out[0] = 0;
  if (pixels == nullptr || rows <= 0) return 0;
  int firstColumn = 0;
  int columns = width;
  // `pixels` is non-null here, so the screen and its image were both found.
  const PagoraImageSlot* image = imageOf(*findScreen(id));
  if (image->framed && width > 0) {
    // The frame's black sides would make every row ink, and the white rows above its bottom band
    // are the page's margin, not the space between two lines.
    firstColumn = docview::kFrameSideColumns;
    columns = std::max(width - 2 * docview::kFrameSideColumns, 0);
    // Finds the image row the screen starts at from how far its pointer lies into the buffer.
    const int64_t firstRow = (pixels - image->pixels) / width;
    // The scan stops before the frame's bottom band. The row count is clamped between 0 and the
    // screen's visible rows.
    const int64_t framedRows = image->height - docview::kFrameBottomRows - firstRow;
    rows = static_cast<int>(std::clamp<int64_t>(framedRows, 0, rows));
  }
  return findBlankRowGaps(pixels, width, firstColumn, columns, rows, out);
}

int PagoraToPDF::isMissingImageErrorInCache(int32_t id) const {
  const PagoraScreenSlot* screen = findScreen(id);
  const PagoraImageSlot* image = screen != nullptr ? imageOf(*screen) : nullptr;
  return image != nullptr && image->missingImage == 1 ? 1 : 0;
}

// The screen slot is always freed. Its image is freed only when no other live screen points at it.
void PagoraToPDF::removeFromImageCache(int32_t id) {
  PagoraScreenSlot* screen = findScreen(id);
  if (screen == nullptr) return;
  const int imageIndex = screen->imageIndex;
  screen->screenId = 0;
  screen->imageIndex = -1;
  // A screen without a valid image has nothing more to release.
  if (imageIndex < 0 || imageIndex >= kCacheSlots) return;
  for (const PagoraScreenSlot& other : screenSlots) {
    if (other.screenId != 0 && other.imageIndex == imageIndex) return;
  }
  delete[] imageSlots[imageIndex].pixels;
  imageSlots[imageIndex].pixels = nullptr;
}

// Frees every screen and every buffer. Fields such as page, searchHit and oldLayout are left as
// they are; a slot is judged free by its null pixels alone.
void PagoraToPDF::emptyImageCache() {
  for (PagoraScreenSlot& screen : screenSlots) {
    screen.screenId = 0;
    screen.imageIndex = -1;
  }
  for (PagoraImageSlot& image : imageSlots) {
    if (image.pixels == nullptr) continue;
    delete[] image.pixels;
    image.pixels = nullptr;
    image.uniqueId = 0;
  }
}
