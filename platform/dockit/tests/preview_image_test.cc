// Images of a preview: decoded once for the preview and the drawing four times larger that follows
// it, and drawn in the preview as MuPDF would have drawn them there.
#include "platform/dockit/mupdf/preview_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dockit {
namespace {

constexpr int kImageSide = 255;  // odd: the last column and row of blocks are halves

int g_decodes = 0;

// A black block on a checkerboard of single black and white pixels, which only averaging shows
// as the mid-grey it is from afar. Decoded whole whatever subsampling is asked for: MuPDF
// subsamples after.
fz_pixmap* DecodePattern(fz_context* ctx, fz_image* image, fz_irect*, int, int, int*) {
  ++g_decodes;
  fz_pixmap* pixmap = fz_new_pixmap(ctx, image->colorspace, image->w, image->h, nullptr, 0);
  for (int y = 0; y < image->h; ++y) {
    for (int x = 0; x < image->w; ++x) {
      const bool block = x >= 64 && x < 160 && y >= 96 && y < 192;
      const unsigned char value = block || (x + y) % 2 == 0 ? 0 : 255;
      unsigned char* pixel = pixmap->samples + y * pixmap->stride + x * pixmap->n;
      for (int c = 0; c < pixmap->n; ++c) pixel[c] = value;
    }
  }
  return pixmap;
}

size_t PatternSize(fz_context*, fz_image* image) {
  return static_cast<size_t>(image->w) * image->h * image->n;
}

void DropPattern(fz_context*, fz_image*) {}

// The image in grey, and in colour (three components a pixel).
class PreviewImageTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    g_decodes = 0;
    ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx_, nullptr);
    fz_colorspace* space = GetParam() ? fz_device_rgb(ctx_) : fz_device_gray(ctx_);
    image_ = fz_new_image_of_size(ctx_, kImageSide, kImageSide, 8, space, 72, 72, 0, 0, nullptr,
                                  nullptr, nullptr, sizeof(fz_image), DecodePattern, PatternSize,
                                  DropPattern);
  }
  void TearDown() override {
    fz_drop_image(ctx_, image_);
    fz_drop_context(ctx_);
  }

  // The image drawn over a white side x side drawing, through FillPreviewImage or MuPDF alone.
  fz_pixmap* Draw(int side, bool preview) {
    fz_pixmap* pixmap = fz_new_pixmap(ctx_, fz_device_gray(ctx_), side, side, nullptr, 0);
    fz_clear_pixmap_with_value(ctx_, pixmap, 255);
    fz_device* draw = fz_new_draw_device(ctx_, fz_identity, pixmap);
    const fz_matrix ctm = fz_scale(side, side);
    if (preview) {
      FillPreviewImage(ctx_, draw, image_, ctm, 1.0f, fz_default_color_params);
    } else {
      fz_fill_image(ctx_, draw, image_, ctm, 1.0f, fz_default_color_params);
    }
    fz_close_device(ctx_, draw);
    fz_drop_device(ctx_, draw);
    return pixmap;
  }

  fz_context* ctx_ = nullptr;
  fz_image* image_ = nullptr;
};

TEST_P(PreviewImageTest, TheDrawingThatFollowsAPreviewDecodesNothing) {
  fz_drop_pixmap(ctx_, Draw(kImageSide / 4, false));
  fz_drop_pixmap(ctx_, Draw(kImageSide, false));
  ASSERT_EQ(g_decodes, 2);  // a small drawing keeps a coarser decode than a large one needs

  fz_empty_store(ctx_);
  g_decodes = 0;
  fz_drop_pixmap(ctx_, Draw(kImageSide / 4, true));
  fz_drop_pixmap(ctx_, Draw(kImageSide, false));
  EXPECT_EQ(g_decodes, 1);
}

TEST_P(PreviewImageTest, APreviewShowsWhatMuPDFAloneDraws) {
  for (int side : {kImageSide / 4, kImageSide / 8, kImageSide / 2 + 3}) {
    fz_empty_store(ctx_);
    fz_pixmap* alone = Draw(side, false);
    fz_empty_store(ctx_);
    fz_pixmap* preview = Draw(side, true);
    int worst = 0;
    for (int i = 0; i < side * side; ++i) {
      worst = std::max(worst, std::abs(alone->samples[i] - preview->samples[i]));
    }
    // Averaging in halvings rounds a little differently from MuPDF's one box: a few grey levels.
    EXPECT_LE(worst, 4) << side;
    fz_drop_pixmap(ctx_, preview);
    fz_drop_pixmap(ctx_, alone);
  }
}

INSTANTIATE_TEST_SUITE_P(GreyAndColour, PreviewImageTest, ::testing::Bool());

}  // namespace
}  // namespace dockit
