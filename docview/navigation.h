// Moving through an open document: by page, screen by screen in every page-flow mode, and the
// questions whether a screen is the first or the last of its page.
//
// The screen value that goes in and out means, by page-flow mode: nothing in fit page (the kit
// keeps its own position); the navigation matrix's vertical translation in modes 1 to 3 (0 at the
// top, negative further down); the first page-image row shown in the cut fit-width mode, where -1.0
// asks for the last screen of the page.
#pragma once

#include <cstdint>

class PagoraToPDF;
namespace embed {
class Renderer;
}

namespace docview {

// Makes `page` the renderer's current location (the top of it in the scrolled fit-width mode) and
// drops the drawn surface. A page the document does not have leaves the location as it was.
void gotoPage(PagoraToPDF& document, int page);

// Sets the vertical translation f of the renderer's navigation matrix: the screen's position in the
// scrolled and flowing modes.
void setVerticalTranslation(embed::Renderer* renderer, double f);

// The screen after (before) the one at `page` and `value`. Returns the kit's own answer in fit
// page, 1 otherwise. Only the cut fit-width mode writes outPage and outValue (null outs are
// skipped).
int nextScreen(PagoraToPDF& document, int32_t id, int page, int ignored, int screenHeight,
               double value, int* outPage, double* outValue);
int previousScreen(PagoraToPDF& document, int32_t id, int page, int ignored, int screenHeight,
                   double value, int* outPage, double* outValue);

// The arithmetic of the cut fit-width mode over the cached page image of `page`; they do nothing
// in any other mode. A page with no cached image counts as empty.
void getNextScreenValue(PagoraToPDF& document, int32_t id, int mode, int page, int ignored,
                        int screenHeight, double value, int* outPage, double* outValue);
void getPrevScreenValue(PagoraToPDF& document, int32_t id, int mode, int page, int ignored,
                        int screenHeight, double value, int* outPage, double* outValue);

// 1 when the screen at `value` shows the bottom of its page.
int isAtEnd(PagoraToPDF& document, int32_t id, int page, int screenHeight, double value);
// 1 when the screen at `value` is the top of its page; never in the cut fit-width mode.
int isAtBeginning(const PagoraToPDF& document, double value);

// The page index of the renderer's current location, or `none` when it has no location.
int currentPage(PagoraToPDF& document, int none);

}  // namespace docview
