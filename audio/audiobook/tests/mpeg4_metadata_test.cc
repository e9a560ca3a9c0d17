// Metadata items of MPEG-4 books: tag mapping, locale choice, data types, damaged "data" atoms,
// the locale list and the per-chapter item lists.
#include "audio/audiobook/mpeg4_metadata.h"

#include <gtest/gtest.h>

#include "audio/audiobook/mpeg4_atoms.h"
#include "audio/audiobook/tests/support/mp4_builder.h"

namespace tessar::audiobook::mpeg4 {
namespace {

using namespace tessar::audiobook::testing;

// An "ilst" placed after 8 bytes of padding, so that its offset is not 0.
struct IlstFile {
  // The "free" atom is an empty 8-byte atom, so the "ilst" begins at offset 8. That is the offset
  // Find hands to FindMetadataValue.
  explicit IlstFile(const std::vector<std::string>& items)
      : source(Atom("free", "") + Ilst(items)) {}
  // Converts the four-character item name to its big-endian code before searching. The locale is
  // an in/out argument: it holds the requested locale on entry and the locale actually chosen on
  // return.
  int Find(const char* item, uint32_t* locale, MetadataValue* value) {
    return FindMetadataValue(source, 8, LoadBe32(reinterpret_cast<const uint8_t*>(item)), locale, value);
  }
  // The string is sized from value.size before the read, so a value of size 0 yields an empty
  // string. The bytes are read back from the same source the search ran over.
  std::string ValueOf(const MetadataValue& value) {
    std::string out(value.size, '\0');
    EXPECT_EQ(source.ReadAt(value.offset, out.data(), value.size), QZX_OK);
    return out;
  }
  MemorySource source;
};

// Each pair is a four-character code and the item type GetMPEG4MetadataTag must return for it.
// Codes such as "@cat", "@sti", "@sub" and the unknown "abcd" come back unchanged.
TEST(Mpeg4Metadata, CodesMapToItemTypes) {
  const std::pair<const char*, const char*> pairs[] = {
      {"@aut", "\xA9" "ART"}, {"@cat", "@cat"}, {"@cop", "cprt"}, {"@car", "covr"},
      {"@lde", "\xA9" "des"}, {"@nar", "\xA9" "nrt"}, {"@pti", "\xA9" "alb"}, {"@pid", "prID"},
      {"@pro", "\xA9" "pub"}, {"@pda", "\xA9" "day"}, {"@sde", "\xA9" "cmt"}, {"@sti", "@sti"},
      {"@sub", "@sub"}, {"@tit", "\xA9" "nam"}, {"abcd", "abcd"}};
  for (const auto& [code, item] : pairs) {
    EXPECT_EQ(GetMPEG4MetadataTag(LoadBe32(reinterpret_cast<const uint8_t*>(code))),
              LoadBe32(reinterpret_cast<const uint8_t*>(item)))
        << code;
  }
}

// Asking for 5 finds the locale-5 value and keeps 5. Asking for 7, which no data atom carries,
// falls back to the locale-0 value and writes 0 back. Asking for 0 matches directly. In every case
// data type 1 is reported as encoding 1.
TEST(Mpeg4Metadata, LocaleChoiceFallsBackToLocaleZero) {
  IlstFile file({Item("\xA9nam", {DataAtom(1, 0, "zero"), DataAtom(1, 5, "five")})});
  struct Case {
    uint32_t asked, locale_after;
    const char* value;
  } cases[] = {{5, 5, "five"}, {7, 0, "zero"}, {0, 0, "zero"}};
  for (const Case& c : cases) {
    uint32_t locale = c.asked;
    MetadataValue value;
    ASSERT_EQ(file.Find("\xA9nam", &locale, &value), QZX_OK);
    EXPECT_EQ(locale, c.locale_after);
    EXPECT_EQ(file.ValueOf(value), c.value);
    EXPECT_EQ(value.encoding, 1u);
  }
}

// A data atom in the requested locale with an empty payload is passed over, so the lookup takes
// the locale-0 value and reports locale 0.
TEST(Mpeg4Metadata, EmptyMatchTakesTheFallback) {
  IlstFile file({Item("\xA9nam", {DataAtom(1, 0, "zero"), DataAtom(1, 5, "")})});
  uint32_t locale = 5;
  MetadataValue value;
  ASSERT_EQ(file.Find("\xA9nam", &locale, &value), QZX_OK);
  EXPECT_EQ(locale, 0u);
  EXPECT_EQ(file.ValueOf(value), "zero");
}

// Pairs map a data atom's type to the reported encoding: 1 to 1, 2 to 3, 13 to 16, and 14, 0 and
// 21 all to 0. The size is the 5 payload bytes whatever the type.
TEST(Mpeg4Metadata, DataTypesBecomeEncodings) {
  const std::pair<uint32_t, uint32_t> cases[] = {{1, 1}, {2, 3}, {13, 16}, {14, 0}, {0, 0}, {21, 0}};
  for (const auto& [data_type, encoding] : cases) {
    IlstFile file({Item("covr", {DataAtom(data_type, 0, "bytes")})});
    uint32_t locale = 0;
    MetadataValue value;
    ASSERT_EQ(file.Find("covr", &locale, &value), QZX_OK);
    EXPECT_EQ(value.encoding, encoding) << data_type;
    EXPECT_EQ(value.size, 5u);
  }
}

// A data atom declaring 12 bytes is skipped and the next one used. One claiming 400 bytes ends its
// item, and the search goes on to the next item of the same name. An item with no data atoms is
// passed over. An item running past the ilst is malformed rather than not found.
TEST(Mpeg4Metadata, DamagedOrAbsentItems) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    int result;
    const char* value;
  } cases[] = {
      {"absent item", {Item("\xA9""ART", {DataAtom(1, 0, "x")})}, QZX_ERR_NOT_FOUND, ""},
      {"data atom below 16 bytes is skipped",
       {Item("\xA9nam", {RawAtom(12, "data", Be32(1)), DataAtom(1, 0, "kept")})}, QZX_OK, "kept"},
      {"data atom past its item ends the item",
       {Item("\xA9nam", {RawAtom(400, "data", Be32(1) + Be32(0) + "x")}),
        Item("\xA9nam", {DataAtom(1, 0, "later item")})},
       QZX_OK, "later item"},
      {"item without data", {Item("\xA9nam", {}), Item("\xA9nam", {DataAtom(1, 0, "second")})}, QZX_OK,
       "second"},
      {"other locale only", {Item("\xA9nam", {DataAtom(1, 9, "nine")})}, QZX_ERR_NOT_FOUND, ""},
      {"item past the ilst", {RawAtom(100, "\xA9nam", "")}, QZX_ERR_MALFORMED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IlstFile file(c.items);
    uint32_t locale = 0;
    MetadataValue value;
    // ASSERT ends the whole test at the first case whose status differs, so later cases are not
    // run after a mismatch.
    ASSERT_EQ(file.Find("\xA9nam", &locale, &value), c.result);
    if (c.result == QZX_OK) {
      EXPECT_EQ(file.ValueOf(value), c.value);
    }
  }
}

// Offset 8 holds a "udta" atom rather than an "ilst", and offset 4000 lies past the 16-byte
// source. Both are reported as malformed, not as a missing item.
TEST(Mpeg4Metadata, NotAnIlstAtTheOffset) {
  MemorySource source(Atom("free", "") + Atom("udta", ""));
  uint32_t locale = 0;
  MetadataValue value;
  EXPECT_EQ(FindMetadataValue(source, 8, FourCC("covr"), &locale, &value), QZX_ERR_MALFORMED);
  EXPECT_EQ(FindMetadataValue(source, 4000, FourCC("covr"), &locale, &value), QZX_ERR_MALFORMED);
}

// Locales are gathered across all items in first-seen order. Locale 5 appears in both items but is
// listed once.
TEST(Mpeg4Metadata, LocalesAreCollectedOnceInOrder) {
  IlstFile file({Item("\xA9nam", {DataAtom(1, 0, "a"), DataAtom(1, 5, "b")}),
                 Item("\xA9""ART", {DataAtom(1, 5, "c"), DataAtom(1, 7, "d")})});
  std::vector<uint32_t> locales;
  ASSERT_EQ(CollectMetadataLocales(file.source, 8, &locales), QZX_OK);
  EXPECT_EQ(locales, (std::vector<uint32_t>{0, 5, 7}));
}

TEST(Mpeg4Metadata, ChapterIlstTableStopsAtTheEndOfTheFile) {
  const std::string first = Ilst({Item("\xA9nam", {DataAtom(1, 0, "one")})});
  const std::string second = Ilst({Item("\xA9nam", {DataAtom(1, 0, "two")})});
  const std::string file = Atom("free", "") + first + Atom("skip", "xx") + second;
  MemorySource source(file);
  // The second ilst starts after the 8-byte "free", the first ilst, and the 10-byte "skip" (8
  // header bytes plus "xx").
  const uint32_t second_at = static_cast<uint32_t>(8 + first.size() + 10);
  EXPECT_EQ(BuildChapterIlstTable(source, 8, 2), (std::vector<uint32_t>{8, second_at}));
  // Asking for more entries than there are ilst atoms pads the table with 0, and asking for one
  // returns only the first.
  EXPECT_EQ(BuildChapterIlstTable(source, 8, 4), (std::vector<uint32_t>{8, second_at, 0, 0}));
  EXPECT_EQ(BuildChapterIlstTable(source, 8, 1), (std::vector<uint32_t>{8}));
}

}  // namespace
}  // namespace tessar::audiobook::mpeg4
