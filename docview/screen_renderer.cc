// Rendering one screen: the probe, the choice between the crop, small and plain passes, the page
// frame of the cut fit-width mode, the search-hit shift and the hand-over to the screen cache.
#include "docview/screen_renderer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "docview/exports.h"
#include "docview/navigation.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_surface.h"
#include "docview/pagora_to_pdf.h"
#include "docview/screen_image.h"
#include "docview/search_settings.h"
#include "platform/dockit/embed/embed.h"

namespace docview {
namespace {

// The probe is drawn at a quarter of the width and height; its margins count four times.
constexpr double kProbeScale = 0.25;
constexpr int kProbeFactor = 4;
// The crop never zooms further than this.
constexpr double kCropLimit = 2.0;
// In the cut fit-width mode the crop zoom keeps a little room at the sides.
constexpr double kFitWidthCropFactor = 0.95;

// Runs `step`; a PagoraToPDFException on its way out is announced on standard error first.
template <typename Step>
auto announced(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (PagoraToPDFException&) {
    std::fputs("Throwing an exception\n", stderr);
    throw;
  }
}

GreyImage asGreyImage(const PagoraPageImage& image) {
  return GreyImage{image.pixels, image.width, image.height};
}

// A rendered screen on its way into the cache.
struct Screen {
  std::unique_ptr<unsigned char[]> pixels;
  int width = 0;   // row length of pixels
  int height = 0;  // rows of pixels
  int left = -1;   // where the crop pass put the content; -1 without it
  int top = -1;
  bool framed = false;  // the page frame of the cut fit-width mode is drawn
};

class ScreenRendering {
 public:
  ScreenRendering(PagoraToPDF& document, int type, int width, int height, int page, double zoom,
                  double scrollValue, int scrollX, int scrollY)
      : d_(document),
        type_(type),
        width_(width),
        height_(height),
        page_(page),
        zoom_(zoom),
        scrollValue_(scrollValue),
        scrollX_(scrollX),
        scrollY_(scrollY) {}

  // Steps up to the choice of pass: probe, margin record, measurement. Returns whether to crop.
  // The quarter-size probe is drawn only when the crop pass may follow: it is what the crop
  // decides by. Otherwise the screen is drawn once, and the plain pass measures that drawing.
  bool probe(int timeLimitMs) {
    d_.freeSurfaceBuffer();
    d_.setScrollOffsets(scrollX_, scrollY_);
    if (zoom_ != 1.0) {
      d_.setViewPort(width_, height_);
      // A zoomed page is never cropped; its margin record serves panning.
      if (d_.getPageMargin(page_).page == -1) d_.setPageMargins(quickCropMargin(&d_, page_));
      return false;
    }
    if (CROP_DOCUMENT == 0 || timeLimitMs <= 0 || !cropsItsMode()) {
      d_.setViewPort(width_, height_);
      return false;
    }
    const std::time_t t0 = std::time(nullptr);
    d_.setViewPort(width_ * kProbeScale, height_ * kProbeScale);
    renderScreen(d_, page_, 1.0, scrollValue_, truncateToInt(scrollX_ * kProbeScale),
                 truncateToInt(scrollY_ * kProbeScale));
    const std::time_t t1 = std::time(nullptr);
    probed_ = true;
    // White margins are measured on the probe only: whatever else a surface holds was drawn for
    // something else, at another scale.
    getPagoraPageImage(d_, &pageImage_);
    probeMargins_ = measureWhiteMargins(asGreyImage(pageImage_));
    probeWidth_ = pageImage_.width;
    probeHeight_ = pageImage_.height;
    return std::difftime(t1, t0) * 1000.0 <= timeLimitMs;
  }

  // The zoom that crops the probe's white margins away, or 0 for none worth doing.
  double cropZoom() const {
    const double w = probeWidth_;
    const double h = probeHeight_;
    const double rw = w / (w - (probeMargins_.left + probeMargins_.right));
    const double rh = h / (h - (probeMargins_.top + probeMargins_.bottom));
    double s = rw <= rh ? rw : rh;
    if (d_.pageFlow == kFitWidthCut) s = rw * kFitWidthCropFactor;
    if (s >= kCropLimit) return kCropLimit;
    if (s > 1.0) return s;
    return 0.0;
  }

