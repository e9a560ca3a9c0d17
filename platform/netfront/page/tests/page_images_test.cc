// Images as a reader sees them come: rows revealed over several passes, each format decoded,
// a late size that moves the text below, a scaled image, an image that cannot be had.
#include <gtest/gtest.h>

#include <optional>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/port/nf_grey.h"
#include "platform/netfront/page/image_store.h"

#include "platform/netfront/page/tests/page_image_files.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/page/tests/png_kinds.h"
#include "platform/netfront/page/tests/support/photos.h"

namespace nfkit::page::testing {
namespace {

using screenawt::testing::Pixel;

constexpr char kPage[] = "http://pages.test/index.html";
constexpr uint8_t kClear = NF_GREY_TRANSPARENT;

// A limit on the kit heap `bytes` above what it holds now, for as long as it lives.
struct HeapRoom {
  explicit HeapRoom(int64_t bytes) { Heap::Kit().SetLimit(Heap::Kit().InUse() + bytes); }
  ~HeapRoom() { Heap::Kit().SetLimit(0); }
};

// The grey copy an image is held in.
std::vector<uint8_t> HeldGreys(TWWWImage* image, int32_t* width, int32_t* height) {
  const TPixelMap* map = TWWWImage_LockPixelMap(image);
  std::vector<uint8_t> greys;
  if (map != nullptr && map->pixels != nullptr) {
    greys.assign(map->pixels, map->pixels + static_cast<size_t>(map->width) * map->height);
  }
  *width = map != nullptr ? map->width : -1;
  *height = map != nullptr ? map->height : -1;
  TWWWImage_UnlockPixelMap(image);
  return greys;
}

class PageImageTest : public PageTest {
 protected:
  // Answers the request for `url` with `file` (whole) and runs one pass.
  void Answer(Page* page, const std::string& url, const std::string& file, bool ok = true) {
    const RecordingHost::Request* request = host_.Find(url);
    ASSERT_NE(request, nullptr) << url;
    if (!file.empty()) page->OnResourceData(request->id, file.data(), file.size());
    page->OnResourceDone(request->id, ok);
  }
  // The box of the page's only image, or an empty rectangle.
  static TRect ImageBox(Page* page) {
    for (const TDisplayItem& item : page->DisplayItems()) {
      if (item.image != nullptr && !item.isRoot) return item.rect;
    }
    return TRect{};
  }
  int Requests(const std::string& url) const {
    int count = 0;
    for (const auto& request : host_.requests) count += request.url == url;
    return count;
  }
  // The image of the page's only <img>.
  static TWWWImage* OnlyImage(Page* page) {
    for (const TDisplayItem& item : page->DisplayItems()) {
      if (item.image != nullptr && !item.isRoot) return item.image;
    }
    return nullptr;
  }
};

TEST_F(PageImageTest, ImageIsRevealedInRowsOverSeveralPasses) {
  auto page = Load("<body style='margin:0'><img src='dark.png'></body>");
  const int kRows = 200;
  Answer(page.get(), "http://pages.test/dark.png", Png(40, kRows, GreyPixels(40, kRows, [](int, int) { return 0; })));
  TWWWImage* image = OnlyImage(page.get());
  ASSERT_NE(image, nullptr);

  std::vector<int32_t> rowsSeen;
  host_.invalidated.clear();
  while (page->Update(100)) {
    const TPixelMap* map = TWWWImage_LockPixelMap(image);
    ASSERT_NE(map, nullptr);
    rowsSeen.push_back(map->decodedRows);
    EXPECT_EQ(map->height, kRows);
    if (map->decodedRows < kRows) {
      // What a repaint shows now: the decoded rows dark, the rows below still white.
      PaintScreen(page.get());
      EXPECT_EQ(Pixel(20, map->decodedRows - 1), 0);
      EXPECT_EQ(Pixel(20, map->decodedRows), 255);
    }
    TWWWImage_UnlockPixelMap(image);
  }
  ASSERT_GE(rowsSeen.size(), 3u);  // several passes
  EXPECT_TRUE(std::is_sorted(rowsSeen.begin(), rowsSeen.end()));
  EXPECT_LT(rowsSeen.front(), kRows);
  EXPECT_EQ(TWWWImage_LockPixelMap(image)->decodedRows, kRows);
  TWWWImage_UnlockPixelMap(image);
  // Each pass asked for the band it revealed to be painted, and the bands cover the image.
  int32_t covered = 0;
  for (const TRect& area : host_.invalidated) covered = std::max(covered, area.y + area.height);
  EXPECT_EQ(covered, kRows);
  EXPECT_TRUE(page->Complete());
  EXPECT_GE(page->ContentHeight(), kRows);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, 40, kRows}), 40 * kRows);
}

