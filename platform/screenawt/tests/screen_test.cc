/*
 * Exercises the frame buffer operations on a 40 by 30 screen at 4 bits: colour conversion, fills
 * and clips with extreme arguments, overlapping copies checked against a per-pixel reference,
 * dithered levels, call counting and logging, and PNG snapshots read back through libpng's
 * simplified API. Each test starts from sa::Reset, so the screen is white with no clip.
 * SnapshotTest adds a temporary folder and unsets SCREENAWT_SNAPSHOT_DIR after each test.
 */
#include <dirent.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testing/temp_dir.h"
#include "platform/screenawt/screenawt.h"
#include "platform/screenawt/screenawt_testing.h"

namespace sa = screenawt::testing;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sa::Reset(kWidth, kHeight, 4);
    engine_ = getScreenGraphicsEngine();
  }

  // Every pixel gets a value of its own, so that a copy from the wrong place shows.
  static void Pattern() {
    // Values lie in 0 to 250 and are never 255, so every pattern pixel counts as ink. (1, 1) holds
    // 7 + 13 = 20.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) sa::SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 13) % 251));
  }

  // Pixels inside [x0, x1) x [y0, y1) that are not white.
  static int InkIn(int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += sa::Pixel(x, y) != 255;
    return ink;
  }

  ScreenEngine engine_ = 0;
};

TEST_F(ScreenTest, NewScreenIsWhiteAndReportsItsSize) {
  EXPECT_EQ(getFrameBufferWidth(), kWidth);
  EXPECT_EQ(getFrameBufferHeight(), kHeight);
  EXPECT_EQ(getFrameBufferBitPerPixel(), 4);
  EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 0);
}

TEST_F(ScreenTest, SetColorTurnsColourIntoGrey) {
  struct Case { uint32_t colour; uint8_t grey; } cases[] = {
      {0xFF808080, 128}, {0xFFFF0000, 76}, {0x00AAAAAA, 170}, {0xFF000000, 0}};
  for (const Case& c : cases) {
    SetColor(engine_, c.colour);
    DrawPixel(engine_, 1, 1);
    EXPECT_EQ(sa::Pixel(1, 1), c.grey) << std::hex << c.colour;
  }
}

TEST_F(ScreenTest, FillIsClippedToTheScreen) {
  struct Case { int x, y, w, h; int x0, y0, x1, y1; } cases[] = {
      {-5, -5, 10, 10, 0, 0, 5, 5},
      {35, 25, 100, 100, 35, 25, kWidth, kHeight},
      {10, 10, INT_MAX, INT_MAX, 10, 10, kWidth, kHeight},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
      {5, 5, -3, 4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    sa::Reset(kWidth, kHeight, 4);
    SetColor(engine_, 0xFF000000);
    FillRect(engine_, c.x, c.y, c.w, c.h);
    int area = (c.x1 - c.x0) * (c.y1 - c.y0);
    EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), area) << c.x << "," << c.y;
    EXPECT_EQ(InkIn(c.x0, c.y0, c.x1, c.y1), area) << c.x << "," << c.y;
  }
}

TEST_F(ScreenTest, ClipLimitsDrawingUntilRemoved) {
  SetColor(engine_, 0xFF000000);
  ChangeClipRect(engine_, 10, 10, 5, 5);
  FillRect(engine_, 0, 0, kWidth, kHeight);
  DrawPixel(engine_, 2, 2);
  // The 5 by 5 clip takes 25 pixels, and (2, 2) lies outside it.
  EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 25);
  EXPECT_EQ(InkIn(10, 10, 15, 15), 25);

  RemoveClip(engine_);
  DrawPixel(engine_, 2, 2);
  DrawPixel(engine_, -1, 3);
  DrawPixel(engine_, kWidth, 3);
  EXPECT_EQ(sa::Pixel(2, 2), 0);
  // (-1, 3) and (kWidth, 3) are off the screen, so only (2, 2) adds ink: 25 + 1.
  EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 26);
}

TEST_F(ScreenTest, ClipReachingOffTheScreenKeepsOnlyItsScreenPart) {
  SetColor(engine_, 0xFF000000);
  ChangeClipRect(engine_, 30, -10, 100, 15);
  FillRect(engine_, 0, 0, kWidth, kHeight);
  // The clip meets the screen in columns 30 to 40 and rows 0 to 5.
  EXPECT_EQ(InkIn(30, 0, kWidth, 5), 10 * 5);
  EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 10 * 5);
}

