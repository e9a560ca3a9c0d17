// Fonts through FreeType, with each glyph rendered once per font and kept.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/screenawt/screen_state.h"
#include "platform/screenawt/screenawt.h"

namespace screenawt {
namespace {

// Upper bound on the pixel size that CreateFont accepts; CreateFont returns handle 0 for any
// larger size.
constexpr int32_t kLargestFontSize = 4096;

// One rendered glyph in whole pixels. The pen moves on by advance after drawing, and left and top
// place the bitmap relative to the pen and the baseline. A glyph that failed to load, or that
// rendered to no grey bitmap, keeps zero width and rows, so drawing it inks nothing.
struct Glyph {
  int32_t advance = 0;
  int32_t left = 0;  // from the pen to the bitmap's left edge
  int32_t top = 0;   // from the baseline up to the bitmap's top edge
  int32_t width = 0;
  int32_t rows = 0;
  std::vector<uint8_t> coverage;  // width * rows, 255 = fully inked
};

struct Font {
  explicit Font(FT_Face opened) : face(opened) {}
  // The face is released together with its Font, so any return in CreateFont after the Font exists
  // still closes the face.
  ~Font() { FT_Done_Face(face); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FT_Face face;
  ScreenFontInfo info{};
  // Glyphs rendered so far, keyed by UCS-2 code. unordered_map keeps references to its elements
  // valid when later inserts rehash it.
  std::unordered_map<uint16_t, Glyph> glyphs;
};

// Fonts by handle - 1; a destroyed font leaves its slot empty so that no handle is reused.
struct FontTable {
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<Font>> fonts;

