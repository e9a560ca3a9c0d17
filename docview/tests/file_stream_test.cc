#include "docview/file_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/testing/temp_dir.h"

namespace {

using tessar::testing::TempDir;

// One bytesReady call. The defaulted operator== lets a test compare whole vectors of answers in a
// single expectation.
struct Answer {
  unsigned offset, length;
  bool end;
  std::string data;
  bool operator==(const Answer&) const = default;
};

// Keeps the last MIME type, with "(null)" standing for a null type. The total length stays -1
// until the stream reports it. Every bytes answer is kept in order. When release_on_type is set,
// the receiver releases that stream from inside mimeTypeReady, as MyStreamReceiver does with its
// own stream.
class RecordingReceiver : public embed::StreamReceiver {
 public:
  void mimeTypeReady(const char* mime_type) override {
    mime = mime_type != nullptr ? mime_type : "(null)";
    if (release_on_type != nullptr) {
      release_on_type->release();
      release_on_type = nullptr;
    }
  }
  void totalLengthReady(unsigned length) override { total = length; }
  void httpStatusReady(unsigned) override {}
  // The data is copied for exactly `length` bytes. A null pointer is kept as an empty string, as
  // in the answer {6000, 0, true, ""} for a read at the file end.
  void bytesReady(unsigned offset, unsigned length, const unsigned char* data, bool end) override {
    answers.push_back(Answer{offset, length, end,
                             data != nullptr ? std::string(reinterpret_cast<const char*>(data), length)
                                             : std::string()});
  }

  std::string mime;
  long total = -1;
  std::vector<Answer> answers;
  embed::Stream* release_on_type = nullptr;
};

// Turns urlDecode's result into a string, freed through unique_ptr<char[]>. A refusal shows as
// "(null)", so refusals compare like any other result.
std::string Decode(const char* text) {
  std::unique_ptr<char[]> decoded(urlDecode(text));
  return decoded ? std::string(decoded.get()) : std::string("(null)");
}

// '+' and %20 both become a space. An escape whose second digit is not hex keeps the first digit
// alone, so "%4G" and the trailing "%4" each give byte 4. A decoded NUL, "%zz" and a lone trailing
// '%' are refused. Escaped dots decode to ".." here; they are refused later, by getLocalStream.
TEST(UrlDecode, EscapesPlusSignsAndRefusals) {
  const std::pair<const char*, std::string> cases[] = {
      {"a%20b+c.pdf", "a b c.pdf"}, {"%41%62", "Ab"},  {"%4G", "\x04"},
      {"%00", "(null)"},            {"%zz", "(null)"}, {"x%", "(null)"},
      {"x%4", "x\x04"},             {"plain", "plain"}, {"", ""},
      {"%2e%2E", ".."},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Decode(text), expected) << text;
  EXPECT_EQ(urlDecode(nullptr), nullptr);
}

// The type comes only from the extension after the last dot of the whole path. Only the
// all-lowercase and all-uppercase spellings match, so "book.Pdf" falls through. A dot in a
// directory name ("/x.d/book"), no extension at all, or an unknown extension gives
// application/octet-stream.
TEST(FileMimeType, ByTheExtensionOfTheWholePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/a.pdf", "application/pdf"},       {"/x/a.PDF", "application/pdf"},
      {"/x/book.Pdf", "application/octet-stream"}, {"/x/b.epub", "application/epub+zip"},
      {"/x/b.EPUB", "application/epub+zip"}, {"/x/c.psf", "application/psf"},
      {"/x/d.SVG", "image/svg+xml"},         {"/x/e.html", "text/html"},
      {"/x.d/book", "application/octet-stream"}, {"noextension", "application/octet-stream"},
      {"/x/notes.txt", "application/octet-stream"},
  };
  for (const auto& [path, expected] : cases) {
    std::unique_ptr<char[]> type(getFileMimeType(path));
    EXPECT_STREQ(type.get(), expected) << path;
  }
  std::unique_ptr<char[]> base(findBasePath());
  EXPECT_STREQ(base.get(), "./");
}

// Writes a 6000-byte file whose name holds spaces, an HTML file, and books/a.pdf. It then moves
// the working directory into the temporary directory so that "./" points there. TearDown moves it
// back so later tests see the old directory.
class LocalStream : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    // Byte i is 'a' + i % 26, so Chunk can rebuild any range for comparison. For example, byte
    // 4096 is 'a' + 14, which is 'o'.
    for (int i = 0; i < 6000; ++i) bytes += static_cast<char>('a' + i % 26);
    file_ = dir_.Write("a b c.pdf", bytes);
    dir_.Write("plain.html", "<p>x</p>");
    ASSERT_EQ(mkdir(dir_.File("books").c_str(), 0700), 0);
    dir_.Write("books/a.pdf", "%PDF");
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }

  // Opens `url`, reads its information, then asks for `length` bytes at `offset`.
  RecordingReceiver Read(const std::string& url, unsigned offset, unsigned length) {
    RecordingReceiver receiver;
    // The answers arrive inside requestInfo and requestBytes, because the receiver is read right
    // after release. Every local stream opened here reports the same capabilities value.
    embed::FileStream* stream = embed::getLocalStream(url.c_str(), nullptr);
    EXPECT_NE(stream, nullptr) << url;
    // A null stream gives back an empty receiver. The calling test's expectations then fail on it,
    // instead of the test crashing.
    if (stream == nullptr) return receiver;
    EXPECT_EQ(stream->getCapabilities(), 3u);
    stream->setStreamReceiver(&receiver);
    stream->requestInfo();
    stream->requestBytes(offset, length);
    stream->release();
    return receiver;
  }

  std::string Chunk(unsigned offset, unsigned length) {
    std::string text;
    for (unsigned i = offset; i < offset + length; ++i) text += static_cast<char>('a' + i % 26);
    return text;
  }

  TempDir dir_;
  std::string file_;
  char old_cwd_[4096];
};

