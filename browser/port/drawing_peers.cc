/*
 * Draws the kit's text, rectangles, area copies and images onto the device screen in grey, through
 * the engine taken at graphics start-up. Each drawing call first passes MayDraw, so nothing is
 * drawn while drawing is disabled or for any other screen. Colours go through RGBToGray and
 * GrayToScreenColor, and image pixels are dithered one run at a time. Clipping is done on 64-bit
 * Span values, so sums of 32-bit positions and sizes cannot overflow before they are cut back to
 * the frame. The peers after the capabilities call take their arguments and do nothing, and
 * waveGetNextEventPeer reports no event.
 */
#include "platform/netfront/include/port/wave_drawing_peers.h"

#include <algorithm>

#include "browser/port/drawing_peers_testing.h"
#include "browser/port/font_peers.h"
#include "browser/port/grey_dither.h"
#include "browser/port/utf8_text.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/screenawt/screenawt.h"

namespace {

// Fixed sizes that waveGetGraphicsCapsPeer reports, whatever the screen's own size.
constexpr int32_t kCapsWidth = 1200;
constexpr int32_t kCapsHeight = 1200;
constexpr int32_t kCapsAlignment = 4;
constexpr uint8_t kTransparent = 255;

// fill_rect is read on the first fill only; ForgetFillMode clears this flag. A nonzero mode fills
// with FillRect, zero plots each pixel.
bool gFillModeRead = false;
int32_t gFillMode = 1;

bool MayDraw(int32_t screen) { return gDrawEnable != 0 && screen == WAVE_DEVICE_SCREEN; }

uint32_t ScreenGreyOf(uint32_t colour) { return GrayToScreenColor(RGBToGray(colour)); }

// Clamps instead of wrapping: y INT32_MAX plus an ascent of 10 gives INT32_MAX.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A half-open span [begin, end) along one axis, in 64-bit so that no sum overflows.
struct Span {
  int64_t begin;
  int64_t end;
  // The result may have end at or below begin; callers treat that as empty, and their loops then
  // run no times.
  Span Intersect(Span other) const { return {std::max(begin, other.begin), std::min(end, other.end)}; }
  Span Moved(int64_t by) const { return {begin + by, end + by}; }
};

// The part of `span` whose pixels, and whose pixels moved by `by`, both lie in `frame`.
Span CopiedSpan(Span span, Span frame, int64_t by) {
  // For span [0,100), frame [0,50) and by 10: the frame gives [0,50), the frame moved back by 10
  // gives [-10,40), so [0,40) is copied and pixel 39 lands on 49, still inside.
  return span.Intersect(frame).Intersect(frame.Moved(-by));
}

// The two pixel layouts an image comes in: the kit's (blue, green, red, 255 in the fourth byte for
// a transparent pixel) and one grey byte (NF_GREY_TRANSPARENT for a transparent pixel).
struct KitLayout {
  static constexpr int64_t kBytes = 4;
  static void Dither(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
    DitherPixels(x, y, pixels, count, greys);
  }
  static bool Transparent(const uint8_t* pixel) { return pixel[3] == kTransparent; }
};
struct GreyLayout {
  static constexpr int64_t kBytes = 1;
  static void Dither(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys) {
    DitherGreyPixels(x, y, pixels, count, greys);
  }
  static bool Transparent(const uint8_t* pixel) { return *pixel == NF_GREY_TRANSPARENT; }
};

template <class Layout>
void DrawImage(int32_t screen, int32_t source_x, int32_t source_y, const uint8_t* pixels,
               int32_t transparent, int32_t width, int32_t height, const TRect* destination) {
  if (!MayDraw(screen) || pixels == nullptr || destination == nullptr) return;
  if (destination->width <= 0 || destination->height <= 0) return;
  ScreenEngine engine = netfront_port::GraphicsEngine();
  // A screen column is offset_x plus the image column, and likewise for rows.
  const int64_t offset_x = int64_t{destination->x} - source_x;
  const int64_t offset_y = int64_t{destination->y} - source_y;
  // The image columns drawn: inside the rectangle's width from the source point, and landing on a
  // 32-bit screen column.
  const Span shown_columns = Span{source_x, int64_t{source_x} + destination->width}.Intersect(
      Span{INT32_MIN, int64_t{INT32_MAX} + 1}.Moved(-offset_x));
  // Image rows from source_y for the rectangle's height, cut to those whose screen row fits in 32
  // bits; the loop below further limits them to the image's height.
  const Span shown_rows = Span{source_y, int64_t{source_y} + destination->height}.Intersect(
      Span{INT32_MIN, int64_t{INT32_MAX} + 1}.Moved(-offset_y));
  // Called once per image, before any of its pixels is dithered.
  DitherReset();
  // Every pixel is dithered, shown or not, since its error feeds its neighbours. The dithering
  // reads nothing that the drawing writes, so runs of pixels are dithered first and drawn after,
  // which keeps the dithering free of the calls; each drawn pixel sets its colour again.
  const uint8_t* pixel = pixels;
  constexpr int32_t kRun = 256;
  // One run's screen colours, indexed by column minus the run's first column.
  uint32_t greys[kRun];
  for (int32_t row = 0; row < height; ++row) {
    bool row_shown = row >= shown_rows.begin && row < shown_rows.end;
    // A width of 600 is dithered in runs of 256, 256 and 88.
    for (int32_t column = 0; column < width; column += kRun) {
      int32_t count = std::min(kRun, width - column);
      Layout::Dither(column, row, pixel, count, greys);
      if (row_shown) {
        Span drawn = Span{column, int64_t{column} + count}.Intersect(shown_columns);
        for (int64_t at = drawn.begin; at < drawn.end; ++at) {
          // pixel still points at the run's first pixel here, so column at sits (at - column)
          // pixels on. Transparent pixels are skipped only when transparent is nonzero.
          if (transparent != 0 && Layout::Transparent(pixel + (at - column) * Layout::kBytes)) continue;
          SetColor(engine, greys[at - column]);
          // The shown spans keep both screen coordinates within 32 bits, so the casts do not wrap.
          DrawPixel(engine, static_cast<int32_t>(offset_x + at), static_cast<int32_t>(offset_y + row));
        }
      }
      // Advances past the whole run, drawn or not, so rows are read as packed: each row is width
      // times kBytes bytes.
      pixel += int64_t{count} * Layout::kBytes;
    }
  }
}

}  // namespace

