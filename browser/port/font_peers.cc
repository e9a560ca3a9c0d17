/*
 * Keeps the fonts the kit draws with: four style tables, each with one entry per size from minfont
 * to maxfont, built at graphics start-up from the font paths in the configuration. A default font
 * is made at once at the smallest size. waveFindFontPeer clamps the asked size, picks tables by
 * style and makes a font through CreateFont only when an entry is first chosen.
 * waveGetFontInfoPeer maps a handle back to its size by searching the tables. Finalizing may
 * destroy every font made and then drops the tables, so start-up must run again before fonts are
 * found.
 */
#include "browser/port/font_peers.h"

#include <stdio.h>

#include <cstdint>
#include <memory>
#include <new>

#include "browser/port/grey_dither.h"
#include "browser/port/utf8_text.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"

extern "C" {
// Table entries point into these arrays rather than copy them, so CreateFont later opens whatever
// path the array then holds.
char gNormalFontFile[WAVE_FONT_PATH_MAX + 1];
char gBoldFontFile[WAVE_FONT_PATH_MAX + 1];
char gItalicFontFile[WAVE_FONT_PATH_MAX + 1];
char gItalicBoldFontFile[WAVE_FONT_PATH_MAX + 1];
}

namespace {

// Handle of an entry whose font has not been made yet.
constexpr int32_t kUnmade = -1;

// One table per style, entries ascending by size. An absent table (one that could not be
// allocated) is skipped by every search; a present one may hold no entries.
struct FontTable {
  std::unique_ptr<FontTableEntry[]> entries;
  int64_t count = 0;
  bool present = false;

  // Smallest 8 and count 293 give sizes 8 to 300. A count of zero or less leaves the table present
  // but empty; a failed allocation leaves it absent.
  void Build(const char* file, int32_t smallest, int64_t count_wanted) {
    entries.reset();
    count = 0;
    present = false;
    if (count_wanted > 0) {
      // On a 32-bit device a count from the configuration can exceed what size_t can address.
      if (static_cast<uint64_t>(count_wanted) > SIZE_MAX / sizeof(FontTableEntry)) return;
      entries.reset(new (std::nothrow) FontTableEntry[static_cast<size_t>(count_wanted)]);
      if (entries == nullptr) return;
      for (int64_t i = 0; i < count_wanted; ++i) {
        entries[i] = FontTableEntry{file, static_cast<int32_t>(smallest + i), kUnmade};
      }
      count = count_wanted;
    }
    present = true;
  }
  void Forget() {
    entries.reset();
    count = 0;
    present = false;
  }

  // The largest entry not above `size`, or null.
  FontTableEntry* AtMost(int32_t size) {
    // Entries ascend by size, so the first hit from the top is the largest not above size: with
    // sizes 8 to 300, size 12 finds the entry at index 4.
    for (int64_t i = count - 1; i >= 0; --i) {
      if (entries[i].size <= size) return &entries[i];
    }
    return nullptr;
  }
  const FontTableEntry* Holding(int32_t handle) const {
    for (int64_t i = count - 1; i >= 0; --i) {
      if (entries[i].handle == handle) return &entries[i];
    }
    return nullptr;
  }
  template <typename Action>
  void ForEachMade(Action action) const {
    for (int64_t i = 0; i < count; ++i) {
      if (entries[i].handle != kUnmade) action(entries[i].handle);
    }
  }
};

struct Graphics {
  ScreenEngine engine = 0;
  // Replaced at start-up with the configured file and smallest size.
  FontTableEntry default_font{gNormalFontFile, 8, 0};
  // In the order in which the size of a handle is looked up.
  FontTable normal, bold, italic, italic_bold;
};

Graphics gGraphics;

void CopyPath(char* field, const char* key, const char* fallback) {
  // snprintf cuts a long path to WAVE_FONT_PATH_MAX characters and always terminates it.
  snprintf(field, WAVE_FONT_PATH_MAX + 1, "%s", NF_IniStr(key, fallback));
}

bool IsDeviceScreen(int32_t screen) { return screen == WAVE_DEVICE_SCREEN; }

}  // namespace

namespace netfront_port {

ScreenEngine GraphicsEngine() { return gGraphics.engine; }

ScreenFont LibraryFont(int32_t font) { return font == 0 ? gGraphics.default_font.handle : font; }

}  // namespace netfront_port

