#include "platform/dockit/mupdf/mark_device.h"

#include "platform/dockit/mupdf/cancel_poll.h"
#include "platform/dockit/mupdf/fz_attempt.h"
#include "platform/dockit/mupdf/greeked_text.h"
#include "platform/dockit/mupdf/preview_image.h"

namespace dockit {
namespace {

// What closes each thing opened on the target: a clip (also one made by a mask), the drawing of
// a mask, a group, a tile, a layer.
enum Closer : unsigned char { kPopClip, kEndMask, kEndGroup, kEndTile, kEndLayer };

// Nesting deeper than this is never cut short (it would not be closed again).
constexpr int kMaxOpen = 256;

struct MarkDevice {
  fz_device super;
  fz_device* target;
  const long* warnings;  // null while recording: nothing is decoded then
  fz_cookie* cookie;     // ends the run or replay once PDFCloseBook is raised; may be null
  int preview;           // images are decoded for the full drawing that follows
  int missing_image;
  int open;              // things open on the target, innermost last in `closers`
  int too_deep;          // more were open at some time than `closers` holds
  unsigned char closers[kMaxOpen];
};

MarkDevice* Of(fz_device* dev) { return reinterpret_cast<MarkDevice*>(dev); }
fz_device* Target(fz_device* dev) { return Of(dev)->target; }

void Opened(fz_device* dev, Closer closer) {
  MarkDevice* marks = Of(dev);
  if (marks->open < kMaxOpen) {
    marks->closers[marks->open] = closer;
  } else {
    marks->too_deep = 1;
  }
  ++marks->open;
}

void Closed(fz_device* dev) {
  if (Of(dev)->open > 0) --Of(dev)->open;
}

// Polls the stop flag before a mark; counts the mark when it is drawn. Once the flag is raised the
// cookie ends the work at its next step: a run of the page's content at its next operator (MuPDF's
// interpreter then restores its graphics states, clips included), a replay at its next node
// (CloseWhatIsOpen then closes what it left open). Marks met before that are skipped.
bool SkipMark(fz_device* dev) {
  if (CloseBookRaised()) {
    if (Of(dev)->cookie != nullptr && !Of(dev)->too_deep) Of(dev)->cookie->abort = 1;
    return true;
  }
  if (Of(dev)->warnings != nullptr) CountMark();
  return false;
}

// Closes, innermost first, what a stopped replay left open on the target, so that the drawing
// device composes what was drawn inside clips and groups and ends balanced.
void CloseWhatIsOpen(fz_context* ctx, fz_device* dev) {
  MarkDevice* marks = Of(dev);
  if (marks->too_deep) return;
  while (marks->open > 0) {
    switch (marks->closers[--marks->open]) {
      case kPopClip:
        fz_pop_clip(ctx, marks->target);
        break;
      case kEndMask:
        fz_end_mask(ctx, marks->target);
        fz_pop_clip(ctx, marks->target);
        break;
      case kEndGroup:
        fz_end_group(ctx, marks->target);
        break;
      case kEndTile:
        fz_end_tile(ctx, marks->target);
        break;
      case kEndLayer:
        fz_end_layer(ctx, marks->target);
        break;
    }
  }
}

void CloseMarks(fz_context* ctx, fz_device* dev) { fz_close_device(ctx, Target(dev)); }

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  if (SkipMark(dev)) return;
  fz_fill_path(ctx, Target(dev), path, even_odd, ctm, cs, color, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params params) {
  if (SkipMark(dev)) return;
  fz_stroke_path(ctx, Target(dev), path, stroke, ctm, cs, color, alpha, params);
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
              fz_rect scissor) {
  fz_clip_path(ctx, Target(dev), path, even_odd, ctm, scissor);
  Opened(dev, kPopClip);
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_path(ctx, Target(dev), path, stroke, ctm, scissor);
  Opened(dev, kPopClip);
}

// Draws text too small to read as bars of its colour, half as opaque, about as much ink as its
// glyphs would give (greeked_text.h); false when it is legible. A recording keeps the text as it
// is: it is drawn later, at whatever size.
bool DrawnGreeked(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
                  fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  if (Of(dev)->warnings == nullptr) return false;
  fz_path* bars = GreekedText(ctx, text, ctm);
  if (bars == nullptr) return false;
  fz_try(ctx) {
    fz_fill_path(ctx, Target(dev), bars, 0, fz_identity, cs, color, alpha * 0.5f, params);
  }
  fz_always(ctx) { fz_drop_path(ctx, bars); }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return true;
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  if (SkipMark(dev) || DrawnGreeked(ctx, dev, text, ctm, cs, color, alpha, params)) return;
  fz_fill_text(ctx, Target(dev), text, ctm, cs, color, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params params) {
  if (SkipMark(dev) || DrawnGreeked(ctx, dev, text, ctm, cs, color, alpha, params)) return;
  fz_stroke_text(ctx, Target(dev), text, stroke, ctm, cs, color, alpha, params);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
  fz_clip_text(ctx, Target(dev), text, ctm, scissor);
  Opened(dev, kPopClip);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  fz_clip_stroke_text(ctx, Target(dev), text, stroke, ctm, scissor);
  Opened(dev, kPopClip);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  fz_ignore_text(ctx, Target(dev), text, ctm);
}

void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
  if (SkipMark(dev)) return;
  fz_fill_shade(ctx, Target(dev), shade, ctm, alpha, params);
}

// An image that cannot be decoded is left out and remembered; the page goes on. The drawing
// device's own entry is called, as the public wrapper would disable the device on an error.
void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params params) {
  if (SkipMark(dev)) return;
  fz_device* target = Target(dev);
  if (Of(dev)->warnings == nullptr) {
    fz_fill_image(ctx, target, image, ctm, alpha, params);
    return;
  }
  if (target->fill_image == nullptr) return;
  fz_flush_warnings(ctx);
  long before = *Of(dev)->warnings;
  fz_try(ctx) {
    if (Of(dev)->preview) {
      FillPreviewImage(ctx, target, image, ctm, alpha, params);
    } else {
      target->fill_image(ctx, target, image, ctm, alpha, params);
    }
    fz_flush_warnings(ctx);
    if (*Of(dev)->warnings != before) Of(dev)->missing_image = 1;
  }
  fz_catch(ctx) {
    if (fz_caught(ctx) == FZ_ERROR_ABORT) fz_rethrow(ctx);
    Of(dev)->missing_image = 1;
  }
}

void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  if (SkipMark(dev)) return;
  fz_device* target = Target(dev);
  if (target->fill_image_mask == nullptr) return;
  fz_try(ctx) { target->fill_image_mask(ctx, target, image, ctm, cs, color, alpha, params); }
  fz_catch(ctx) {
    if (fz_caught(ctx) == FZ_ERROR_ABORT) fz_rethrow(ctx);
    Of(dev)->missing_image = 1;
  }
}

void ClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_rect scissor) {
  fz_clip_image_mask(ctx, Target(dev), image, ctm, scissor);
  Opened(dev, kPopClip);
}

void PopClip(fz_context* ctx, fz_device* dev) {
  fz_pop_clip(ctx, Target(dev));
  Closed(dev);
}

void BeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
               const float* bc, fz_color_params params) {
  fz_begin_mask(ctx, Target(dev), area, luminosity, cs, bc, params);
  Opened(dev, kEndMask);
}

// The mask drawn, it clips what follows until its pop_clip.
void EndMask(fz_context* ctx, fz_device* dev) {
  fz_end_mask(ctx, Target(dev));
  MarkDevice* marks = Of(dev);
  if (marks->open > 0 && marks->open <= kMaxOpen) marks->closers[marks->open - 1] = kPopClip;
}

void BeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                int knockout, int blendmode, float alpha) {
  fz_begin_group(ctx, Target(dev), area, cs, isolated, knockout, blendmode, alpha);
  Opened(dev, kEndGroup);
}

void EndGroup(fz_context* ctx, fz_device* dev) {
  fz_end_group(ctx, Target(dev));
  Closed(dev);
}

int BeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep,
              float ystep, fz_matrix ctm, int id) {
  const int cached = fz_begin_tile_id(ctx, Target(dev), area, view, xstep, ystep, ctm, id);
  Opened(dev, kEndTile);
  return cached;
}

