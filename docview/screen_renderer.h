// The screen renderer: draws the screen a caller's identifier stands for into a new grey buffer
// and hands it to the document's screen cache, cropping white margins away and zooming into the
// content when a quick quarter-size probe says it is worth it and fast enough.
#pragma once

#include <cstdint>

class PagoraToPDF;

namespace docview {

// The surface's pixels as the renderer sees them: borrowed, valid until the surface is freed.
struct PagoraPageImage {
  int height = 0;
  int width = 0;
  int size = 0;
  unsigned char* pixels = nullptr;
};

// The current drawing (drawn first when there is none). Its width and height are those of the
// pixels themselves, so that no reader walks past them.
void getPagoraPageImage(PagoraToPDF& document, PagoraPageImage* out);

// Moves to the page (fit page and cut fit-width) or to the vertical position `value` (the other
// modes) and draws afresh; returns the surface's pixels.
unsigned char* renderScreen(PagoraToPDF& document, int page, double zoom, double value, int x,
                            int y);

// Draws `page` afresh at a viewport of width x height; returns the surface's pixels.
unsigned char* simpleDraw(PagoraToPDF& document, int width, int height, int page);

// The work of nativeRenderScreenIDAdobe on an open document (PDFCloseBook already cleared).
// Nothing happens for a page at or beyond the page count or an identifier already cached; an
// identifier cached under a layout the kit has since replaced is forgotten first.
void renderScreenId(PagoraToPDF& document, int32_t id, int type, int width, int height, int page,
                    double zoom, double scrollValue, int searchHit, int timeLimitMs, int scrollX,
                    int scrollY);

// Where a screen that shows a search hit at row `scrollValue` starts, so that the hit is not at the
// screen's edge: the screen holding the hit, moved by `move` screens when the hit lies within
// `margin` of its top or bottom, never above row 0. A height of 0 or less leaves the value.
double searchHitScreenStart(double scrollValue, int height, double margin, double move);

}  // namespace docview
