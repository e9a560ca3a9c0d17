#include "platform/dockit/mupdf/greeked_text.h"

namespace dockit {
namespace {

// True as well for a size that is no number: such text is left to MuPDF, as any other.
bool Legible(const fz_text* text, fz_matrix ctm) {
  for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
    if (span->wmode != 0 || !(fz_matrix_expansion(fz_concat(span->trm, ctm)) < kLegibleEmPixels)) {
      return true;
    }
  }
  return false;
}

// The glyph `item` of `span` placed on the drawing.
fz_matrix GlyphMatrix(const fz_text_span* span, const fz_text_item& item, fz_matrix ctm) {
  fz_matrix trm = span->trm;
  trm.e = item.x;
  trm.f = item.y;
  return fz_concat(trm, ctm);
}

// The bar from the start of glyph `first` to the end of glyph `last`, from the font's descender
// to its ascender.
void AddBar(fz_context* ctx, fz_path* path, const fz_text_span* span, int first, int last,
            float ascender, float descender, fz_matrix ctm) {
  const fz_matrix start = GlyphMatrix(span, span->items[first], ctm);
  const fz_matrix end = GlyphMatrix(span, span->items[last], ctm);
  const float advance = fz_advance_glyph(ctx, span->font, span->items[last].gid, 0);
  const fz_point corners[] = {
      fz_transform_point_xy(0, descender, start), fz_transform_point_xy(advance, descender, end),
      fz_transform_point_xy(advance, ascender, end), fz_transform_point_xy(0, ascender, start)};
  fz_moveto(ctx, path, corners[0].x, corners[0].y);
  for (int i = 1; i < 4; ++i) fz_lineto(ctx, path, corners[i].x, corners[i].y);
  fz_closepath(ctx, path);
}

void AddBarsOfSpan(fz_context* ctx, fz_path* path, const fz_text_span* span, fz_matrix ctm) {
  float ascender = fz_font_ascender(ctx, span->font);
  float descender = fz_font_descender(ctx, span->font);
  if (!(ascender > descender)) {
    ascender = 0.8f;
    descender = -0.2f;
  }
  // A run goes on while the glyphs move forward along one line.
  int first = -1;
  int last = -1;
  for (int i = 0; i < span->len; ++i) {
    const fz_text_item& item = span->items[i];
    if (item.gid < 0) continue;  // a character that shares the glyph before it
    if (first >= 0 && (item.y != span->items[last].y || item.x < span->items[last].x)) {
      AddBar(ctx, path, span, first, last, ascender, descender, ctm);
      first = -1;
    }
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) AddBar(ctx, path, span, first, last, ascender, descender, ctm);
}

}  // namespace

fz_path* GreekedText(fz_context* ctx, const fz_text* text, fz_matrix ctm) {
  if (text == nullptr || Legible(text, ctm)) return nullptr;
  fz_path* path = fz_new_path(ctx);
  fz_try(ctx) {
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
      AddBarsOfSpan(ctx, path, span, ctm);
    }
  }
  fz_catch(ctx) {
    fz_drop_path(ctx, path);
    fz_rethrow(ctx);
  }
  return path;
}

}  // namespace dockit
