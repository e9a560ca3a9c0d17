// Paints one page into memory we do not own, through a pass-through device that polls the stop
// flag before every marking operation.
#pragma once

#include <mupdf/fitz.h>

namespace dockit {

// Grey pixels of a rectangle: `data` is pixel (x, y) of the page drawing, rows `stride` apart.
struct PaintTarget {
  unsigned char* data;
  int x, y, width, height;
  unsigned stride;
};

struct PaintOutcome {
  bool painted = false;        // MuPDF ran the page to its end (a stop still counts as painted)
  bool missing_image = false;  // an image could not be decoded; the rest was drawn
  char message[256] = "";      // MuPDF's error when not painted
};

// A device that hands every call on to `target` and polls PDFCloseBook before each marking
// operation; once the flag is raised it skips the marks and sets `cookie->abort` (when a cookie is
// given), which ends a run of the page's content at its next operator and a replay of a recording
// at its next node. `warnings` (see PaintPage) is given when the target draws, null when it
// records: only marks drawn count for the test hooks. A target that draws a `preview` (a drawing
// that a four times larger one follows) gets its images as preview_image.h tells.
fz_device* NewMarkDevice(fz_context* ctx, fz_device* target, const long* warnings,
                         fz_cookie* cookie, bool preview = false);

// Clears the target to white and draws page `page` of `doc` through `ctm` into it: `recorded`,
// when not null, holds the page's content in page units and is replayed instead of running the
// page (the same marks, clips and groups in the same order, but for those that cover no area). A
// replay that meets an error in one mark warns and goes on with the next. Once PDFCloseBook is
// raised the paint ends at its next step, with what was drawn: the clips, masks and groups still
// open are closed, so that what was drawn inside them shows and the drawing device ends balanced.
// A paint that begins with PDFCloseBook raised only clears the target.
// `warnings` counts the messages of the context's warning callback: MuPDF pads an image it cannot
// decode and only warns, so a warning while an image is drawn marks the image as missing.
// `preview`: the drawing is a preview (see NewMarkDevice).
PaintOutcome PaintPage(fz_context* ctx, fz_document* doc, int page, fz_display_list* recorded,
                       fz_matrix ctm, const PaintTarget& target, const long* warnings,
                       bool preview);

}  // namespace dockit
