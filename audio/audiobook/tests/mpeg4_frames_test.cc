// The public metadata and frame interface on MPEG-4 books: chapter titles, links, images, the
// frame walk with its switches, metadata values and locales.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/open_book.h"

namespace {

using namespace tessar::audiobook::testing;
using tonvale_testing::OpenBook;

// Takes the text up to the first zero in the buffer.
std::string CString(const std::vector<char>& buffer) { return std::string(buffer.data()); }

TEST(Mpeg4Frames, ChapterTitlesComeOutWhole) {
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(MakerStyleAudiobook()).bytes), QZX_OK);
  const char* titles[] = {"Opening", "Middle", "End"};
  // Formats 0 and 1 must give the same titles.
  for (uint32_t format : {0u, 1u}) {
    QZXSetUnicodeFormat(book.handle, format);
    for (uint32_t i = 0; i < 3; ++i) {
      FrameInfo info;
      ASSERT_EQ(QZXGetChapterInfo(book.handle, i, &info), QZX_OK);
      std::vector<char> buffer(64, 'x');
      ASSERT_EQ(QZXGetChapterText(book.handle, &info, buffer.data(), buffer.size()), QZX_OK);
      EXPECT_EQ(CString(buffer), titles[i]) << format;
    }
  }
  FrameInfo info;
  // Index 3 equals the count of three chapters, so it is rejected.
  EXPECT_EQ(QZXGetChapterInfo(book.handle, 3, &info), QZX_ERR_INDEX);
}

TEST(Mpeg4Frames, LinksAndImages) {
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(MakerStyleAudiobook()).bytes), QZX_OK);
  QZXSetUnicodeFormat(book.handle, 1);
  FrameInfo info;
  ASSERT_EQ(QZXGetLinkInfo(book.handle, 1, &info), QZX_OK);
  std::vector<char> buffer(64, 'x');
  ASSERT_EQ(QZXGetLink(book.handle, &info, buffer.data(), buffer.size()), QZX_OK);
  EXPECT_EQ(CString(buffer), "http://example.com/b");
  // The link text follows the 20-character URL and its terminator, at offset 21.
  EXPECT_EQ(std::string(buffer.data() + 21), "More");
  uint32_t ms = 0;
  ASSERT_EQ(QZXGetLinkStartTime(book.handle, 1, &ms), QZX_OK);
  EXPECT_EQ(ms, 9984u);
  // Index 2 is out of range for this book's links.
  EXPECT_EQ(QZXGetLinkStartTime(book.handle, 2, &ms), QZX_ERR_INDEX);

  ASSERT_EQ(QZXGetImageInfo(book.handle, 0, &info), QZX_OK);
  // The image is sized from info.size, the size QZXGetImageInfo reported.
  std::string image(info.size, '\0');
  uint32_t count = 0;
  ASSERT_EQ(QZXGetEncodedImage(book.handle, &info, 0, reinterpret_cast<uint8_t*>(image.data()),
                               info.size, &count),
            QZX_OK);
  EXPECT_EQ(count, kJpegCover.size());
  EXPECT_EQ(image, kJpegCover);
}

// For UTF-16 output a link frame counts room for the wider text, so it reaches past its sample;
// a link sample near the end of the file must still be read whole.
TEST(Mpeg4Frames, LongLinkTextNearTheEndOfTheFile) {
  BookSpec spec = MakerStyleAudiobook();
  const std::string text(20000, 't');
  // The second link sample gets a 20 000-character text.
  spec.tracks[2].samples[1] = LinkSample(text, "http://example.com/b");
  const std::string bytes = BuildBook(spec).bytes;
  OpenBook book;
  ASSERT_EQ(book.Open(bytes), QZX_OK);
  QZXSetUnicodeFormat(book.handle, 3);
  FrameInfo info;
  ASSERT_EQ(QZXGetLinkInfo(book.handle, 1, &info), QZX_OK);
  // This guards that the reported frame really reaches past the end of the file, so the test
  // covers that case.
  ASSERT_GT(uint64_t{info.offset} + info.size, bytes.size());
  // The buffer is exactly the frame's reported size.
  std::vector<char> buffer(info.size, 'x');
  ASSERT_EQ(QZXGetLink(book.handle, &info, buffer.data(), buffer.size()), QZX_OK);
  EXPECT_EQ(CString(buffer), "http://example.com/b");
  // The link text starts right after the URL's terminator.
  EXPECT_EQ(buffer[21], 't');
}

// Walks with QZXGetNextFrameInfo, reading each audio frame and stepping over the others.
std::vector<std::string> Walk(QZXFileHandle* handle) {
  std::vector<std::string> seen;
  std::vector<uint8_t> buffer(4096);
  FrameInfo info;
  // Any result other than QZX_OK ends the walk, and the 200-step limit stops one that never ends.
  for (int step = 0; step < 200 && QZXGetNextFrameInfo(handle, &info) == QZX_OK; ++step) {
    seen.push_back(Be32(info.type).append(std::to_string(info.index)));
    // An audio frame is passed by reading its audio; any other frame is passed with
    // QZXSkipNextFrame.
    if (info.type == FourCC("qzvd")) {
      uint32_t length = 0;
      if (QZXGetEncodedAudio(handle, buffer.data(), buffer.size(), &length) != QZX_OK) break;
    } else if (QZXSkipNextFrame(handle) != QZX_OK) {
      break;
    }
  }
  return seen;
}

