// A page's content recorded once into a MuPDF display list, so that the several paints a screen
// needs (a small probe, then the screen itself) replay it instead of interpreting the page again.
#pragma once

#include <mupdf/fitz.h>

namespace dockit {

// Page `page` of `doc` recorded in page units (no transformation), with its annotations, as a paint
// would run it; null when MuPDF raised an error on the way, or when PDFCloseBook was raised while
// it recorded (`stopped` becomes true): the recording then ends at the next operator and is
// dropped, as it holds only part of the page. The caller owns the list.
fz_display_list* RecordPage(fz_context* ctx, fz_document* doc, int page, bool* stopped);

}  // namespace dockit