  // The page drawn at screen size with its content centred, or the framed page image.
  Screen smallPass() {
    Screen screen;
    unsigned char* pixels = simpleDraw(d_, d_.screenWidth, d_.screenHeight, page_);
    if (d_.pageFlow == kFitWidthCut) {
      getPagoraPageImage(d_, &pageImage_);
      drawPageFrame(pixels, pageImage_.width, pageImage_.height);
      screen = sized(copyImage(pageImage_.width, pageImage_.height, asGreyImage(pageImage_)),
                     pageImage_.width, pageImage_.height);
      screen.framed = true;
    } else {
      screen = centred(pixels, scaledProbeMargins(), d_.screenHeight, true, d_.zoomFactor == 1.0);
    }
    d_.freeSurfaceBuffer();
    return screen;
  }

  // The page drawn `s` times larger and its content centred on the screen (across only in the cut
  // fit-width mode, where the content keeps its place down the page).
  Screen zoomPass(double s) {
    const bool cut = d_.pageFlow == kFitWidthCut;
    if (cut) {
      const double w = probeWidth_;
      const double h = probeHeight_;
      while ((s * w) * h * s > kPageImagePixelCap) s *= 0.75;
      d_.setViewPort(s * kProbeFactor * d_.viewportWidth, s * kProbeFactor * d_.viewportHeight);
    } else {
      d_.setViewPort(s * d_.screenWidth, s * d_.screenHeight);
    }
    d_.resetupDraw();
    d_.freeSurfaceBuffer();
    long size = 0;
    unsigned char* pixels = d_.getPageImage(&size);
    const GreyImage source = drawnImage(pixels);
    const int destinationWidth = d_.screenWidth;
    const int destinationHeight = cut ? source.height : d_.screenHeight;

    Screen screen;
    screen.width = destinationWidth;
    screen.height = destinationHeight;
    const WhiteMargins content = measureWhiteMargins(source);
    // A drawing without ink (a blank page, or one stopped before it was drawn) counts its white
    // rows and columns twice: its content is nothing, centred like any other.
    const int contentHeight = std::max(source.height - (content.top + content.bottom), 0);
    const int contentWidth = std::max(source.width - (content.left + content.right), 0);
    screen.left = std::max(0, (destinationWidth - contentWidth) / 2);
    screen.top = std::max(0, (destinationHeight - contentHeight) / 2);
    Block block;
    if (source.pixels != nullptr && contentHeight > 0 && contentWidth > 0) {
      block.from = source.pixels + static_cast<int64_t>(content.top) * source.width + content.left;
      block.fromStride = source.width;
      block.rows = std::min(contentHeight, destinationHeight);
      block.bytes = std::min(contentWidth, destinationWidth);
      block.top = cut ? content.top : screen.top;
      block.left = screen.left;
    }
    screen.pixels = newBufferAround(destinationWidth, destinationHeight, block,
                                    "Crop buffer not available");
    d_.freeSurfaceBuffer();
    if (cut) {
      pageImage_.height = source.height;
      pageImage_.width = d_.screenWidth;
      if (d_.zoomFactor == 1.0) {
        drawPageFrame(screen.pixels.get(), screen.width, screen.height);
        screen.framed = true;
      }
    } else {
      pageImage_.height = source.height;
      pageImage_.width = source.width;
    }
    return screen;
  }