TEST_F(PageImageTest, EachFormatIsDecoded) {
  const auto stripes = GreyPixels(16, 16, [](int, int y) { return y < 8 ? 0 : 255; });
  const struct { const char* name; std::string file; } kFiles[] = {
      {"a.png", Png(16, 16, stripes)}, {"a.jpg", Jpeg(16, 16, stripes)}, {"a.gif", Gif(16, 16, stripes)}};
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    StartScreen(kWidth, kHeight);
    auto page = Load(std::string("<body style='margin:0'><img src='") + file.name + "'></body>");
    Answer(page.get(), std::string("http://pages.test/") + file.name, file.file);
    Settle(page.get());
    EXPECT_TRUE(page->Complete());
    PaintScreen(page.get());
    EXPECT_GE(DarkPixels({0, 0, 16, 8}), 16 * 8 - 8);  // the black top half (JPEG may blur an edge)
    EXPECT_LE(DarkPixels({0, 8, 16, 8}), 8);
  }
}

TEST_F(PageImageTest, AnImageWhoseSizeArrivesLateMovesWhatFollows) {
  auto page = Load("<body style='margin:0'><img src='late.png'><div id=after style='height:10px;"
                   "background:#000'></div></body>");
  const int32_t before = page->ContentHeight();
  const int layouts = host_.layouts;
  const std::string file = Png(30, 120, GreyPixels(30, 120, [](int, int) { return 128; }));
  const RecordingHost::Request* request = host_.Find("http://pages.test/late.png");
  ASSERT_NE(request, nullptr);
  // Only the header has come: the size is known, the pixels are not.
  page->OnResourceData(request->id, file.data(), 40);
  Settle(page.get());
  EXPECT_GT(host_.layouts, layouts);
  EXPECT_GE(page->ContentHeight(), before + 120 - 20);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, kWidth, 100}), 0);          // the image's box, still empty
  EXPECT_GT(DarkPixels({0, 120, kWidth, 30}), 10 * 100);  // the block below it moved down
}

TEST_F(PageImageTest, AnImageIsShownAtTheSizeItsElementGives) {
  auto page = Load("<body style='margin:0'><img src='big.png' width=20 height=10></body>");
  Answer(page.get(), "http://pages.test/big.png", Png(40, 20, GreyPixels(40, 20, [](int, int) { return 0; })));
  Settle(page.get());
  PaintScreen(page.get());
  TRect box{};
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.image != nullptr) box = item.rect;
  }
  EXPECT_EQ(box.width, 20);
  EXPECT_EQ(box.height, 10);
  EXPECT_EQ(DarkPixels(box), 20 * 10);
  EXPECT_EQ(DarkPixels({0, 0, 60, 60}), 20 * 10);
}