TEST_F(ScreenTest, OtherEnginesDrawNothing) {
  SetColor(engine_, 0xFF000000);
  FillRect(engine_ + 1, 0, 0, kWidth, kHeight);
  DrawPixel(engine_ + 1, 1, 1);
  CopyArea(engine_ + 1, 0, 0, 5, 5, 1, 1);
  EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 0);
}

// Reference: every destination pixel that lies in the clip and whose source lies on the screen
// takes the source's value from before the copy.
std::vector<uint8_t> ExpectedCopy(const std::vector<uint8_t>& before, int x, int y, int w, int h,
                                  int dx, int dy, int cx0, int cy0, int cx1, int cy1) {
  std::vector<uint8_t> after = before;
  // The reference always reads from before, so overlap cannot affect the expected result.
  for (int sy = y; sy < y + h; ++sy) {
    for (int sx = x; sx < x + w; ++sx) {
      int tx = sx + dx, ty = sy + dy;
      if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
      if (tx < cx0 || ty < cy0 || tx >= cx1 || ty >= cy1) continue;
      after[ty * kWidth + tx] = before[sy * kWidth + sx];
    }
  }
  return after;
}

TEST_F(ScreenTest, CopyAreaHandlesOverlapInEveryDirection) {
  struct Case { int x, y, w, h, dx, dy; } cases[] = {
      {5, 5, 20, 15, 3, 0},   {5, 5, 20, 15, -3, 0},  {5, 5, 20, 15, 0, 3},
      {5, 5, 20, 15, 0, -3},  {5, 5, 20, 15, 2, 2},   {5, 5, 20, 15, -2, -2},
      {5, 5, 20, 15, 2, -2},  {5, 5, 20, 15, -2, 2},  {0, 0, kWidth, kHeight, 10, 0},
      {0, 0, kWidth, kHeight, -10, 0}, {-20, -20, 200, 200, 4, 7}, {0, 0, 5, 5, 100, 100},
  };
  for (const Case& c : cases) {
    Pattern();
    std::vector<uint8_t> before = sa::Pixels();
    CopyArea(engine_, c.x, c.y, c.w, c.h, c.dx, c.dy);
    EXPECT_EQ(sa::Pixels(), ExpectedCopy(before, c.x, c.y, c.w, c.h, c.dx, c.dy, 0, 0, kWidth, kHeight))
        << c.x << "," << c.y << " " << c.w << "x" << c.h << " by " << c.dx << "," << c.dy;
  }
}

TEST_F(ScreenTest, CopyAreaWritesOnlyInsideTheClip) {
  Pattern();
  std::vector<uint8_t> before = sa::Pixels();
  ChangeClipRect(engine_, 10, 10, 10, 10);
  CopyArea(engine_, 0, 0, kWidth, kHeight, 3, 2);
  // Only destinations in columns and rows 10 to 20 may change.
  EXPECT_EQ(sa::Pixels(), ExpectedCopy(before, 0, 0, kWidth, kHeight, 3, 2, 10, 10, 20, 20));
}

// The routine dithers the current colour as the image's pixel, whatever the screen holds, over
// an image wider than the screen.
TEST_F(ScreenTest, BurkesKeepsUniformWhiteAndBlackAndAveragesGreys) {
  constexpr int kImageWidth = kWidth * 3;
  struct Case { int bits; uint8_t grey; } cases[] = {{2, 255}, {2, 0}, {4, 255}, {4, 0}, {2, 100}, {4, 100}, {1, 128}};
  for (const Case& c : cases) {
    sa::Reset(kWidth, kHeight, c.bits);
    Pattern();
    const std::vector<uint8_t> screen = sa::Pixels();
    // The distance between levels: 4 bits give 255 / 15 = 17, 2 bits give 85 and 1 bit gives 255.
    int step = 255 / ((1 << c.bits) - 1);
    long sum = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kImageWidth; ++x) {
        // The colour is set before every call, because the routine takes the current colour as the
        // image pixel.
        SetColor(engine_, 0xFF000000u | c.grey * 0x010101u);
        int level = ditherBurkesGray8(x, y, 0);
        ASSERT_EQ(level % step, 0) << level;
        if (c.grey == 0 || c.grey == 255) {
          ASSERT_EQ(level, c.grey);
        }
        sum += level;
      }
    }
    EXPECT_NEAR(static_cast<double>(sum) / (kImageWidth * kHeight), c.grey, 3.0) << c.bits << " bits";
    // The pattern in the frame buffer must be untouched by dithering.
    EXPECT_EQ(sa::Pixels(), screen);
  }
  // Outside the image: the colour's nearest level, with no error taken or passed on.
  SetColor(engine_, 0xFF808080);
  // The last Reset used 1 bit, so the levels are 0 and 255. 128 is nearer 255, while with bias -1
  // the value 127 is nearer 0.
  EXPECT_EQ(ditherBurkesGray8(-1, 0, 0), 255);
  EXPECT_EQ(ditherBurkesGray8(0, -1, 0), 255);
  EXPECT_EQ(ditherBurkesGray8(0, -1, -1), 0);
}

