// Metadata items of MPEG-4 audiobooks: the "ilst" item lists of the movie and, one per chapter,
// of a track. An item holds "data" atoms: a word whose last byte is the data type, a locale, and
// the value.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audiobook/mpeg4_source.h"

namespace tessar::audiobook::mpeg4 {

// The item atom type of a metadata code ("@tit" gives 0xA9 "nam"); other codes map to themselves.
uint32_t GetMPEG4MetadataTag(uint32_t code);

struct MetadataValue {
  uint32_t encoding = 0;  // 1 UTF-8, 3 UTF-16, 16 image bytes, 0 8-bit text
  uint32_t offset = 0;
  uint32_t size = 0;
};

// Finds the value of items of type `item_type` in the "ilst" at `ilst_offset`, preferring the
// value of `*locale` and falling back to a value of locale 0 (which then sets `*locale` to 0).
// 0, QZX_ERR_NOT_FOUND, or an error of the "ilst" itself.
int FindMetadataValue(Source& source, uint32_t ilst_offset, uint32_t item_type, uint32_t* locale,
                      MetadataValue* value);

// Every locale of the "data" atoms in the "ilst" at `ilst_offset`, each once, in the order met.
int CollectMetadataLocales(Source& source, uint32_t ilst_offset, std::vector<uint32_t>* locales);

// The offsets of the first `chapter_count` "ilst" atoms met walking atom by atom from
// `track_ilst_offset`; 0 for chapters left without one when the walk ends first.
std::vector<uint32_t> BuildChapterIlstTable(Source& source, uint32_t track_ilst_offset,
                                            uint32_t chapter_count);

}  // namespace tessar::audiobook::mpeg4