TEST_F(PageImageTest, AnImageThatCannotBeHadEndsCompleteWithNothingToWaitFor) {
  for (bool fetched : {false, true}) {
    SCOPED_TRACE(fetched ? "bad data" : "failed fetch");
    auto page = Load("<body><img src='gone.png' width=10 height=10><p>text</p></body>");
    EXPECT_FALSE(page->Complete());
    Answer(page.get(), "http://pages.test/gone.png", fetched ? "not an image at all" : "", fetched);
    Settle(page.get());
    EXPECT_TRUE(page->Complete());
    TWWWImage* image = OnlyImage(page.get());
    ASSERT_NE(image, nullptr);
    const TPixelMap* map = TWWWImage_LockPixelMap(image);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->decodedRows, map->height);
    TWWWImage_UnlockPixelMap(image);
    for (const TDisplayItem& item : page->DisplayItems()) {
      if (item.image == image) {
        EXPECT_NE(TPageEditor_ElementFlags(page->Editor(), item.element) & TELEMENT_FLAG_NO_IMAGE, 0);
      }
    }
  }
}

// A colour picture of 4 x 2: red, green, blue, grey 128 / white, black, #336699, transparent.
const std::vector<uint8_t> kPicture = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,   255, 255,
                                       128, 128, 128, 255, 255, 255, 255, 255, 0, 0, 0, 255,
                                       0x33, 0x66, 0x99, 255, 9, 9, 9, 0};

TEST_F(PageImageTest, AnImageIsHeldInOneGreyByteAPixelAtTheSizeItIsDrawn) {
  const struct {
    const char* name;
    const char* size;  // the <img>'s attributes
    int32_t width, height;
    std::vector<uint8_t> greys;
  } kCases[] = {
      {"its own size", "", 4, 2, {76, 149, 28, 128, 255, 0, 92, kClear}},
      {"half: each grey the average of the visible pixels it covers", "width=2 height=1", 2, 1,
       {120, 83}},
      {"twice: each pixel repeated", "width=8 height=4", 8, 4,
       {76, 76, 149, 149, 28, 28, 128, 128, 76, 76, 149, 149, 28, 28, 128, 128,
        255, 255, 0, 0, 92, 92, kClear, kClear, 255, 255, 0, 0, 92, 92, kClear, kClear}},
  };
  const std::string file = PngRgba(4, 2, kPicture);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto page = Load(std::string("<body style='margin:0'><img src='p.png' ") + c.size + "></body>");
    Answer(page.get(), "http://pages.test/p.png", file);
    Settle(page.get());
    TWWWImage* image = OnlyImage(page.get());
    ASSERT_NE(image, nullptr);
    int32_t width = 0, height = 0;
    EXPECT_EQ(HeldGreys(image, &width, &height), c.greys);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // One copy: the file is gone, and the heap holds the record and its greys.
    EXPECT_TRUE(image->bytes.empty());
    EXPECT_LE(image->hold.Bytes(),
              static_cast<int64_t>(sizeof(TWWWImage) + image->url.size() +
                                   c.greys.size()));
    EXPECT_TRUE(page->Complete());
  }
}

// Every kind of PNG gives the greys of its colours (RGBToGray), its transparency kept, whether it
// is read a row at a time or, interlaced, whole.
TEST_F(PageImageTest, EveryKindOfPngGivesTheGreysOfItsColours) {
  // Grey kinds, 4 x 2: white, black, 128, a transparent pixel where the kind has alpha / 200,
  // 127, 1, 30.
  const std::vector<uint8_t> greys = {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255, 64, 64, 64, 0,
                                      200, 200, 200, 255, 127, 127, 127, 255, 1, 1, 1, 255, 30, 30, 30, 255};
  const PngKind kKinds[] = {
      {"palette with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16, false},
      {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false},
      {"RGBA, interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
      {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
      {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, false},
  };
  for (const PngKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const bool colour = kind.colourType & PNG_COLOR_MASK_COLOR;
    const bool alpha = kind.colourType & PNG_COLOR_MASK_ALPHA || kind.colourType == PNG_COLOR_TYPE_PALETTE;
    const std::vector<uint8_t>& picture = colour ? kPicture : greys;
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < picture.size(); i += 4) {
      const uint8_t* p = &picture[i];
      uint8_t grey = static_cast<uint8_t>(RGBToGray(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2])));
      if (kind.bitDepth == 1) grey = grey & 0x80 ? 255 : 0;
      if (grey == kClear) grey = 0;
      expected.push_back(alpha && p[3] < 128 ? kClear : grey);
    }
    auto page = Load("<body style='margin:0'><img src='k.png'></body>");
    Answer(page.get(), "http://pages.test/k.png", PngOf(kind, 4, 2, picture));
    Settle(page.get());
    int32_t width = 0, height = 0;
    EXPECT_EQ(HeldGreys(OnlyImage(page.get()), &width, &height), expected);
    EXPECT_EQ(width, 4);
  }
}