void EndTile(fz_context* ctx, fz_device* dev) {
  fz_end_tile(ctx, Target(dev));
  Closed(dev);
}

void RenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
  fz_render_flags(ctx, Target(dev), set, clear);
}

void SetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* spaces) {
  fz_set_default_colorspaces(ctx, Target(dev), spaces);
}

void BeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
  fz_begin_layer(ctx, Target(dev), name);
  Opened(dev, kEndLayer);
}

void EndLayer(fz_context* ctx, fz_device* dev) {
  fz_end_layer(ctx, Target(dev));
  Closed(dev);
}

}  // namespace

fz_device* NewMarkDevice(fz_context* ctx, fz_device* target, const long* warnings,
                         fz_cookie* cookie, bool preview) {
  MarkDevice* dev = fz_new_derived_device(ctx, MarkDevice);
  dev->target = target;
  dev->warnings = warnings;
  dev->cookie = cookie;
  dev->preview = preview && warnings != nullptr;
  dev->missing_image = 0;
  dev->open = 0;
  dev->too_deep = 0;
  fz_device* base = &dev->super;
  base->close_device = CloseMarks;
  base->fill_path = FillPath;
  base->stroke_path = StrokePath;
  base->clip_path = ClipPath;
  base->clip_stroke_path = ClipStrokePath;
  base->fill_text = FillText;
  base->stroke_text = StrokeText;
  base->clip_text = ClipText;
  base->clip_stroke_text = ClipStrokeText;
  base->ignore_text = IgnoreText;
  base->fill_shade = FillShade;
  base->fill_image = FillImage;
  base->fill_image_mask = FillImageMask;
  base->clip_image_mask = ClipImageMask;
  base->pop_clip = PopClip;
  base->begin_mask = BeginMask;
  base->end_mask = EndMask;
  base->begin_group = BeginGroup;
  base->end_group = EndGroup;
  base->begin_tile = BeginTile;
  base->end_tile = EndTile;
  base->render_flags = RenderFlags;
  base->set_default_colorspaces = SetDefaultColorspaces;
  base->begin_layer = BeginLayer;
  base->end_layer = EndLayer;
  return base;
}

PaintOutcome PaintPage(fz_context* ctx, fz_document* doc, int page_number,
                       fz_display_list* recorded, fz_matrix ctm, const PaintTarget& target,
                       const long* warnings, bool preview) {
  PaintOutcome outcome;
  fz_pixmap* pixmap = nullptr;
  fz_page* page = nullptr;
  fz_device* draw = nullptr;
  fz_device* marks = nullptr;
  fz_cookie cookie{};
  outcome.painted = FzAttempt(
      ctx,
      [&] {
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_gray(ctx), target.width, target.height,
                                         nullptr, 0, static_cast<int>(target.stride), target.data);
        pixmap->x = target.x;
        pixmap->y = target.y;
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        // A paint that begins stopped has nothing to draw.
        if (CloseBookRaisedAlready()) return;
        draw = fz_new_draw_device(ctx, fz_identity, pixmap);
        marks = NewMarkDevice(ctx, draw, warnings, &cookie, preview);
        if (recorded != nullptr) {
          // Without a scissor the replay leaves out only what covers no area (and what lies in a
          // clip without area), which would draw nothing anyway.
          fz_run_display_list(ctx, recorded, marks, ctm, fz_infinite_rect, &cookie);
        } else {
          page = fz_load_page(ctx, doc, page_number);
          fz_run_page(ctx, page, marks, ctm, &cookie);
        }
        if (cookie.abort != 0) CloseWhatIsOpen(ctx, marks);
        fz_close_device(ctx, marks);
      },
      outcome.message, sizeof outcome.message);
  // A stop is no failure, whatever MuPDF made of it: what was drawn stays.
  if (cookie.abort != 0) outcome.painted = true;
  if (marks != nullptr) outcome.missing_image = Of(marks)->missing_image != 0;
  // Dropping never throws.
  fz_drop_device(ctx, marks);
  fz_drop_device(ctx, draw);
  fz_drop_page(ctx, page);
  fz_drop_pixmap(ctx, pixmap);
  return outcome;
}

}  // namespace dockit
