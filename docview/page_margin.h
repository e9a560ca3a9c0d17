// The page-margin table: white margins of pages measured on a quarter-scale drawing, kept while a
// page image of the page is cached.
#pragma once

inline constexpr int kPageMarginSlots = 50;

// White margins of one page, measured on an image of renderWidth x renderHeight pixels.
// page -1 marks a free record (or "nothing measured").
struct PagoraPageMargin {
  int page;
  int renderWidth;
  int renderHeight;
  int left;
  int right;
  int top;
  int bottom;
};

inline constexpr PagoraPageMargin kNoPageMargin = {-1, 0, 0, 0, 0, 0, 0};

struct PagoraDocumentInfo {
  int pageCount;
  bool hasTOC;
  PagoraPageMargin margins[kPageMarginSlots];
};

class PagoraToPDF;

// White margins of a grey image of `width` x `height` bytes (rows of `width`): the fields left,
// right, top and bottom of the result as the quarter-scale measurement defines them; page,
// renderWidth and renderHeight are left to the caller.
PagoraPageMargin measureWhiteMargins(const unsigned char* pixels, int width, int height);

// Paints `page` at a quarter of its natural size into a fresh surface of `document` and measures
// its white margins. Leaves the renderer at the page with the quarter-scale set-up and no surface.
// A page smaller than 4 points either way gives a record with page -1: nothing to keep.
PagoraPageMargin quickCropMargin(PagoraToPDF* document, int page);