// An interlaced PNG comes a pass at a time over the whole picture, yet gives the copy its rows
// would: the same greys and holes at the file's size, smaller, larger and squeezed one way.
// Its first IDAT chunk may be empty (libFuzzer's find: the whole-picture decoder read it into no
// buffer at all).
TEST_F(PageImageTest, AnInterlacedPngGivesTheCopyItsRowsWould) {
  constexpr int kWidth = 13, kHeight = 11;  // passes of uneven sizes
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 23),
                               static_cast<uint8_t>((x * y) & 255),
                               static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 255)});
    }
  }
  const std::string rows = PngOf({"", PNG_COLOR_TYPE_RGBA, 8, false}, kWidth, kHeight, rgba);
  std::string passes = PngOf({"", PNG_COLOR_TYPE_RGBA, 8, true}, kWidth, kHeight, rgba);
  const char kEmptyIdat[] = "\0\0\0\0IDAT\x35\xAF\x06\x1E";
  passes.insert(passes.find("IDAT") - 4, kEmptyIdat, sizeof(kEmptyIdat) - 1);
  const char* kSizes[] = {"", "width=5 height=4", "width=40 height=30", "width=30 height=6"};
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> greys[2];
    int32_t widths[2] = {}, heights[2] = {};
    const std::string* files[2] = {&rows, &passes};
    for (int i = 0; i < 2; ++i) {
      auto page = Load(std::string("<body style='margin:0'><img src='i.png' ") + size + "></body>");
      Answer(page.get(), "http://pages.test/i.png", *files[i]);
      Settle(page.get());
      TWWWImage* image = OnlyImage(page.get());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->state, TWWWImage::State::Complete) << (i ? "interlaced" : "rows");
      greys[i] = HeldGreys(image, &widths[i], &heights[i]);
    }
    ASSERT_FALSE(greys[0].empty());
    EXPECT_EQ(greys[1], greys[0]);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(heights[1], heights[0]);
  }
}

// A JPEG whose Huffman table claims more codes than a table holds (a decoder that trusts
// the count overruns its tables) is refused: the page ends complete, the image left out, its box kept.
TEST_F(PageImageTest, AJpegWithAnOverlongHuffmanTableIsRefused) {
  std::string file = Jpeg(16, 16, GreyPixels(16, 16, [](int x, int) { return x * 16; }));
  const size_t table = file.find("\xFF\xC4");
  ASSERT_NE(table, std::string::npos);
  // Its 16 counts (after the length and the class byte) say 16 x 32 = 512 codes.
  for (size_t i = table + 5; i < table + 21; ++i) file[i] = 32;
  auto page = Load("<body style='margin:0'><img src='h.jpg' width=16 height=16><p>after</p></body>");
  Answer(page.get(), "http://pages.test/h.jpg", file);
  Settle(page.get());
  EXPECT_TRUE(page->Complete());
  TWWWImage* image = OnlyImage(page.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->state, TWWWImage::State::Failed);
  EXPECT_EQ(ImageBox(page.get()).height, 16);
}