  // The page drawn once without cropping.
  Screen plainPass() {
    if (d_.zoomFactor != 1.0) {
      unsigned char* pixels = drawAtScreen(d_.screenWidth, d_.screenHeight);
      return sized(copyImage(d_.screenWidth, d_.screenHeight, drawnImage(pixels)), d_.screenWidth,
                   d_.screenHeight);
    }
    // Four times the probe's viewport: the screen again when it is a multiple of four. Without a
    // probe the viewport is the screen's already.
    const double factor = probed_ ? kProbeFactor : 1;
    const int drawWidth = truncateToInt(d_.viewportWidth * factor);
    const int drawHeight = truncateToInt(d_.viewportHeight * factor);
    d_.setViewPort(drawWidth, drawHeight);
    unsigned char* pixels = drawAtScreen(drawWidth, drawHeight);
    getPagoraPageImage(d_, &pageImage_);
    // The content is centred by its white margins: those of the probe, counted four times, or
    // those of this drawing. The scrolled and flowing modes show a part of the page, whose margins
    // say nothing of the page's: their screens are drawn whole.
    WhiteMargins margins;
    if (probed_) {
      margins = scaledProbeMargins();
    } else if (cropsItsMode()) {
      margins = measureWhiteMargins(asGreyImage(pageImage_));
    }
    if (d_.pageFlow == kFitPage) d_.viewportHeight = d_.screenHeight;
    Screen screen =
        centred(pixels, margins, d_.viewportHeight, d_.pageFlow != kFitWidthScroll, true);
    if (d_.pageFlow == kFitWidthCut) {
      drawPageFrame(screen.pixels.get(), screen.width, screen.height);
      screen.framed = true;
    }
    return screen;
  }

  // The size the cache records for the screen: the page image's height, or the screen's for a
  // fit-page screen. The width is always the buffer's row length, which is the page image's width
  // whenever the drawing matched the screen; when it did not (a page shrunk under the pixel cap),
  // only the buffer's own row length lets the cache hand out whole rows.
  void storedSize(const Screen& screen, int* width, int* height) const {
    *width = screen.width;
    *height = pageImage_.height;
    if (d_.zoomFactor != 1.0 || type_ == kFitPage) *height = d_.screenHeight;
    *height = std::clamp(*height, 0, screen.height);
  }

 private:
  // simpleDraw, keeping the caller's screen in the scrolled and flowing modes: going to the page
  // puts the view back at the top of the page, so the screen's vertical position is set again
  // before the page is drawn. Without it every screen of these modes showed the page's top.
  unsigned char* drawAtScreen(int width, int height) {
    if (d_.pageFlow == kFitPage || d_.pageFlow == kFitWidthCut || d_.renderer == nullptr) {
      return simpleDraw(d_, width, height, page_);
    }
    d_.setViewPort(width, height);
    d_.resetupDraw();
    gotoPage(d_, page_);
    d_.setScrollOffsets(d_.scrollX, d_.scrollY);
    setVerticalTranslation(d_.renderer, scrollValue_);
    d_.freeSurfaceBuffer();
    long size = 0;
    return d_.getPageImage(&size);
  }

  // The fit-page and cut fit-width modes show whole pages, which the crop pass may crop.
  bool cropsItsMode() const { return d_.pageFlow == kFitPage || d_.pageFlow == kFitWidthCut; }

  // The probe's margins in pixels of the drawing four times its size.
  WhiteMargins scaledProbeMargins() const {
    return WhiteMargins{kProbeFactor * probeMargins_.left, kProbeFactor * probeMargins_.right,
                        kProbeFactor * probeMargins_.top, kProbeFactor * probeMargins_.bottom};
  }

  // The drawing just made, its content (inside `margins`) centred on a screen `height` rows high.
  Screen centred(const unsigned char* pixels, const WhiteMargins& margins, int height,
                 bool centreRows, bool centreColumns) {
    return sized(centerImage(margins.left, margins.right, margins.top, margins.bottom,
                             d_.screenWidth, height, drawnImage(pixels), centreRows, centreColumns),
                 d_.screenWidth, height);
  }

  static Screen sized(std::unique_ptr<unsigned char[]> pixels, int width, int height) {
    Screen screen;
    screen.pixels = std::move(pixels);
    screen.width = width;
    screen.height = height;
    return screen;
  }

  // The surface just drawn, with the pixels `getPageImage` handed out.
  GreyImage drawnImage(const unsigned char* pixels) const {
    if (d_.surface == nullptr) return GreyImage{};
    return GreyImage{pixels, d_.surface->width, d_.surface->height};
  }