TEST(Mpeg4Frames, FrameWalkReportsWhatTheSwitchesAsk) {
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(MakerStyleAudiobook()).bytes), QZX_OK);
  std::vector<std::string> audio_only;
  // Without switches the walk gives only the 30 audio frames, numbered 0 to 29.
  for (int i = 0; i < 30; ++i) audio_only.push_back("qzvd" + std::to_string(i));
  EXPECT_EQ(Walk(book.handle), audio_only);

  // The book is reopened so the second walk starts from the first frame.
  ASSERT_EQ(book.Open(BuildBook(MakerStyleAudiobook()).bytes), QZX_OK);
  QZXEnableChapterText(book.handle);
  std::vector<std::string> with_text = audio_only;
  // Inserting at 20 before inserting at 10 keeps both positions valid. Text frame 2 then comes
  // before audio frame 20, and text frame 1 before audio frame 10.
  with_text.insert(with_text.begin() + 20, "text2");
  with_text.insert(with_text.begin() + 10, "text1");
  EXPECT_EQ(Walk(book.handle), with_text);
}

TEST(Mpeg4Frames, MetadataValuesAndLocales) {
  BookSpec spec = StandardAudiobook();
  // A genre item with two data atoms, which add locales 5 and 7 to the list expected below.
  spec.movie_items.push_back(Item("\xA9" "gen", {DataAtom(1, 5, "five"), DataAtom(1, 7, "seven")}));
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(spec).bytes), QZX_OK);
  QZXSetUnicodeFormat(book.handle, 1);
  std::vector<char> text(256, 'x');
  ASSERT_EQ(QZXGetMetadata(book.handle, FourCC("@tit"), text.data(), text.size()), QZX_OK);
  EXPECT_EQ(CString(text), kTitleWithEmoji);
  // An absent tag gives QZX_ERR_NOT_FOUND.
  EXPECT_EQ(QZXGetMetadata(book.handle, FourCC("@pro"), text.data(), text.size()), QZX_ERR_NOT_FOUND);

  uint32_t size = 0;
  ASSERT_EQ(QZXGetMetadataInfo(book.handle, FourCC("@car"), 0, &size), QZX_OK);
  EXPECT_EQ(size, kPngCover.size());
  std::string cover(size, '\0');
  ASSERT_EQ(QZXGetMetadata(book.handle, FourCC("@car"), cover.data(), size), QZX_OK);
  EXPECT_EQ(cover, kPngCover);

  uint32_t locales[3] = {};
  uint32_t count = 1;
  // Room for one locale is too little. The call writes the needed count, 3, into count, and a
  // second call with it succeeds.
  EXPECT_EQ(QZXGetMetadataLocaleList(book.handle, locales, &count), QZX_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 3u);
  ASSERT_EQ(QZXGetMetadataLocaleList(book.handle, locales, &count), QZX_OK);
  EXPECT_EQ(std::vector<uint32_t>(locales, locales + 3), (std::vector<uint32_t>{0, 5, 7}));
}

TEST(Mpeg4Frames, ChapterMetadata) {
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(MakerStyleAudiobook()).bytes), QZX_OK);
  QZXSetUnicodeFormat(book.handle, 1);
  std::vector<char> text(64, 'x');
  ASSERT_EQ(QZXGetChapterMetadata(book.handle, 1, FourCC("@tit"), text.data(), text.size()), QZX_OK);
  EXPECT_EQ(CString(text), "Second part");
  EXPECT_EQ(QZXGetChapterMetadata(book.handle, 3, FourCC("@tit"), text.data(), text.size()),
            QZX_ERR_INDEX);

  // The standard book has no chapter titles, so the same query gives QZX_ERR_NOT_FOUND.
  ASSERT_EQ(book.Open(BuildBook(StandardAudiobook()).bytes), QZX_OK);
  EXPECT_EQ(QZXGetChapterMetadata(book.handle, 0, FourCC("@tit"), text.data(), text.size()),
            QZX_ERR_NOT_FOUND);
}

TEST(Mpeg4Frames, StandardBookFrameWalkEndsInAnError) {
  OpenBook book;
  ASSERT_EQ(book.Open(BuildBook(StandardAudiobook()).bytes), QZX_OK);
  std::vector<uint8_t> buffer(4096);
  uint32_t length = 0;
  // On the standard book, reading audio first gives QZX_ERR_MALFORMED, and the walk then yields no
  // frame.
  EXPECT_EQ(QZXGetEncodedAudio(book.handle, buffer.data(), buffer.size(), &length), QZX_ERR_MALFORMED);
  FrameInfo info;
  EXPECT_NE(QZXGetNextFrameInfo(book.handle, &info), QZX_OK);
}

}  // namespace