TEST_F(PageImageTest, TransparentPixelsLeaveWhatIsBehindThem) {
  // White, transparent, black, and alpha 127 (transparent) over a grey 128 background.
  const std::vector<uint8_t> rgba = {255, 255, 255, 255, 255, 255, 255, 0,
                                     0,   0,   0,   255, 0,   0,   0,   127};
  auto page = Load("<body style='margin:0'><div style='background:#808080;height:40px'>"
                   "<img src='t.png' width=40 height=10 style='display:block'></div></body>");
  Answer(page.get(), "http://pages.test/t.png", PngRgba(4, 1, rgba));
  Settle(page.get());
  PaintScreen(page.get());
  for (int32_t y : {0, 9}) {
    EXPECT_EQ(screenawt::testing::Pixel(5, y), 255);
    EXPECT_EQ(screenawt::testing::Pixel(15, y), 0xAA);  // the background's screen grey
    EXPECT_EQ(screenawt::testing::Pixel(25, y), 0);
    EXPECT_EQ(screenawt::testing::Pixel(35, y), 0xAA);
  }
}

TEST_F(PageImageTest, AnImageDrawnAtTwoSizesIsHeldAtTheLargerAndShownAtBoth) {
  auto page = Load("<body style='margin:0'><img src='b.png' width=20 height=20><br>"
                   "<img src='b.png' width=40 height=10></body>");
  Answer(page.get(), "http://pages.test/b.png", Png(30, 30, GreyPixels(30, 30, [](int, int) { return 0; })));
  Settle(page.get());
  TWWWImage* image = OnlyImage(page.get());
  ASSERT_NE(image, nullptr);
  int32_t width = 0, height = 0;
  EXPECT_EQ(HeldGreys(image, &width, &height).size(), 40u * 20u);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 20);
  PaintScreen(page.get());
  std::vector<TRect> boxes;
  for (const TDisplayItem& item : page->DisplayItems()) {
    if (item.image == image) boxes.push_back(item.rect);
  }
  ASSERT_EQ(boxes.size(), 2u);
  for (const TRect& box : boxes) EXPECT_EQ(DarkPixels(box), int64_t{box.width} * box.height);
}

TEST_F(PageImageTest, ANewLayoutScalesTheCopyDownOrFetchesTheFileAgainForALargerOne) {
  const std::string url = "http://pages.test/w.png";
  const std::string file = Png(400, 40, GreyPixels(400, 40, [](int x, int) { return x < 200 ? 0 : 255; }));
  PageSettings settings;
  auto page = Load("<body style='margin:0'><img src='w.png' style='display:block;max-width:100%'></body>", settings);
  Answer(page.get(), url, file);
  Settle(page.get());
  TWWWImage* image = OnlyImage(page.get());
  ASSERT_NE(image, nullptr);
  const struct {
    int32_t viewport;
    int32_t width, height;
    int requests;  // of the file, so far
  } kSteps[] = {{600, 400, 40, 1}, {200, 200, 20, 1}, {100, 100, 10, 1}, {600, 400, 40, 2}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.viewport);
    settings.viewportWidth = step.viewport;
    page->SetSettings(settings);
    Settle(page.get());
    if (step.requests > 1) {
      // Fetched again: the smaller copy is shown meanwhile, scaled to the new box.
      ASSERT_EQ(Requests(url), step.requests);
      EXPECT_FALSE(page->Complete());
      StartScreen(kWidth, kHeight);
      PaintScreen(page.get());
      EXPECT_GT(DarkPixels({0, 0, 200, 40}), 190 * 38);
      const RecordingHost::Request& again = host_.requests.back();
      page->OnResourceData(again.id, file.data(), file.size());
      page->OnResourceDone(again.id, true);
      Settle(page.get());
    }
    EXPECT_EQ(Requests(url), step.requests);
    int32_t width = 0, height = 0;
    HeldGreys(image, &width, &height);
    EXPECT_EQ(width, step.width);
    EXPECT_EQ(height, step.height);
    EXPECT_TRUE(page->Complete());
    StartScreen(kWidth, kHeight);
    PaintScreen(page.get());
    // The left half black, the right half white, at the new size.
    EXPECT_GE(DarkPixels({0, 0, step.width / 2, step.height}), int64_t{step.width / 2 - 1} * step.height);
    EXPECT_EQ(DarkPixels({step.width / 2 + 1, 0, step.width / 2 - 1, step.height}), 0);
  }
}