extern "C" {

int32_t waveGraphicsInitializePeer(int32_t screen) {
  if (!IsDeviceScreen(screen)) return 0;
  gGraphics.engine = getScreenGraphicsEngine();
  gMaxFontSize = NF_IniInt("maxfont", 300);
  gMinFontSize = NF_IniInt("minfont", 8);
  // Taken in 64-bit so that the difference of two configured values cannot overflow; the defaults
  // give 300 - 8 + 1 = 293.
  int64_t sizes = int64_t{gMaxFontSize} - gMinFontSize + 1;

  CopyPath(gNormalFontFile, "normalfont", "/usr/java/lib/fonts/ChaparralPro-Regular.otf");
  CopyPath(gBoldFontFile, "boldfont", "/usr/java/lib/fonts/ChaparralPro-Semibold.otf");
  CopyPath(gItalicFontFile, "italicfont", "/usr/java/lib/fonts/ChaparralPro-Italic.otf");
  CopyPath(gItalicBoldFontFile, "italicboldfont", "/usr/java/lib/fonts/ChaparralPro-SemiboldItalic.otf");

  gGraphics.default_font = FontTableEntry{gNormalFontFile, gMinFontSize, 0};
  gGraphics.default_font.handle = CreateFont(gNormalFontFile, gMinFontSize);

  gGraphics.normal.Build(gNormalFontFile, gMinFontSize, sizes);
  gGraphics.bold.Build(gBoldFontFile, gMinFontSize, sizes);
  gGraphics.italic.Build(gItalicFontFile, gMinFontSize, sizes);
  gGraphics.italic_bold.Build(gItalicBoldFontFile, gMinFontSize, sizes);

  DitherReadSettings();
  return 1;
}

void waveGraphicsFinalizePeer(int32_t screen) {
  if (!IsDeviceScreen(screen)) return;
  FontTable* tables[] = {&gGraphics.normal, &gGraphics.bold, &gGraphics.italic, &gGraphics.italic_bold};
  // Any value but 1 leaves the fonts undestroyed, though the tables are still forgotten below.
  if (NF_IniInt("finalize.destroyfonts", 1) == 1) {
    DestroyFont(gGraphics.default_font.handle);
    for (FontTable* table : tables) table->ForEachMade(DestroyFont);
  }
  gGraphics.default_font.handle = 0;
  for (FontTable* table : tables) table->Forget();
}

int32_t waveFindFontPeer(int32_t screen, void* /*unused*/, const TFontRequest* request) {
  if (!IsDeviceScreen(screen) || request == nullptr) return 0;
  int32_t size = request->size;
  if (size > gMaxFontSize) {
    size = gMaxFontSize;
  } else if (size < gMinFontSize) {
    size = gMinFontSize;
  }
  bool italic = request->slant == WAVE_SLANT_ITALIC;
  bool bold = request->weight == WAVE_WEIGHT_BOLD;
  // The italic tables are used only when both are present; otherwise an italic request falls to
  // bold or normal.
  bool italics_present = gGraphics.italic.present && gGraphics.italic_bold.present;

  FontTable* order[4];
  int tables = 0;
  // Bold italic gives the order italic_bold, italic, bold, normal; italic alone gives italic,
  // normal.
  if (italic && bold && italics_present) order[tables++] = &gGraphics.italic_bold;
  if (italic && italics_present) order[tables++] = &gGraphics.italic;
  if (bold) order[tables++] = &gGraphics.bold;
  order[tables++] = &gGraphics.normal;

  for (int i = 0; i < tables; ++i) {
    if (!order[i]->present) continue;
    FontTableEntry* entry = order[i]->AtMost(size);
    if (entry == nullptr) continue;
    // The handle is kept in the entry, so each size and style is made once.
    if (entry->handle == kUnmade) entry->handle = CreateFont(entry->file, entry->size);
    return entry->handle;
  }
  // Reached when no table in the order is present or holds a size at or below the asked one.
  return 0;
}

void waveGetFontInfoPeer(int32_t screen, int32_t font, TFontMetrics* metrics) {
  if (!IsDeviceScreen(screen) || metrics == nullptr) return;
  ScreenFont handle = netfront_port::LibraryFont(font);
  ScreenFontInfo info{};
  GetFontInfo(handle, &info);
  metrics->ascent = info.ascent;
  metrics->descent = info.descent;
  metrics->height = info.ascent + info.descent;
  metrics->screen = WAVE_DEVICE_SCREEN;
  // Kept when the handle is in no table, as for the default font.
  metrics->size = gMinFontSize;
  for (const FontTable* table : {&gGraphics.normal, &gGraphics.bold, &gGraphics.italic, &gGraphics.italic_bold}) {
    const FontTableEntry* entry = table->Holding(handle);
    if (entry != nullptr) {
      metrics->size = entry->size;
      break;
    }
  }
}

int32_t waveGetTextWidthPeer(int32_t screen, const char* text, int32_t length, int32_t font) {
  // Zero width for empty text or another screen.
  if (!IsDeviceScreen(screen) || length <= 0) return 0;
  int32_t count = netfront_port::DecodeKitText(text, length);
  return StringWidth(netfront_port::LibraryFont(font), netfront_port::DecodedText(), count);
}

}  // extern "C"
