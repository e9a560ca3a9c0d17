#include "platform/dockit/mupdf/preview_image.h"

#include <cmath>
#include <cstddef>

namespace dockit {
namespace {

// MuPDF's own limit of halvings when it decodes an image coarser.
constexpr int kMaxHalvings = 6;

// How many times a decode of w x h pixels can be halved and still cover a drawing of `width` x
// `height` pixels, by the rule MuPDF decodes with (its 2 pixels of room for grid fitting
// included).
int Halvings(int w, int h, float width, float height) {
  int k = 0;
  while (k < kMaxHalvings && (w >> (k + 1)) >= width + 2 && (h >> (k + 1)) >= height + 2) ++k;
  return k;
}

// `tile` made half as large each way, each pixel the average of a block of 2 x 2 (of what there
// is of it at an odd last row or column). Components (alpha among them, premultiplied as MuPDF
// keeps it) are averaged one by one.
fz_pixmap* Halved(fz_context* ctx, const fz_pixmap* tile) {
  const int w = (tile->w + 1) / 2;
  const int h = (tile->h + 1) / 2;
  const int n = tile->n;
  fz_pixmap* out = fz_new_pixmap(ctx, tile->colorspace, w, h, tile->seps, tile->alpha);
  for (int y = 0; y < h; ++y) {
    const unsigned char* a = tile->samples + static_cast<ptrdiff_t>(2 * y) * tile->stride;
    const unsigned char* b = 2 * y + 1 < tile->h ? a + tile->stride : a;
    unsigned char* to = out->samples + static_cast<ptrdiff_t>(y) * out->stride;
    // Whole blocks; a last odd column pairs with itself.
    const int whole = tile->w / 2;
    if (n == 1) {
      for (int x = 0; x < whole; ++x) {
        const int sum = a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1];
        to[x] = static_cast<unsigned char>((sum + 2) >> 2);
      }
    } else {
      for (int x = 0; x < whole; ++x) {
        const ptrdiff_t left = static_cast<ptrdiff_t>(2 * x) * n;
        for (int c = 0; c < n; ++c) {
          to[x * n + c] = static_cast<unsigned char>(
              (a[left + c] + a[left + n + c] + b[left + c] + b[left + n + c] + 2) >> 2);
        }
      }
    }
    if (whole < w) {
      const ptrdiff_t left = static_cast<ptrdiff_t>(2 * whole) * n;
      for (int c = 0; c < n; ++c) {
        to[whole * n + c] = static_cast<unsigned char>((a[left + c] + b[left + c] + 1) >> 1);
      }
    }
  }
  return out;
}

}  // namespace

void FillPreviewImage(fz_context* ctx, fz_device* target, fz_image* image, fz_matrix ctm,
                      float alpha, fz_color_params params) {
  // What the drawing that follows needs; the decode stays in MuPDF's store for it.
  fz_matrix full = fz_concat(ctm, fz_scale(kPreviewScale, kPreviewScale));
  fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, &full, nullptr, nullptr);
  fz_pixmap* small = nullptr;
  fz_image* shrunk = nullptr;
  fz_var(small);
  fz_var(shrunk);
  fz_try(ctx) {
    const float width = std::sqrt(ctm.a * ctm.a + ctm.b * ctm.b);
    const float height = std::sqrt(ctm.c * ctm.c + ctm.d * ctm.d);
    const int k = decoded->colorspace != nullptr ? Halvings(decoded->w, decoded->h, width, height)
                                                 : 0;
    if (k == 0) {
      // MuPDF finds the decode in its store.
      target->fill_image(ctx, target, image, ctm, alpha, params);
    } else {
      small = Halved(ctx, decoded);
      for (int i = 1; i < k; ++i) {
        // Until the next half is made, `small` stays the one the block below drops.
        fz_pixmap* half = Halved(ctx, small);
        fz_drop_pixmap(ctx, small);
        small = half;
      }
      shrunk = fz_new_image_from_pixmap(ctx, small, nullptr);
      target->fill_image(ctx, target, shrunk, ctm, alpha, params);
    }
  }
  fz_always(ctx) {
    fz_drop_image(ctx, shrunk);
    fz_drop_pixmap(ctx, small);
    fz_drop_pixmap(ctx, decoded);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace dockit