TEST_F(PageImageTest, AFetchForALargerCopyThatFailsKeepsTheCopyShown) {
  const std::string url = "http://pages.test/w.png";
  const std::string file = Png(400, 40, GreyPixels(400, 40, [](int, int) { return 0; }));
  const struct {
    const char* name;
    std::string again;        // what the second fetch brings
    int64_t room;             // heap room while it comes (0: no limit)
    int imageNoMemory;
  } kCases[] = {
      {"a broken file", file.substr(0, 60) + std::string(200, 'x'), 0, 0},
      {"no room for the larger copy", file, static_cast<int64_t>(file.size()) + 4000, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int requestsBefore = Requests(url);
    const int shortagesBefore = host_.imageNoMemory;
    PageSettings settings;
    settings.viewportWidth = 100;
    auto page = Load("<body style='margin:0'><img src='w.png' style='display:block;max-width:100%'></body>",
                     settings);
    Answer(page.get(), url, file);
    Settle(page.get());
    TWWWImage* image = OnlyImage(page.get());
    ASSERT_NE(image, nullptr);
    settings.viewportWidth = 600;
    page->SetSettings(settings);
    Settle(page.get());
    ASSERT_EQ(Requests(url), requestsBefore + 2);
    {
      std::optional<HeapRoom> room;
      if (c.room > 0) room.emplace(c.room);
      const RecordingHost::Request& again = host_.requests.back();
      page->OnResourceData(again.id, c.again.data(), c.again.size());
      page->OnResourceDone(again.id, true);
      Settle(page.get());
    }
    EXPECT_TRUE(page->Complete());
    EXPECT_EQ(host_.imageNoMemory - shortagesBefore, c.imageNoMemory);
    int32_t width = 0, height = 0;
    EXPECT_EQ(HeldGreys(image, &width, &height).size(), 100u * 10u);
    StartScreen(kWidth, kHeight);
    PaintScreen(page.get());
    // The smaller copy scaled to the new box.
    EXPECT_GT(DarkPixels({0, 0, 400, 40}), 390 * 38);
  }
}

TEST_F(PageImageTest, AnImageTooLargeForTheHeapIsLeftOutAndItsBoxKept) {
  auto page = Load("<body style='margin:0'><img src='big.png'><p id=after>after</p></body>");
  const std::string file = Png(300, 300, GreyPixels(300, 300, [](int, int) { return 0; }));
  {
    // Room for the file, not for its copy of 90,000 bytes.
    HeapRoom room(static_cast<int64_t>(file.size()) + 40000);
    Answer(page.get(), "http://pages.test/big.png", file);
    Settle(page.get());
  }
  EXPECT_EQ(host_.imageNoMemory, 1);
  EXPECT_EQ(host_.noMemory, 0);
  EXPECT_TRUE(page->Complete());
  TRect box = ImageBox(page.get());
  EXPECT_EQ(box.width, 300);
  EXPECT_EQ(box.height, 300);
  EXPECT_GE(page->ContentHeight(), 300);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, 300, 300}), 0);   // left out
  EXPECT_GT(DarkPixels({0, 300, kWidth, 60}), 0);  // the text below still in its place
}

