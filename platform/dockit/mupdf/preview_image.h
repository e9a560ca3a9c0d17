// Images of a preview, decoded once for the drawing that follows it.
//
// A viewer draws a page small first (a quick probe of its white margins, a quarter of the size of
// the screen) and then at full size. MuPDF decodes an image at the coarsest resolution a drawing
// needs, so the two drawings would decode every image twice, and the decoding of a photograph costs
// more than all the rest of its drawing. A preview therefore decodes each image as finely as a
// drawing four times larger needs: MuPDF keeps that decode in its store, and a later drawing that
// needs no finer one draws from it without decoding again. The preview itself is drawn from a copy
// of that decode shrunk by averaging, as coarse as MuPDF would have decoded it for so small a
// drawing.
#pragma once

#include <mupdf/fitz.h>

namespace dockit {

// How much larger than a preview the drawing that follows it is.
inline constexpr float kPreviewScale = 4.0f;

// Draws `image` through `ctm` on `target`, a drawing device, as above. Throws MuPDF errors (an
// image that cannot be decoded among them).
void FillPreviewImage(fz_context* ctx, fz_device* target, fz_image* image, fz_matrix ctm,
                      float alpha, fz_color_params params);

}  // namespace dockit