TEST_F(ScreenTest, CountsAndLogsCallsInOrder) {
  sa::LogCalls(true);
  SetColor(engine_, 0xFF000000);
  ChangeClipRect(engine_, 0, 0, 5, 5);
  FillRect(engine_, 0, 0, 5, 5);
  RemoveClip(engine_);
  DrawPixel(engine_, 1, 1);
  sa::LogCalls(false);
  // With logging off the call is counted but not logged, so DrawPixel counts 2 while the log holds
  // five names.
  DrawPixel(engine_, 1, 1);
  EXPECT_EQ(sa::CallLog(), (std::vector<std::string>{"SetColor", "ChangeClipRect", "FillRect",
                                                     "RemoveClip", "DrawPixel"}));
  EXPECT_EQ(sa::CallCount("DrawPixel"), 2);
  EXPECT_EQ(sa::CallCount("CopyArea"), 0);
  EXPECT_EQ(sa::CallCount("NoSuchCall"), -1);
}

std::vector<uint8_t> ReadGreyPng(const std::string& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Returns empty on any failure. PNG_FORMAT_GRAY has libpng deliver 8-bit grey whatever the file
  // holds.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

class SnapshotTest : public ScreenTest {
 protected:
  // Unset so that later tests in the same process write no files.
  void TearDown() override { unsetenv("SCREENAWT_SNAPSHOT_DIR"); }
  tessar::testing::TempDir folder_;
};

TEST_F(SnapshotTest, WritesTheFrameBufferAsNumberedGreyPngs) {
  setenv("SCREENAWT_SNAPSHOT_DIR", folder_.path().c_str(), 1);
  EXPECT_EQ(initFrameBufferDriver(), 0);
  Pattern();
  ASSERT_EQ(frameBufferFullUpdate(), 0);
  SetColor(engine_, 0xFF000000);
  FillRect(engine_, 0, 0, 3, 3);
  ASSERT_EQ(frameBufferFullUpdate(), 0);

  int width = 0, height = 0;
  std::vector<uint8_t> second = ReadGreyPng(folder_.File("screen-0002.png"), &width, &height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // The second snapshot matches the current pixels; the first holds the pattern from before the
  // fill.
  EXPECT_EQ(second, sa::Pixels());
  std::vector<uint8_t> first = ReadGreyPng(folder_.File("screen-0001.png"), &width, &height);
  ASSERT_EQ(first.size(), sa::Pixels().size());
  EXPECT_EQ(first[0], 0);  // the pattern's own value at (0, 0)
  EXPECT_EQ(first[kWidth + 1], 20);
}

// Files in a folder, "." and ".." left out.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // An unreadable folder yields a marker name, so the comparison fails and shows the path.
  if (dir == nullptr) return {"(cannot read " + folder + ")"};
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

TEST_F(SnapshotTest, WithoutAFolderNothingIsWrittenAndAMissingFolderFails) {
  // Run from an empty folder, where a snapshot given a relative path would land.
  char* previous = getcwd(nullptr, 0);
  ASSERT_NE(previous, nullptr);
  // The test works from the empty temporary folder, so any file written there shows up in FilesIn.
  ASSERT_EQ(chdir(folder_.path().c_str()), 0);
  unsetenv("SCREENAWT_SNAPSHOT_DIR");
  EXPECT_EQ(frameBufferFullUpdate(), 0);
  setenv("SCREENAWT_SNAPSHOT_DIR", "", 1);
  EXPECT_EQ(frameBufferFullUpdate(), 0);
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
  EXPECT_EQ(FilesIn(folder_.path()), std::vector<std::string>{});

  setenv("SCREENAWT_SNAPSHOT_DIR", folder_.File("absent").c_str(), 1);
  // fopen fails in the absent subfolder, so the call returns -1 and the snapshot number is not
  // advanced.
  EXPECT_EQ(frameBufferFullUpdate(), -1);
  // Nothing was counted as written either: the first snapshot in a folder is the first one.
  setenv("SCREENAWT_SNAPSHOT_DIR", folder_.path().c_str(), 1);
  EXPECT_EQ(frameBufferFullUpdate(), 0);
  // Only one file exists, numbered 0001 because the failed attempt was not counted.
  EXPECT_EQ(FilesIn(folder_.path()), std::vector<std::string>{"screen-0001.png"});
}

}  // namespace
