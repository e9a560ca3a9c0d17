/*
 * Locates metadata values in MPEG-4 item lists without reading them. A code is mapped to an item
 * atom type, the item's "data" atoms are scanned for a locale, and only the value's offset, size
 * and encoding come back. Each call re-reads and type-checks the "ilst" header at the given offset
 * and walks it with fresh AtomWalks, so nothing is kept between calls.
 */
#include "audio/audiobook/mpeg4_metadata.h"

#include <unordered_set>

#include "audio/audiobook/mpeg4_atoms.h"

namespace tessar::audiobook::mpeg4 {

namespace {

constexpr uint32_t kCopyright = 0xA9;

// Packs a first byte outside ASCII with three characters, most significant first: Tag(0xA9, "nam")
// is 0xA9, 'n', 'a', 'm'.
constexpr uint32_t Tag(uint32_t first, const char (&rest)[4]) {
  return (first << 24) | (uint32_t{static_cast<uint8_t>(rest[0])} << 16) |
         (uint32_t{static_cast<uint8_t>(rest[1])} << 8) | uint32_t{static_cast<uint8_t>(rest[2])};
}

struct TagPair {
  uint32_t code;
  uint32_t item;
};

constexpr TagPair MPEG4MetadataTag[] = {
    {FourCC("@aut"), Tag(kCopyright, "ART")}, {FourCC("@cat"), FourCC("@cat")},
    {FourCC("@cop"), FourCC("cprt")},         {FourCC("@car"), FourCC("covr")},
    {FourCC("@lde"), Tag(kCopyright, "des")}, {FourCC("@nar"), Tag(kCopyright, "nrt")},
    {FourCC("@pti"), Tag(kCopyright, "alb")}, {FourCC("@pid"), FourCC("prID")},
    {FourCC("@pro"), Tag(kCopyright, "pub")}, {FourCC("@pda"), Tag(kCopyright, "day")},
    {FourCC("@sde"), Tag(kCopyright, "cmt")}, {FourCC("@sti"), FourCC("@sti")},
    {FourCC("@sub"), FourCC("@sub")},         {FourCC("@tit"), Tag(kCopyright, "nam")},
};

uint32_t EncodingOfDataType(uint8_t data_type) {
  switch (data_type) {
    case 1: return 1;    // UTF-8
    case 2: return 3;    // UTF-16
    case 13: return 16;  // image bytes
    default: return 0;   // 8-bit text
  }
}

constexpr uint64_t kDataHeader = 16;  // size, "data", type word, locale

struct DataAtom {
  uint8_t data_type = 0;
  uint32_t locale = 0;
  uint32_t value_offset = 0;
  uint32_t value_size = 0;
};

// The next "data" atom of an item: 1, 0 at the item's end, or an error that ends the item.
// Other children and "data" atoms too small for their header are passed over.
int NextData(Source& source, AtomWalk* walk, DataAtom* data) {
  AtomHeader atom;
  int rc;
  while ((rc = walk->Next(&atom)) == 1) {
    if (!CompareAtomType(atom.type, "data") || atom.size < kDataHeader) continue;
    uint8_t fields[8];
    if ((rc = source.ReadAt(atom.body(), fields, 8)) != QZX_OK) return rc;
    // The data type is the low byte of the big-endian type word, and the locale is the next four
    // bytes.
    data->data_type = fields[3];
    data->locale = LoadBe32(fields + 4);
    data->value_offset = static_cast<uint32_t>(atom.offset + kDataHeader);
    data->value_size = static_cast<uint32_t>(atom.size - kDataHeader);
    return 1;
  }
  return rc;
}

int ReadIlst(Source& source, uint32_t ilst_offset, AtomHeader* ilst) {
  int rc = ReadAtomAt(source, ilst_offset, ilst);
  if (rc == QZX_OK && !CompareAtomType(ilst->type, "ilst")) rc = QZX_ERR_MALFORMED;
  return rc;
}

}  // namespace

uint32_t GetMPEG4MetadataTag(uint32_t code) {
  for (const TagPair& pair : MPEG4MetadataTag) {
    // Linear search of the 14 pairs. A code with no pair, such as a raw item type, is returned
    // unchanged.
    if (pair.code == code) return pair.item;
  }
  return code;
}

int FindMetadataValue(Source& source, uint32_t ilst_offset, uint32_t item_type, uint32_t* locale,
                      MetadataValue* value) {
  AtomHeader ilst, item;
  int rc = ReadIlst(source, ilst_offset, &ilst);
  if (rc != QZX_OK) return rc;
  AtomWalk items(source, ilst);
  while ((rc = items.Next(&item)) == 1) {
    if (item.type != item_type) continue;
    AtomWalk walk(source, item);
    DataAtom data, match, fallback;
    bool matched = false, has_fallback = false;
    // An exact locale match stops the scan. Of the locale-0 atoms met before it, the last one is
    // kept as the fallback. A failed child read ends only this item.
    while (NextData(source, &walk, &data) == 1) {
      if (data.locale == *locale) {
        match = data;
        matched = true;
        break;
      }
      if (data.locale == 0) {
        fallback = data;
        has_fallback = true;
      }
    }
    // An exact match whose value is empty also gives way to the fallback: an empty locale-1033
    // value beside a 20-byte locale-0 value yields the 20-byte one.
    if ((!matched || match.value_size == 0) && has_fallback) {
      match = fallback;
      matched = true;
      *locale = 0;
    }
    // An item of the right type that has neither kind of value is passed over, and later items of
    // that type are still tried.
    if (!matched) continue;
    value->encoding = EncodingOfDataType(match.data_type);
    value->offset = match.value_offset;
    value->size = match.value_size;
    return QZX_OK;
  }
  return rc == 0 ? QZX_ERR_NOT_FOUND : rc;
}

int CollectMetadataLocales(Source& source, uint32_t ilst_offset, std::vector<uint32_t>* locales) {
  AtomHeader ilst, item;
  int rc = ReadIlst(source, ilst_offset, &ilst);
  if (rc != QZX_OK) return rc;
  std::unordered_set<uint32_t> seen;
  AtomWalk items(source, ilst);
  while ((rc = items.Next(&item)) == 1) {
    AtomWalk walk(source, item);
    DataAtom data;
    while (NextData(source, &walk, &data) == 1) {
      // Locales are appended to whatever *locales already holds; only duplicates met during this
      // call are dropped.
      if (seen.insert(data.locale).second) locales->push_back(data.locale);
    }
  }
  // Errors met while walking the items do not fail the call, and the locales gathered so far
  // stand.
  return QZX_OK;
}

std::vector<uint32_t> BuildChapterIlstTable(Source& source, uint32_t track_ilst_offset,
                                            uint32_t chapter_count) {
  std::vector<uint32_t> table;
  AtomWalk walk(source, track_ilst_offset, source.Size());
  AtomHeader atom;
  // The walk runs over siblings to the end of the file, so when the atom at track_ilst_offset is
  // itself an "ilst" it becomes chapter 0's entry. A malformed atom stops the walk early.
  while (table.size() < chapter_count && walk.Next(&atom) == 1) {
    if (CompareAtomType(atom.type, "ilst")) table.push_back(static_cast<uint32_t>(atom.offset));
  }
  table.resize(chapter_count, 0);
  return table;
}

}  // namespace tessar::audiobook::mpeg4