  PagoraToPDF& d_;
  const int type_;
  const int width_;
  const int height_;
  const int page_;
  const double zoom_;
  const double scrollValue_;
  const int scrollX_;
  const int scrollY_;
  PagoraPageImage pageImage_;
  bool probed_ = false;
  WhiteMargins probeMargins_;
  int probeWidth_ = 0;
  int probeHeight_ = 0;
};

void throwCacheFull() { throw PagoraToPDFException("cache is full"); }

}  // namespace

void getPagoraPageImage(PagoraToPDF& document, PagoraPageImage* out) {
  long size = 0;
  unsigned char* pixels = document.getPageImage(&size);
  out->pixels = pixels;
  out->size = static_cast<int>(size);
  out->width = document.surface != nullptr ? document.surface->width : 0;
  out->height = document.surface != nullptr ? document.surface->height : 0;
}

unsigned char* renderScreen(PagoraToPDF& document, int page, double /*zoom*/, double value, int x,
                            int y) {
  if (document.pageFlow == kFitPage || document.pageFlow == kFitWidthCut) {
    document.resetupDraw();
    gotoPage(document, page);
    document.setScrollOffsets(x, y);
  } else if (document.renderer != nullptr) {
    setVerticalTranslation(document.renderer, value);
  }
  document._drawPage();
  long size = 0;
  return document.getPageImage(&size);
}

unsigned char* simpleDraw(PagoraToPDF& document, int width, int height, int page) {
  document.setViewPort(width, height);
  document.resetupDraw();
  gotoPage(document, page);
  document.setScrollOffsets(document.scrollX, document.scrollY);
  document.freeSurfaceBuffer();
  long size = 0;
  return document.getPageImage(&size);
}

double searchHitScreenStart(double scrollValue, int height, double margin, double move) {
  if (height <= 0) return scrollValue;
  double base = static_cast<double>(height) * (truncateToInt(scrollValue) / height);
  const double f = (scrollValue - base) / height;
  if (f < margin) {
    base -= height * move;
  } else if (f > 1.0 - margin) {
    base += height * move;
  }
  return base < 0.0 ? 0.0 : base;
}

void renderScreenId(PagoraToPDF& document, int32_t id, int type, int width, int height, int page,
                    double zoom, double scrollValue, int searchHit, int timeLimitMs, int scrollX,
                    int scrollY) {
  // A screen drawn before the kit laid the document out anew shows what is no longer there.
  if (document.isScreenOfOldLayout(id)) document.removeFromImageCache(id);
  if (page >= document.documentInfo.pageCount) return;
  if (document.pageFlow == kFitWidthCut) {
    if (document.screenIdInCache(id)) return;
    if (searchHit == -1 && document.isPageInCache(page, type) && document.zoomFactor == 1.0) {
      // A further screen of a page image already drawn: nothing to draw.
      const int added = document.addToImageCache(id, type, page, document.viewportWidth, height,
                                                 truncateToInt(scrollValue));
      if (added == 0) announced(throwCacheFull);
      return;
    }
  }
  if (document.screenIdInCache(id)) return;

  ScreenRendering rendering(document, type, width, height, page, zoom, scrollValue, scrollX,
                            scrollY);
  const bool crop = announced([&] { return rendering.probe(timeLimitMs); });
  const double s = crop ? rendering.cropZoom() : 0.0;
  Screen screen;
  if (s > 0.0) {
    // Failures of the zoom pass leave without the announcement.
    screen = rendering.zoomPass(s);
  } else if (crop) {
    screen = announced([&] { return rendering.smallPass(); });
  } else {
    screen = announced([&] { return rendering.plainPass(); });
  }

  if (type == kFitWidthCut && searchHit != -1) {
    scrollValue =
        searchHitScreenStart(scrollValue, height, searchVerticalMarginP, searchVerticalMoveP);
  }
  int storedWidth = 0;
  int storedHeight = 0;
  rendering.storedSize(screen, &storedWidth, &storedHeight);
  const int added = document.addToImageCache(
      id, type, page, storedWidth, storedHeight, screen.pixels, width, height, searchHit,
      truncateToInt(scrollValue), zoom, screen.left, screen.top, screen.framed);
  if (added == 0) announced(throwCacheFull);
}

}  // namespace docview