TEST_F(PageImageTest, AnImageAddressIsAPageOfItsOwnNoWiderThanTheView) {
  const struct {
    int32_t width, height;
    int32_t shownWidth, shownHeight;
  } kCases[] = {{100, 50, 100, 50}, {1200, 100, 600, 50}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.width);
    StartScreen(kWidth, kHeight);
    Page page(&host_, "http://pages.test/picture.png", PageSettings());
    page.SetContentType("image/png", "");
    EXPECT_TRUE(page.IsImageDocument());
    const std::string file = Png(c.width, c.height, GreyPixels(c.width, c.height, [](int, int) { return 0; }));
    page.AppendDocument(file.data(), file.size() / 2);
    Settle(&page);
    EXPECT_FALSE(page.Complete());
    page.AppendDocument(file.data() + file.size() / 2, file.size() - file.size() / 2);
    page.FinishDocument();
    Settle(&page);
    EXPECT_TRUE(page.Complete());
    EXPECT_EQ(Requests("http://pages.test/picture.png"), 0);  // the document's bytes were the file
    TRect box = ImageBox(&page);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, c.shownWidth);
    EXPECT_EQ(box.height, c.shownHeight);
    PaintScreen(&page);
    EXPECT_EQ(DarkPixels({0, 0, kWidth, kHeight}), int64_t{c.shownWidth} * c.shownHeight);
  }
}

// A large photo as the page address, its file come in the pieces a connection gives, is decoded
// into its grey copy at the view's width, never at its own size: while it decodes, the heap holds
// beyond the file no more than the copy, half as much again for the decoder's rows, and the
// decoder's fixed tables (kDecoderTables), whatever the photo's own size.
TEST_F(PageImageTest, ALargePhotoIsDecodedIntoItsCopyAtTheViewsWidthNeverAtItsOwnSize) {
  constexpr int64_t kDecoderTables = 256 * 1024;
  const nfkit::testing::Photo small{1000, 750}, large{3000, 2250};
  const struct {
    const char* name;
    nfkit::testing::Photo photo;
    std::string file;
  } kCases[] = {
      {"PNG of 1000 x 750", small, nfkit::testing::PhotoPng(small)},
      {"PNG of 3000 x 2250", large, nfkit::testing::PhotoPng(large)},
      {"JPEG of 3000 x 2250", large, nfkit::testing::PhotoJpeg(large, false)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HeapRoom room(8 << 20);
    Page page(&host_, "http://pages.test/photo", PageSettings());
    page.SetContentType(c.file[0] == '\xFF' ? "image/jpeg" : "image/png", "");
    for (size_t at = 0; at < c.file.size(); at += 16 * 1024) {
      page.AppendDocument(c.file.data() + at, std::min<size_t>(16 * 1024, c.file.size() - at));
    }
    page.FinishDocument();
    EXPECT_EQ(host_.imageNoMemory, 0);
    const int64_t withFile = Heap::Kit().InUse();
    Heap::Kit().ResetPeak();
    Settle(&page);
    ASSERT_TRUE(page.Complete());
    EXPECT_EQ(host_.imageNoMemory, 0);
    const int32_t shownHeight = static_cast<int32_t>(int64_t{c.photo.height} * kWidth / c.photo.width);
    const TRect box = ImageBox(&page);
    EXPECT_EQ(box.width, kWidth);
    EXPECT_EQ(box.height, shownHeight);
    const int64_t copy = int64_t{kWidth} * shownHeight;
    const int64_t decoding = Heap::Kit().Peak() - withFile;
    EXPECT_LE(decoding, copy + copy / 2 + kDecoderTables);
    // The file is gone once decoded: the copy stays.
    EXPECT_LE(Heap::Kit().InUse(), withFile - static_cast<int64_t>(c.file.size()) + copy + 4096);
    // Dark where the photo is, light elsewhere, at the view's width.
    PaintScreen(&page);
    const int32_t darkWidth = kWidth / 2, darkHeight = shownHeight / 2;
    EXPECT_EQ(DarkPixels({1, 1, darkWidth - 2, darkHeight - 2}), int64_t{darkWidth - 2} * (darkHeight - 2));
    EXPECT_EQ(DarkPixels({darkWidth + 1, 0, kWidth - darkWidth - 1, shownHeight}), 0);
    EXPECT_EQ(DarkPixels({0, darkHeight + 1, kWidth, shownHeight - darkHeight - 1}), 0);
  }
}

}  // namespace
}  // namespace nfkit::page::testing