  ~FontTable() {
    // Faces are released before the FreeType library they were opened from.
    fonts.clear();
    if (library != nullptr) FT_Done_FreeType(library);
  }
  Font* Find(ScreenFont handle) {
    // Handle 0, negative handles and handles past the table give null. A destroyed slot also gives
    // null, through its empty pointer.
    if (handle < 1 || static_cast<size_t>(handle) > fonts.size()) return nullptr;
    return fonts[static_cast<size_t>(handle) - 1].get();
  }
};

// A function-local static, built on first use and destroyed at exit.
FontTable& Fonts() {
  static FontTable table;
  return table;
}

// FreeType metrics are 26.6 fixed point, and this rounds them up to whole pixels: 1217 (19.02 px)
// becomes (1217 + 63) >> 6 = 20.
int32_t RoundUpPixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }

Glyph Render(FT_Face face, uint16_t character) {
  Glyph glyph;
  // A character that fails to load yields an all-zero glyph, which GlyphOf still caches, so the
  // load is not tried again.
  if (FT_Load_Char(face, character, FT_LOAD_RENDER) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  // The advance rounds to the nearest pixel: 1120 (17.5 px) gives (1120 + 32) >> 6 = 18.
  glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int32_t>(bitmap.width);
  glyph.rows = static_cast<int32_t>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  // The copy goes row by row because pitch may be wider than width, or negative for a bottom-up
  // bitmap, while coverage packs exactly width bytes a row.
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    memcpy(glyph.coverage.data() + static_cast<size_t>(row) * bitmap.width,
           bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
  }
  return glyph;
}

// Renders a character only the first time this font is asked for it; later calls return the cached
// Glyph.
const Glyph& GlyphOf(Font& font, uint16_t character) {
  auto found = font.glyphs.find(character);
  if (found != font.glyphs.end()) return found->second;
  return font.glyphs.emplace(character, Render(font.face, character)).first->second;
}

void DrawGlyph(Screen& screen, const Glyph& glyph, int64_t pen_x, int64_t baseline) {
  // shown lies inside the clip, and so inside the screen, which keeps every Row and column index
  // within the buffer.
  Area box = Area::FromSize(pen_x + glyph.left, baseline - glyph.top, glyph.width, glyph.rows);
  Area shown = box.Intersect(screen.clip);
  if (shown.Empty()) return;
  int32_t ink = screen.grey;
  for (int64_t y = shown.top; y < shown.bottom; ++y) {
    // Coverage is indexed relative to the unclipped box, so a glyph cut at its top or left still
    // reads the right bytes.
    const uint8_t* coverage = glyph.coverage.data() + (y - box.top) * glyph.width;
    uint8_t* row = screen.Row(y);
    for (int64_t x = shown.left; x < shown.right; ++x) {
      int32_t alpha = coverage[x - box.left];
      if (alpha == 0) continue;
      int32_t old = row[x];
      // Blends old toward ink by alpha / 255, rounding half away from zero. With ink 0 and old
      // 255, alpha 255 gives 0, and alpha 128 gives 255 + (-32640 - 127) / 255 = 255 - 128 = 127.
      // The result always lies between old and ink.
      row[x] = static_cast<uint8_t>(old + ((ink - old) * alpha + (ink >= old ? 127 : -127)) / 255);
    }
  }
}

}  // namespace

// Empties the table, so the next CreateFont returns handle 1 again.
void ResetFonts() { Fonts().fonts.clear(); }

// Destroyed fonts leave null slots, and those are not counted.
int32_t LiveFontCount() {
  const auto& fonts = Fonts().fonts;
  return static_cast<int32_t>(std::count_if(fonts.begin(), fonts.end(),
                                            [](const auto& font) { return font != nullptr; }));
}

}  // namespace screenawt

using screenawt::Call;
using screenawt::Font;
using screenawt::FontTable;

extern "C" {

ScreenFont CreateFont(const char* path, int32_t size) {
  // The call is recorded before the arguments are checked, so rejected calls are counted too.
  screenawt::TheScreen().Record(Call::kCreateFont);
  FontTable& table = screenawt::Fonts();
  if (path == nullptr || size < 1 || size > screenawt::kLargestFontSize) return 0;
  // FreeType is initialised on the first font. After a failure library goes back to null, so a
  // later call tries again.
  if (table.library == nullptr && FT_Init_FreeType(&table.library) != 0) {
    table.library = nullptr;
    return 0;
  }
  // The handle is the table size, so the table must stay below the int32 maximum for the handle to
  // fit a ScreenFont.
  if (table.fonts.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  FT_Face face = nullptr;
  if (FT_New_Face(table.library, path, 0, &face) != 0) return 0;
  auto font = std::make_unique<Font>(face);
  // On failure the Font goes out of scope and closes the face, and no slot is taken.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return 0;
  const FT_Size_Metrics& metrics = face->size->metrics;
  font->info.ascent = screenawt::RoundUpPixels(metrics.ascender);
  // FreeType's descender is negative below the baseline; negating it makes descent positive.
  font->info.descent = screenawt::RoundUpPixels(-metrics.descender);
  font->info.height = font->info.ascent + font->info.descent;
  font->info.max_advance = screenawt::RoundUpPixels(metrics.max_advance);
  table.fonts.push_back(std::move(font));
  // The handle is the new font's 1-based slot index.
  return static_cast<ScreenFont>(table.fonts.size());
}

void DestroyFont(ScreenFont handle) {
  screenawt::TheScreen().Record(Call::kDestroyFont);
  FontTable& table = screenawt::Fonts();
  // Resetting the slot, instead of erasing it, keeps the index of every other handle and stops
  // this handle from being reused.
  if (table.Find(handle) != nullptr) table.fonts[static_cast<size_t>(handle) - 1].reset();
}

int32_t GetFontInfo(ScreenFont handle, ScreenFontInfo* info) {
  screenawt::TheScreen().Record(Call::kGetFontInfo);
  // A null record returns -1 and writes nothing.
  if (info == nullptr) return -1;
  Font* font = screenawt::Fonts().Find(handle);
  *info = font != nullptr ? font->info : ScreenFontInfo{};
  // An unknown handle also gets a zeroed record.
  return font != nullptr ? 0 : -1;
}

int32_t StringWidth(ScreenFont handle, const uint16_t* text, int32_t count) {
  screenawt::TheScreen().Record(Call::kStringWidth);
  Font* font = screenawt::Fonts().Find(handle);
  // A count of zero or less returns 0, because the loop does not run.
  if (font == nullptr || text == nullptr) return 0;
  int64_t width = 0;
  for (int32_t i = 0; i < count; ++i) width += screenawt::GlyphOf(*font, text[i]).advance;
  // Advances are summed in 64 bits, and the total is clamped to the int32 maximum.
  return static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
}

void DrawText(ScreenEngine engine, ScreenFont handle, const uint16_t* text, int32_t count, int32_t x,
              int32_t baseline_y) {
  screenawt::Screen& screen = screenawt::TheScreen();
  screen.Record(Call::kDrawText);
  Font* font = screenawt::Fonts().Find(handle);
  if (engine != screenawt::kEngine || font == nullptr || text == nullptr) return;
  // The pen is kept in 64 bits, so adding advances cannot overflow even when x is near the int32
  // limit.
  int64_t pen = x;
  for (int32_t i = 0; i < count; ++i) {
    const screenawt::Glyph& glyph = screenawt::GlyphOf(*font, text[i]);
    screenawt::DrawGlyph(screen, glyph, pen, baseline_y);
    pen += glyph.advance;
  }
}

}  // extern "C"