namespace netfront_port::testing {
void ForgetFillMode() { gFillModeRead = false; }
}  // namespace netfront_port::testing

extern "C" {

// The text is drawn at y plus the font's ascent, inside the kit's clip, which is set for this call
// and removed after. With gBlackText set, every text is black whatever colour is asked.
void waveDrawTextPeer(int32_t screen, int32_t x, int32_t y, const char* text, int32_t length,
                      uint32_t colour, int32_t font, const TRect* clip) {
  if (!MayDraw(screen) || length <= 0 || text == nullptr || clip == nullptr) return;
  ScreenFont handle = netfront_port::LibraryFont(font);
  // count is the length that DecodedText holds after this call, and is what DrawText is given.
  int32_t count = netfront_port::DecodeKitText(text, length);
  ScreenFontInfo info{};
  GetFontInfo(handle, &info);
  ScreenEngine engine = netfront_port::GraphicsEngine();
  ChangeClipRect(engine, clip->x, clip->y, clip->width, clip->height);
  SetColor(engine, ScreenGreyOf(gBlackText != 0 ? 0x000000 : colour));
  DrawText(engine, handle, netfront_port::DecodedText(), count, x, Saturated(int64_t{y} + info.ascent));
  RemoveClip(engine);
}

// The mode is read on the first call even when drawing is not allowed.
void waveFillRectPeer(int32_t screen, const TRect* rect, uint32_t colour) {
  if (!gFillModeRead) {
    gFillMode = NF_IniInt("fill_rect", 1);
    gFillModeRead = true;
  }
  if (!MayDraw(screen) || rect == nullptr) return;
  ScreenEngine engine = netfront_port::GraphicsEngine();
  const TRect* frame = NF_ViewPortFrame();
  SetColor(engine, ScreenGreyOf(colour));
  ChangeClipRect(engine, frame->x, frame->y, frame->width, frame->height);
  // FillRect gets the rectangle as it is, even with a size of zero or less; the pixel path below
  // skips such rectangles.
  if (gFillMode != 0) {
    FillRect(engine, rect->x, rect->y, rect->width, rect->height);
  } else if (rect->width > 0 && rect->height > 0) {
    // Pixels outside the frame are clipped away anyway; visiting only the frame's part keeps a
    // huge rectangle from costing billions of calls.
    Span columns = Span{rect->x, int64_t{rect->x} + rect->width}.Intersect(
        {frame->x, int64_t{frame->x} + frame->width});
    // A rectangle at x -5, 20 wide, in a frame at x 0, 10 wide, visits columns [0,10).
    Span rows = Span{rect->y, int64_t{rect->y} + rect->height}.Intersect(
        {frame->y, int64_t{frame->y} + frame->height});
    for (int64_t column = columns.begin; column < columns.end; ++column) {
      for (int64_t row = rows.begin; row < rows.end; ++row) {
        DrawPixel(engine, static_cast<int32_t>(column), static_cast<int32_t>(row));
      }
    }
  }
  RemoveClip(engine);
}

void waveCopyAreaPeer(int32_t screen, const TRect* rect, int32_t dx, int32_t dy) {
  // A move of zero in both directions copies nothing.
  if (!MayDraw(screen) || rect == nullptr || (dx == 0 && dy == 0)) return;
  const TRect* frame = NF_ViewPortFrame();
  // Source and destination both lie inside the frame: with dx 10 the right-most 10 columns of the
  // frame are never read.
  Span columns = CopiedSpan({rect->x, int64_t{rect->x} + rect->width},
                            {frame->x, int64_t{frame->x} + frame->width}, dx);
  Span rows = CopiedSpan({rect->y, int64_t{rect->y} + rect->height},
                         {frame->y, int64_t{frame->y} + frame->height}, dy);
  // Nothing is left to copy after clipping.
  if (columns.end <= columns.begin || rows.end <= rows.begin) return;
  // Both spans lie inside the frame, whose corners are 32-bit values.
  CopyArea(netfront_port::GraphicsEngine(), static_cast<int32_t>(columns.begin),
           static_cast<int32_t>(rows.begin), static_cast<int32_t>(columns.end - columns.begin),
           static_cast<int32_t>(rows.end - rows.begin), dx, dy);
}

void waveBitBltPeer(int32_t screen, int32_t source_x, int32_t source_y, const uint8_t* pixels,
                    int32_t transparent, int32_t width, int32_t height, const TRect* destination) {
  DrawImage<KitLayout>(screen, source_x, source_y, pixels, transparent, width, height, destination);
}

void waveBitBltGreyPeer(int32_t screen, int32_t source_x, int32_t source_y, const uint8_t* pixels,
                        int32_t transparent, int32_t width, int32_t height,
                        const TRect* destination) {
  DrawImage<GreyLayout>(screen, source_x, source_y, pixels, transparent, width, height, destination);
}

// The source point is used, but nothing is scaled: the image is drawn as waveBitBltPeer draws it.
void waveStretchBltPeer(int32_t screen, const TPoint* source, const uint8_t* pixels,
                        int32_t transparent, int32_t width, int32_t height, const TRect* destination) {
  if (source == nullptr) return;
  waveBitBltPeer(screen, source->x, source->y, pixels, transparent, width, height, destination);
}

void waveGetGraphicsCapsPeer(int32_t screen, TGraphicsCaps* caps) {
  if (!MayDraw(screen) || caps == nullptr) return;
  // row_size is the row's bits rounded up to a multiple of kCapsAlignment: at 16 bits per pixel,
  // 1200 times 16 is 19200, already a multiple of 4.
  int64_t row_bits = int64_t{kCapsWidth} * getFrameBufferBitPerPixel();
  caps->flags = 1;
  caps->width = kCapsWidth;
  caps->height = kCapsHeight;
  caps->bits_per_pixel = getFrameBufferBitPerPixel();
  caps->alignment = kCapsAlignment;
  caps->row_size = Saturated((row_bits + kCapsAlignment - 1) / kCapsAlignment * kCapsAlignment);
  caps->word8 = 0;
  caps->word9 = 0;
}

// No events are ever reported.
int32_t waveGetNextEventPeer(void) { return 0; }

// The peers from here on accept their arguments and do nothing.
void waveRefreshScreenPeer(int32_t, const TRect*) {}
void waveLockScreenPeer(int32_t) {}
void waveUnlockScreenPeer(int32_t) {}
void waveEventInitializePeer(void) {}
void waveEventFinalizePeer(void) {}
void waveGetPixelsPeer(int32_t, const TRect*, void*) {}
void waveDrawScreenTextPeer(int32_t, int32_t, int32_t, const char*, int32_t) {}
void waveReduceColorPeer(int32_t, void*, int32_t, int32_t) {}
void waveFrameRectPeer(int32_t, const TRect*, uint32_t) {}
void waveDrawLinePeer(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void waveFramePolygonPeer(int32_t, const TPoint*, int32_t, uint32_t) {}
void waveFillPolygonPeer(int32_t, const TPoint*, int32_t, uint32_t) {}
void waveFrameArcPeer(int32_t, const TRect*, int32_t, int32_t, uint32_t) {}
void waveFillArcPeer(int32_t, const TRect*, int32_t, int32_t, uint32_t) {}
void waveGetMousePosPeer(int32_t, TPoint*) {}
void waveGetModifiersPeer(int32_t*) {}
void waveCreateCursorShapePeer(int32_t) {}
void waveDisposeCursorShapePeer(int32_t) {}
void waveSetCursorShapePeer(int32_t, int32_t) {}
void waveShowCursorPeer(int32_t, int32_t) {}

}  // extern "C"
