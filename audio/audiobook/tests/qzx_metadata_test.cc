/*
 * Tests metadata, link, chapter-text and image lookups. The QZF4 tests build whole books with
 * Qzf4Builder and open them through OpenBook, then query tags by four-character code in several
 * output encodings. They also check the sizes QZXGetMetadataInfo predicts and feed in damaged tag
 * lists and cover sections. EstimateUnicodeBufferSize is checked against a table of source and
 * output encodings. SampleFileTest replaces the container with a copy of UnsupportedFileFormat and
 * writes link, chapter and image samples into a plain file, so sample parsing runs on FrameInfo
 * values that point straight at file offsets.
 */
#include "audio/audiobook/qzx_metadata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/qzf4_reader.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/tests/support/byte_writer.h"
#include "audio/audiobook/tests/support/open_book.h"
#include "audio/audiobook/tests/support/qzf4_builder.h"
#include "audio/audiobook/text_conversion.h"

namespace {

using tonvale_testing::ByteWriter;
using tonvale_testing::OpenBook;
using tonvale_testing::Qzf4Builder;
using tonvale_testing::Qzf4Tag;

// Sixty-six bytes in all (4 + 60 + 2), read back whole as the cover and used as the expected raw
// size of @car.
const std::string kCover = "\xFF\xD8\xFF\xE0" + std::string(60, 'c') + "\xFF\xD9";

Qzf4Builder TaggedBook() {
  Qzf4Builder b;
  // The author value holds one byte outside ASCII, which each output encoding renders differently;
  // the narrator tag is present but empty.
  b.tags = {{"author", "Ann \x80uthor"}, {"title", "Ten bytes!"}, {"narrator", ""}};
  b.cover = kCover;
  return b;
}

std::string Metadata(QZXFileHandle* handle, const char* code, uint32_t capacity = 256) {
  // The buffer starts filled with 0x55 so that a result without a terminator would show as extra
  // characters. The cast turns the code into the char[5] array FourCC takes; every code passed has
  // four characters.
  std::vector<char> buffer(capacity, '\x55');
  int32_t result = QZXGetMetadata(handle, FourCC(*reinterpret_cast<const char(*)[5]>(code)),
                                  buffer.data(), capacity);
  // Errors come back as text, so one EXPECT_EQ can compare both values and result codes.
  if (result != QZX_OK) return "error " + std::to_string(result);
  return std::string(buffer.data());
}

TEST(Qzf4MetadataTest, TagsAndTheirSizes) {
  OpenBook book;
  ASSERT_EQ(book.Open(TaggedBook().Bytes()), QZX_OK);
  QZXFileHandle* h = book.handle;
  EXPECT_EQ(Metadata(h, "@tit"), "Ten bytes!");
  EXPECT_EQ(Metadata(h, "@aut"), "Ann \xA4uthor");  // 8-bit output keeps the 8-bit sign
  EXPECT_EQ(Metadata(h, "@nar"), "");
  EXPECT_EQ(Metadata(h, "@pro"), "");  // absent: an empty value
  EXPECT_EQ(Metadata(h, "zzzz"), "");  // no tag name at all
  // With UTF-8 output the same byte becomes a three-byte sequence.
  QZXSetUnicodeFormat(h, kEncodingUtf8);
  EXPECT_EQ(Metadata(h, "@aut"), "Ann \xE2\x82\xACuthor");
  // A capacity of 5 keeps four characters and the terminator.
  EXPECT_EQ(Metadata(h, "@tit", 5), "Ten ");

  // Title sizes follow the source-0 row of EstimateTest for the 10-byte title: 18 for format 1, 28
  // for formats 2 and 3, and 12 (length plus 2) for 0 and for 9. An absent tag reports 0 and the
  // cover reports its raw byte count.
  const struct {
    const char* code;
    uint32_t format;
    uint32_t size;
  } sizes[] = {
      {"@tit", 1, 18}, {"@tit", 3, 28}, {"@tit", 0, 12}, {"@tit", 2, 28}, {"@tit", 9, 12},
      {"@pro", 1, 0},  {"@car", 1, static_cast<uint32_t>(kCover.size())},
  };
  for (const auto& s : sizes) {
    QZXSetUnicodeFormat(h, s.format);
    uint32_t size = 99;
    ASSERT_EQ(QZXGetMetadataInfo(h, FourCC(*reinterpret_cast<const char(*)[5]>(s.code)), 0, &size),
              QZX_OK);
    EXPECT_EQ(size, s.size) << s.code << " format " << s.format;
  }
  uint32_t size = 0;
  EXPECT_EQ(QZXGetMetadataInfo(nullptr, FourCC("@tit"), 0, nullptr), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXGetMetadataInfo(h, FourCC("@tit"), 0, nullptr), QZX_ERR_NULL_ARGUMENT);
  // This book has no chapters, so chapter 0 is out of range for both chapter lookups.
  EXPECT_EQ(QZXGetChapterMetadataInfo(h, 0, FourCC("@tit"), 0, &size), QZX_ERR_INDEX);
  char buffer[8];
  EXPECT_EQ(QZXGetChapterMetadata(h, 0, FourCC("@tit"), buffer, 8), QZX_ERR_INDEX);
  EXPECT_EQ(QZXGetMetadata(h, FourCC("@tit"), nullptr, 8), QZX_ERR_NULL_ARGUMENT);
}

TEST(Qzf4MetadataTest, LookupsLeaveTheStreamWhereItWas) {
  OpenBook book;
  ASSERT_EQ(book.Open(TaggedBook().Bytes()), QZX_OK);
  QZXFileHandle* h = book.handle;
  // The lookups must seek to the tag and cover data and then put the stream back at 17.
  ASSERT_EQ(h->stream->ops->SetCurrentPos(h->stream, 17), QZX_OK);
  Metadata(h, "@tit");
  uint32_t size = 0;
  QZXGetMetadataInfo(h, FourCC("@car"), 0, &size);
  EXPECT_EQ(h->stream->ops->GetCurrentPos(h->stream), 17);
}

TEST(Qzf4MetadataTest, DamagedTagLists) {
  struct Case {
    const char* name;
    std::vector<Qzf4Tag> tags;
    std::optional<int32_t> count;
    int32_t result;
  };
  // An end flag on the first tag, or a count word larger than the list, ends in QZX_ERR_NOT_FOUND.
  // A negative length, or one running past the section, is QZX_ERR_MALFORMED. A negative count
  // word is tolerated and the title is still found.
  const Case cases[] = {
      {"end flag first", {{"title", "x", 1}}, std::nullopt, QZX_ERR_NOT_FOUND},
      {"negative name length", {{"title", "x", 0, -1}}, std::nullopt, QZX_ERR_MALFORMED},
      {"negative value length", {{"title", "x", 0, std::nullopt, -5}}, std::nullopt,
       QZX_ERR_MALFORMED},
      {"value past the section", {{"title", "x", 0, std::nullopt, 0x7FFFFFFF}}, std::nullopt,
       QZX_ERR_MALFORMED},
      {"name past the section", {{"title", "x", 0, 0x7FFFFFF0}}, std::nullopt,
       QZX_ERR_MALFORMED},
      {"count larger than the tags", {{"author", "x"}}, 1000000, QZX_ERR_NOT_FOUND},
      {"negative count", {{"title", "x"}}, -3, QZX_OK},
  };
  for (const Case& c : cases) {
    Qzf4Builder b;
    b.tags = c.tags;
    b.tagCountWord = c.count;
    OpenBook book;
    ASSERT_EQ(book.Open(b.Bytes()), QZX_OK) << c.name;
    uint32_t size = 99;
    // A failed lookup must still zero the size output, which starts at 99, and QZXGetMetadata must
    // return the same result as QZXGetMetadataInfo.
    EXPECT_EQ(QZXGetMetadataInfo(book.handle, FourCC("@tit"), 0, &size), c.result) << c.name;
    if (c.result != QZX_OK) {
      EXPECT_EQ(size, 0u) << c.name;
    }
    char buffer[16];
    EXPECT_EQ(QZXGetMetadata(book.handle, FourCC("@tit"), buffer, sizeof(buffer)), c.result)
        << c.name;
  }
}

TEST(Qzf4MetadataTest, LongNamesAreSkipped) {
  Qzf4Builder b;
  // A 40-byte name does not stop the walk: that tag is passed over and the title after it is still
  // found.
  b.tags = {{std::string(40, 'n'), "skipped"}, {"title", "found"}};
  OpenBook book;
  ASSERT_EQ(book.Open(b.Bytes()), QZX_OK);
  EXPECT_EQ(Metadata(book.handle, "@tit"), "found");
}

TEST(Qzf4MetadataTest, NoTagsSection) {
  Qzf4Builder b;
  b.withTags = false;
  OpenBook book;
  ASSERT_EQ(book.Open(b.Bytes()), QZX_OK);
  // Without a tags section the lookup fails, unlike an absent tag in a present section, which
  // gives an empty value.
  EXPECT_EQ(Metadata(book.handle, "@tit"), "error -24");
}

TEST(Qzf4MetadataTest, Cover) {
  OpenBook book;
  ASSERT_EQ(book.Open(TaggedBook().Bytes()), QZX_OK);
  std::string image(kCover.size(), '\0');
  // The cover is raw bytes, so a buffer of exactly its size is enough and no terminator is
  // written.
  ASSERT_EQ(QZXGetMetadata(book.handle, FourCC("@car"), image.data(), image.size()), QZX_OK);
  EXPECT_EQ(image, kCover);
  std::string small(kCover.size() - 1, 'u');
  EXPECT_EQ(QZXGetMetadata(book.handle, FourCC("@car"), small.data(), small.size()),
            QZX_ERR_BUFFER_TOO_SMALL);
  // One byte short is refused and the buffer keeps its u fill, so nothing is written before the
  // size check.
  EXPECT_EQ(small, std::string(kCover.size() - 1, 'u'));

  // Two slots are offered and one locale is reported: the count is cut to the number written, and
  // this book reports locale 0.
  uint32_t locales[2] = {9, 9}, count = 2;
  ASSERT_EQ(QZXGetMetadataLocaleList(book.handle, locales, &count), QZX_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(locales[0], 0u);
}

TEST(Qzf4MetadataTest, CoverRefusals) {
  struct Case {
    const char* name;
    Qzf4Builder book;
    int32_t result;
  };
  // A default builder has no cover, which gives QZX_ERR_END rather than a format error.
  Qzf4Builder none;
  Qzf4Builder pastEnd = TaggedBook();
  // A size or offset moved 0x10000000 past the section must be refused as malformed rather than
  // read.
  pastEnd.coverSizeWord = 0x10000000;
  Qzf4Builder offsetPastEnd = TaggedBook();
  offsetPastEnd.coverOffsetAdjust = 0x10000000;
  Qzf4Builder inconsistent = TaggedBook();  // size word disagrees with the section, but fits
  inconsistent.coverSizeWord = 10;
  const Case cases[] = {
      {"absent", none, QZX_ERR_END},
      {"size past the end", pastEnd, QZX_ERR_MALFORMED},
      {"offset past the end", offsetPastEnd, QZX_ERR_MALFORMED},
      {"inconsistent but inside", inconsistent, QZX_OK},
  };
  for (const Case& c : cases) {
    OpenBook book;
    ASSERT_EQ(book.Open(c.book.Bytes()), QZX_OK) << c.name;
    uint32_t size = 0;
    EXPECT_EQ(QZXGetMetadataInfo(book.handle, FourCC("@car"), 0, &size), c.result) << c.name;
  }
}

TEST(EstimateTest, Table) {
  QZXFileHandle h{};
  // Rows are source encodings and columns output formats, each with 10 input bytes. The same
  // source and output give the input plus 2, and source 3 to output 0 gives 10 / 2 + 2 = 7. Source
  // 3 to output 1 gives (10 + 12) / 2 + 2 = 13. Output formats 4, 5 and 7 give the input plus 2,
  // and zero input stays zero.
  const struct {
    uint32_t source, output, in, out;
  } cases[] = {
      {0, 0, 10, 12}, {0, 1, 10, 18}, {0, 2, 10, 28}, {0, 3, 10, 28}, {0, 4, 10, 12},
      {1, 0, 10, 12}, {1, 1, 10, 12}, {1, 3, 10, 22}, {1, 7, 10, 12},
      {3, 0, 10, 7},  {3, 1, 10, 13}, {3, 3, 10, 12}, {2, 2, 10, 12}, {3, 5, 10, 12},
      {0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    h.unicodeFormat = c.output;
    uint32_t size = c.in;
    ASSERT_EQ(EstimateUnicodeBufferSize(&h, c.source, &size), QZX_OK);
    EXPECT_EQ(size, c.out) << c.source << " -> " << c.output;
  }
  uint32_t size = 0;
  EXPECT_EQ(EstimateUnicodeBufferSize(nullptr, 0, &size), QZX_ERR_NULL_HANDLE);
}

// A container whose link, chapter and image frames are samples in a plain file, so that the
// sample parsing can be tested without an MPEG-4 reader.
class SampleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every entry not overridden fails as unsupported. SkipNextFrame only advances currentFrame
    // and clears frameInfo, enough to see when a lookup steps past the current frame.
    table_ = UnsupportedFileFormat;
    table_.SkipNextFrame = [](QZXFileHandle* h) {
      ++h->currentFrame;
      h->frameInfo = FrameInfo{};
      return 0;
    };
    handle_.mediaTable = &table_;
    handle_.stream = &stream_;
    // Two links and two chapters, so frame index 2 is the first out of range.
    handle_.linkCount = 2;
    handle_.chapterCount = 2;
    handle_.unicodeFormat = kEncodingUtf8;
  }
  // Writes the samples one after another; returns their frames.
  std::vector<FrameInfo> Samples(const std::vector<std::pair<uint32_t, std::string>>& samples) {
    // The four-byte prefix keeps every sample off offset 0.
    std::string file = "head";
    std::vector<FrameInfo> frames;
    uint32_t index = 0;
    for (const auto& [type, bytes] : samples) {
      // Each frame records the type, 0, its index, the sample size, the sample's offset in the
      // file, and 0.
      frames.push_back({type, 0, index++, static_cast<uint32_t>(bytes.size()),
                        static_cast<uint32_t>(file.size()), 0});
      file += bytes;
    }
    MyInitInputStream(&stream_, dir_.Write("samples", file).c_str());
    EXPECT_EQ(stream_.ops->Open(&stream_), QZX_OK);
    return frames;
  }
  void TearDown() override { stream_.ops->Close(&stream_); }

  static std::string Link(const std::string& text, const std::string& url, const char* box) {
    ByteWriter w;
    // A 16-bit text length and the text, then a box of the given type holding two 16-bit words, an
    // 8-bit URL length and the URL. Of the two box types used, only href yields a link.
    w.U16(static_cast<uint16_t>(text.size())).Bytes(text).U32(17 + url.size()).Tag(box);
    w.U16(0).U16(3).U8(static_cast<uint8_t>(url.size())).Bytes(url);
    return w.data();
  }

  tessar::testing::TempDir dir_;
  TonvaleInputStream stream_{};
  MediaVectorTable table_;
  QZXFileHandle handle_{};
};

TEST_F(SampleFileTest, Links) {
  const std::string url(20, 'u');
  auto frames = Samples({{FourCC("tx3g"), Link("Caf\xC3\xA9", "http://x", "href")},
                         {FourCC("tx3g"), Link("t", url, "hre?")}});
  char buffer[64];
  ASSERT_EQ(QZXGetLink(&handle_, &frames[0], buffer, sizeof(buffer)), QZX_OK);
  EXPECT_STREQ(buffer, "http://x");
  EXPECT_STREQ(buffer + 9, "Caf\xC3\xA9");
  // Too small for the text: the URL is whole, the text cut at a character.
  ASSERT_EQ(QZXGetLink(&handle_, &frames[0], buffer, 14), QZX_OK);
  // Capacity 14 leaves 5 bytes after the URL, room for four text bytes and a terminator. The
  // fourth byte would split the final two-byte character, so only Caf is kept.
  EXPECT_STREQ(buffer + 9, "Caf");
  // Capacity 8 cannot hold the 9 bytes of URL and terminator, so the call fails rather than
  // shortening the URL.
  EXPECT_EQ(QZXGetLink(&handle_, &frames[0], buffer, 8), QZX_ERR_BUFFER_TOO_SMALL);
  // The second sample's box type is not href, so no link is found.
  EXPECT_EQ(QZXGetLink(&handle_, &frames[1], buffer, sizeof(buffer)), QZX_ERR_NOT_FOUND);

  FrameInfo cut = frames[0];
  cut.size -= 1;  // the URL runs past the sample
  EXPECT_EQ(QZXGetLink(&handle_, &cut, buffer, sizeof(buffer)), QZX_ERR_NOT_FOUND);
  // A size of 1 cannot even hold the 16-bit text length.
  cut.size = 1;
  EXPECT_EQ(QZXGetLink(&handle_, &cut, buffer, sizeof(buffer)), QZX_ERR_NOT_FOUND);
  FrameInfo beyond = frames[0];
  // Index 2 equals linkCount and is rejected before the sample is read.
  beyond.index = 2;
  EXPECT_EQ(QZXGetLink(&handle_, &beyond, buffer, sizeof(buffer)), QZX_ERR_INDEX);
}

TEST_F(SampleFileTest, UrlOfTwentyBytesNeedsMoreThanTwenty) {
  auto frames = Samples({{FourCC("tx3g"), Link("t", std::string(20, 'u'), "href")}});
  char buffer[21];
  // Twenty URL bytes plus a terminator need 21.
  EXPECT_EQ(QZXGetLink(&handle_, &frames[0], buffer, 20), QZX_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(QZXGetLink(&handle_, &frames[0], buffer, 21), QZX_OK);
}

TEST_F(SampleFileTest, ChapterTitleAndStepPastTheCurrentFrame) {
  // A 16-bit length of 9 followed by the nine title bytes.
  auto frames = Samples({{FourCC("text"), std::string("\0\x09", 2) + "Chapter 9"}});
  // Making this frame the current one means the lookup consumes it. The fake SkipNextFrame then
  // advances currentFrame and clears frameInfo, so the second call no longer matches and does not
  // step again.
  handle_.frameInfo = frames[0];
  char buffer[32];
  ASSERT_EQ(QZXGetChapterText(&handle_, &frames[0], buffer, sizeof(buffer)), QZX_OK);
  EXPECT_STREQ(buffer, "Chapter 9");
  EXPECT_EQ(handle_.currentFrame, 1u);  // it was the current frame: the walk moved on
  ASSERT_EQ(QZXGetChapterText(&handle_, &frames[0], buffer, sizeof(buffer)), QZX_OK);
  EXPECT_EQ(handle_.currentFrame, 1u);
  // A zero capacity counts as a missing buffer.
  EXPECT_EQ(QZXGetChapterText(&handle_, &frames[0], buffer, 0), QZX_ERR_NULL_ARGUMENT);
  FrameInfo missing = frames[0];
  missing.offset = 1000;  // beyond the file
  EXPECT_EQ(QZXGetChapterText(&handle_, &missing, buffer, sizeof(buffer)), QZX_ERR_SEEK);
}

// A UTF-16 value of odd length: the copy is padded so that conversion stops on a zero unit inside
// it (AddressSanitizer would see a read past the block).
uint32_t g_value_offset = 0;

// GetMetadataByName is a plain function pointer, so the sample offset reaches it through
// g_value_offset.
TEST_F(SampleFileTest, Utf16ValuesOfOddLength) {
  std::string value = std::string("A\0B\0C", 5);
  auto frames = Samples({{FourCC("text"), value}});
  g_value_offset = frames[0].offset;
  // Reports the five-byte sample as a UTF-16 value with locale 0.
  table_.GetMetadataByName = [](QZXFileHandle*, int32_t, uint32_t, uint32_t* locale,
                                uint32_t* encoding, uint32_t* offset, uint32_t* size) {
    *locale = 0;
    *encoding = kEncodingUtf16;
    *offset = g_value_offset;
    *size = 5;
    return 0;
  };
  char buffer[16];
  ASSERT_EQ(QZXGetMetadata(&handle_, FourCC("@tit"), buffer, sizeof(buffer)), QZX_OK);
  EXPECT_STREQ(buffer, "ABC");
  uint32_t size = 0;
  ASSERT_EQ(QZXGetMetadataInfo(&handle_, FourCC("@tit"), 0, &size), QZX_OK);
  // Five UTF-16 bytes to UTF-8 output: (5 + 12) / 2 + 2 = 10.
  EXPECT_EQ(size, (5u + 12) / 2 + 2);
  ASSERT_EQ(QZXGetMetadataInfo(&handle_, FourCC("@car"), 0, &size), QZX_OK);
  EXPECT_EQ(size, 5u);  // the cover is raw whatever its data type
}

TEST_F(SampleFileTest, ImageBytes) {
  auto frames = Samples({{FourCC("jpeg"), "0123456789"}, {FourCC("text"), "xx"}});
  char buffer[16] = {};
  uint32_t count = 0;
  // The offset argument starts the copy inside the image and count reports the bytes copied.
  ASSERT_EQ(QZXGetEncodedImage(&handle_, &frames[0], 0, buffer, 4, &count), QZX_OK);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  ASSERT_EQ(QZXGetEncodedImage(&handle_, &frames[0], 7, buffer, 16, &count), QZX_OK);
  // Offset 7 of a 10-byte image leaves 3 bytes.
  EXPECT_EQ(std::string(buffer, count), "789");
  // An offset equal to the image size finds nothing.
  EXPECT_EQ(QZXGetEncodedImage(&handle_, &frames[0], 10, buffer, 16, &count), QZX_ERR_NOT_FOUND);
  // The second frame is a text sample, not an image, and is refused as a bad argument.
  EXPECT_EQ(QZXGetEncodedImage(&handle_, &frames[1], 0, buffer, 16, &count),
            QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXGetEncodedImage(&handle_, &frames[0], 0, buffer, 16, nullptr),
            QZX_ERR_NULL_ARGUMENT);
}

}  // namespace