// Refused: other schemes, an empty path, a name containing "..", escaped dots that would reach an
// existing file through the parent directory, a decoded NUL, a bad escape, missing files, the
// empty string and a null URL. A base without a directory part ("nobase") is refused even for a
// file that exists.
TEST_F(LocalStream, RefusedUrlsGiveNoStream) {
  const std::string refused[] = {
      "res:///",        "file:///",          "http://host/a.pdf", "res:///a..b.pdf",
      "res:///%2e%2e/" + dir_.path().substr(1) + "/plain.html",
      "res:///books/%00.pdf", "file:///no/such/file.pdf", "res:///books/missing.pdf",
      "file://" + dir_.path() + "/%zz.pdf", "",
  };
  for (const std::string& url : refused) {
    EXPECT_EQ(embed::getLocalStream(url.c_str(), nullptr), nullptr) << url;
  }
  EXPECT_EQ(embed::getLocalStream(nullptr, nullptr), nullptr);
  EXPECT_EQ(embed::getLocalStream("res:///books/a.pdf", "nobase"), nullptr);
}

// A 100-byte read of the 4-byte file gives one answer of 4 bytes with the end flag set. A base
// path given with a final name still opens a stream.
TEST_F(LocalStream, ResourceUrlsResolveAgainstTheBase) {
  RecordingReceiver relative = Read("res:///books/a.pdf", 0, 100);
  EXPECT_EQ(relative.mime, "application/pdf");
  EXPECT_EQ(relative.total, 4);
  EXPECT_EQ(relative.answers, (std::vector<Answer>{{0, 4, true, "%PDF"}}));

  embed::FileStream* based =
      embed::getLocalStream("res:///plain.html", (dir_.path() + "/ignored-name").c_str());
  ASSERT_NE(based, nullptr);
  based->release();
}

// "%20" and "+" both decode to a space, so the URL names "a b c.pdf". A 10-byte read that stops
// short of the end carries end false.
TEST_F(LocalStream, FileUrlsDecodeToAbsolutePaths) {
  std::string url = "file://" + dir_.path() + "/a%20b+c.pdf";
  RecordingReceiver receiver = Read(url, 0, 10);
  EXPECT_EQ(receiver.mime, "application/pdf");
  EXPECT_EQ(receiver.total, 6000);
  EXPECT_EQ(receiver.answers, (std::vector<Answer>{{0, 10, false, Chunk(0, 10)}}));
}

// Each answer holds at most 4096 bytes. The end flag is set only when the request runs past the
// file end: 0+10000 gives 4096 and then 1904 with end set, while 1904+4096 and 5000+1000 stop
// exactly at byte 6000 with end false. A read starting at or past the end gives one empty answer
// with end set. A zero-length read gives no answer.
TEST_F(LocalStream, BytesComeInChunksWithEndFlags) {
  std::string url = "file://" + dir_.path() + "/a%20b+c.pdf";
  struct Case {
    unsigned offset, length;
    std::vector<Answer> answers;
  } cases[] = {
      {0, 10000, {{0, 4096, false, Chunk(0, 4096)}, {4096, 1904, true, Chunk(4096, 1904)}}},
      {1904, 4096, {{1904, 4096, false, Chunk(1904, 4096)}}},
      {5000, 1000, {{5000, 1000, false, Chunk(5000, 1000)}}},
      {6000, 10, {{6000, 0, true, ""}}},
      {9000, 10, {{9000, 0, true, ""}}},
      {100, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(url, c.offset, c.length).answers, c.answers) << c.offset << "+" << c.length;
  }
}

// The receiver releases the stream inside mimeTypeReady, during requestInfo. From then on
// requestInfo must not touch the stream, and the type must still have been delivered.
TEST_F(LocalStream, AReceiverMayDeleteTheStreamWhenTheTypeArrives) {
  embed::FileStream* stream = embed::getLocalStream("res:///plain.html", nullptr);
  ASSERT_NE(stream, nullptr);
  RecordingReceiver receiver;
  receiver.release_on_type = stream;
  stream->setStreamReceiver(&receiver);
  stream->requestInfo();  // the sanitizers catch any use of the stream after this point
  EXPECT_EQ(receiver.mime, "text/html");
  EXPECT_EQ(receiver.release_on_type, nullptr);
}

}  // namespace
