// Downloads as Java sees them: a book is offered under its name, written into the download
// directory with progress events once Java agrees, and is then byte for byte what the server
// sent; a download that fails leaves no file behind, and a book already there is never replaced.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "browser/bridge/downloads.h"
#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;

std::string Bytes(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DownloadNameTest, EndsInAListedExtensionWithoutRegardToCase) {
  struct Case {
    const char* name;
    bool accepted;
  };
  for (const Case& c : {Case{"book.vrel", true}, Case{"BOOK.PRC", true}, Case{"bookprc", true},
                        Case{"prc", false}, Case{"photo.jpg", false}, Case{"book.prc.jpg", false},
                        Case{"x.qvx", true}, Case{"", false}}) {
    EXPECT_EQ(IsDownloadName(c.name, "prc  vrel txt qvx "), c.accepted) << c.name;
  }
  EXPECT_FALSE(IsDownloadName("book.prc", ""));
}

class DownloadTest : public BrowserTest {
 protected:
  // Serves `body` at `path` as a generic binary, named `name` by a Content-Disposition header
  // when one is given.
  void ServeBook(const std::string& path, std::string body, const char* name,
                 std::function<void(HttpServer::Response&)> shape = {}) {
    server_.Route(path, [body, name, shape](const HttpServer::Request&) {
      HttpServer::Response response;
      response.body = body;
      response.headers.emplace_back("Content-Type", "application/octet-stream");
      if (name != nullptr) {
        response.headers.emplace_back("Content-Disposition",
                                      std::string("attachment; filename=\"") + name + "\"");
      }
      if (shape) shape(response);
      return response;
    });
  }
  bool StartWithDownloads() {
    if (!Start()) return false;
    SetDirectory(1, downloads_.path());
    return true;
  }
  // Goes to `url` and pumps until the offer, or the refusal, reached Java.
  std::vector<JavaEvent> Offer(const std::string& url) {
    EXPECT_TRUE(GotoURL(url));
    return PumpUntil([](const std::vector<JavaEvent>& seen) {
      return IndexOf(seen, kDownload, 0) >= 0 || IndexOf(seen, kError) >= 0;
    });
  }
  jint SaveFile(const char* name) {
    if (name == nullptr) return Int("saveFile", "(Ljava/lang/String;)I", jstring{});
    return Int("saveFile", "(Ljava/lang/String;)I", JavaString(name));
  }
  // Pumps until the download's end (done, or an error).
  std::vector<JavaEvent> UntilEnd() {
    return PumpUntil([](const std::vector<JavaEvent>& seen) {
      return IndexOf(seen, kDownload, -1) >= 0 || IndexOf(seen, kError) >= 0;
    });
  }

  tessar::testing::TempDir downloads_;
};

// The whole flow, with the length known and not known: offer, progress up to every byte, done,
// and the book whole under its name with nothing else left.
TEST_F(DownloadTest, BookArrivesWhole) {
  const std::string book = Bytes(150000);
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with length");
    ServeBook("/get", book, "book.vrel", [chunked](HttpServer::Response& r) {
      r.chunked = chunked;
      r.pieceSize = 16384;
      r.pieceDelay = std::chrono::milliseconds(5);
    });
    ASSERT_TRUE(StartWithDownloads());
    const std::vector<JavaEvent> offered = Offer(server_.Url("/get"));
    ASSERT_EQ(OfType(offered, kDownload).size(), 1u) << Describe(offered);
    const JavaEvent offer = OfType(offered, kDownload)[0];
    EXPECT_EQ(offer.a, 0);
    EXPECT_EQ(offer.b, 0);
    EXPECT_EQ(offer.text, "book.vrel");

    ASSERT_EQ(SaveFile("book.vrel"), 1);
    EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), 1);
    EXPECT_EQ(Int("saveFileProgress", "(I)I", 2), -1);
    const std::vector<JavaEvent> events = UntilEnd();
    SCOPED_TRACE(Describe(events));
    EXPECT_TRUE(OfType(events, kError).empty());
    const std::vector<JavaEvent> progress = OfType(events, kDownload);
    ASSERT_GE(progress.size(), 2u);
    const int length = chunked ? -1 : static_cast<int>(book.size());
    int received = 0;
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
      EXPECT_GT(progress[i].a, received);
      received = progress[i].a;
      EXPECT_EQ(progress[i].b, length);
      EXPECT_FALSE(progress[i].text);
    }
    EXPECT_EQ(received, static_cast<int>(book.size()));
    EXPECT_EQ(progress.back().a, -1);
    EXPECT_EQ(progress.back().b, length);
    EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{"book.vrel"});
    EXPECT_TRUE(ReadFile(downloads_.File("book.vrel")) == book);
    EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);
    Int("finalize_", "()I");
    std::filesystem::remove(downloads_.File("book.vrel"));
  }
}

struct Refusal {
  const char* name;  // Content-Disposition file name; null: none
  const char* path;
  int code;          // 0: offered under `offered`
  const char* text;
};

class OfferTest : public DownloadTest, public ::testing::WithParamInterface<Refusal> {};

// Only names that end in a listed extension are offered; the others are refused with the reason.
TEST_P(OfferTest, NameDecidesTheOffer) {
  ServeBook(GetParam().path, "not much", GetParam().name);
  ASSERT_TRUE(StartWithDownloads());
  const std::vector<JavaEvent> events = Offer(server_.Url(GetParam().path));
  SCOPED_TRACE(Describe(events));
  if (GetParam().code == 0) {
    ASSERT_EQ(OfType(events, kDownload).size(), 1u);
    EXPECT_EQ(OfType(events, kDownload)[0].text, GetParam().text);
    EXPECT_TRUE(OfType(events, kError).empty());
  } else {
    EXPECT_TRUE(OfType(events, kDownload).empty());
    ASSERT_EQ(OfType(events, kError).size(), 1u);
    EXPECT_EQ(OfType(events, kError)[0].a, GetParam().code);
    EXPECT_EQ(OfType(events, kError)[0].text, GetParam().text);
    // The refused offer is gone from the kit: there is nothing to save.
    EXPECT_EQ(SaveFile("anything.prc"), -1);
  }
  Settle();
  EXPECT_TRUE(FilesIn(downloads_.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, OfferTest,
    ::testing::Values(
        Refusal{"BOOK.PRC", "/a", 0, "BOOK.PRC"}, Refusal{"bookprc", "/b", 0, "bookprc"},
        Refusal{nullptr, "/files/novel.prc", 0, "novel.prc"},
        Refusal{"photo.jpg", "/c", 16,
                "Download aborted. Unregistered download filename extension for file: photo.jpg"},
        Refusal{"readme", "/d", 17, "Download ignored. Filename has no extension: readme"},
        Refusal{"prc", "/e", 17, "Download ignored. Filename has no extension: prc"}));

struct ProposedName {
  const char* label;
  const char* name;     // Content-Disposition file name; null: the address's
  const char* path;
  const char* offered;  // null: nothing offered (refused as a name without extension)
};

void PrintTo(const ProposedName& name, std::ostream* out) { *out << name.label; }

class SafeNameTest : public DownloadTest, public ::testing::WithParamInterface<ProposedName> {};

// A name that would hide its file, or show another type than it has, is offered and written made
// safe, the same on both sides.
TEST_P(SafeNameTest, OfferedAndWrittenUnderTheSameSafeName) {
  const ProposedName& c = GetParam();
  const std::string book = Bytes(3000);
  ServeBook(c.path, book, c.name);
  ASSERT_TRUE(StartWithDownloads());
  const std::vector<JavaEvent> events = Offer(server_.Url(c.path));
  SCOPED_TRACE(Describe(events));
  if (c.offered == nullptr) {
    EXPECT_TRUE(OfType(events, kDownload).empty());
    ASSERT_EQ(OfType(events, kError).size(), 1u);
    EXPECT_EQ(OfType(events, kError)[0].a, 17);
    Settle();
    EXPECT_TRUE(FilesIn(downloads_.path()).empty());
    return;
  }
  ASSERT_EQ(OfType(events, kDownload).size(), 1u);
  EXPECT_EQ(OfType(events, kDownload)[0].text, c.offered);
  ASSERT_EQ(SaveFile(c.offered), 1);
  const std::vector<JavaEvent> end = UntilEnd();
  EXPECT_GE(IndexOf(end, kDownload, -1), 0) << Describe(end);
  EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{c.offered});
  EXPECT_TRUE(ReadFile(downloads_.File(c.offered)) == book);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeNameTest,
    ::testing::Values(
        // U+202E would show "book<RLO>txt.prc" as "bookcrp.txt".
        ProposedName{"RightToLeftOverride", "book\xE2\x80\xAEtxt.prc", "/a", "book_txt.prc"},
        ProposedName{"OverrideInTheAddress", nullptr, "/files/book%E2%80%AEtxt.prc",
                     "book_txt.prc"},
        ProposedName{"LeftToRightIsolate", "\xE2\x81\xA6" "book.prc", "/b", "_book.prc"},
        ProposedName{"ZeroWidthSpace", "bo\xE2\x80\x8Bok.prc", "/c", "bo_ok.prc"},
        ProposedName{"ByteOrderMark", "\xEF\xBB\xBF" "book.prc", "/d", "_book.prc"},
        ProposedName{"SoftHyphen", "bo\xC2\xADok.prc", "/e", "bo_ok.prc"},
        ProposedName{"LeadingDots", "..book.prc", "/f", "book.prc"},
        ProposedName{"LeadingDotInTheAddress", nullptr, "/files/.hidden.prc", "hidden.prc"},
        ProposedName{"OnlyDots", "...", "/g", nullptr},
        ProposedName{"Plain", "Book \xC3\xA9t\xC3\xA9.prc", "/h", "Book \xC3\xA9t\xC3\xA9.prc"}),
    [](const ::testing::TestParamInfo<ProposedName>& info) { return info.param.label; });

// A listed e-book sent as a generic binary, or as plain text while text downloads are on, keeps
// that type whatever its first bytes suggest; other contents get the type their bytes suggest.
TEST_F(DownloadTest, ListedBookKeepsTheTypeItWasSentWith) {
  ASSERT_TRUE(StartWithDownloads());
  struct Case {
    const char* url;
    int declared;
    int adopted;
  };
  constexpr int kText = 12, kBinary = 64, kHtml = 3;
  for (const Case& c : {Case{"http://127.0.0.1/book.prc", kBinary, kBinary},
                        Case{"http://127.0.0.1/BOOK.VREL?x=1", kText, kText},
                        Case{"http://127.0.0.1/page.html", kBinary, kHtml},
                        Case{"http://127.0.0.1/notes.txt", kHtml, kHtml}}) {
    SCOPED_TRACE(c.url);
    TContentSpec spec{c.url, "", -1, 0};
    TStream stream{0};
    TContent content{&stream, c.url, &spec};
    TContentDeterminer determiner{&content, c.declared, kHtml, 0};
    EXPECT_EQ(NF_AdoptMIMEType(&determiner, 0, 1), c.adopted);
    // Before the final decision nothing is kept.
    determiner = TContentDeterminer{&content, c.declared, kHtml, 0};
    EXPECT_EQ(NF_AdoptMIMEType(&determiner, 0, 0), kHtml);
  }
}

// A name that is no plain file name, or no download directory at all: declined before anything
// is written, and the kit drops the content.
TEST_F(DownloadTest, DeclinedBeforeAnythingIsWritten) {
  ServeBook("/get", Bytes(5000), "book.prc");
  struct Case {
    const char* name;
    bool directory;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"../book.prc", true},
                        Case{"sub/book.prc", true}, Case{"..", true}, Case{".", true},
                        Case{"book.prc", false}}) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    ASSERT_TRUE(Start());
    SetDirectory(1, c.directory ? downloads_.path() : std::string());
    const std::vector<JavaEvent> offered = Offer(server_.Url("/get"));
    ASSERT_EQ(OfType(offered, kDownload).size(), 1u) << Describe(offered);
    EXPECT_EQ(SaveFile(c.name), -1);
    const std::vector<JavaEvent> after = Settle(5);
    EXPECT_TRUE(OfType(after, kDownload).empty()) << Describe(after);
    EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);
    EXPECT_EQ(SaveFile("book.prc"), -1);  // the offer is gone
    EXPECT_TRUE(FilesIn(downloads_.path()).empty());
    Int("finalize_", "()I");
  }
}

// A book of that name already in the folder stays as it is: saveFile says -1 and the end of the
// download reports that the file could not be made.
TEST_F(DownloadTest, ExistingBookIsNeverReplaced) {
  ServeBook("/get", Bytes(40000), "book.prc");
  downloads_.Write("book.prc", "the reader's own copy");
  ASSERT_TRUE(StartWithDownloads());
  Offer(server_.Url("/get"));
  EXPECT_EQ(SaveFile("book.prc"), -1);
  const std::vector<JavaEvent> events = UntilEnd();
  SCOPED_TRACE(Describe(events));
  ASSERT_EQ(OfType(events, kError).size(), 1u);
  EXPECT_EQ(OfType(events, kError)[0].a, 13);
  EXPECT_EQ(IndexOf(events, kDownload, -1), -1);
  EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{"book.prc"});
  EXPECT_EQ(ReadFile(downloads_.File("book.prc")), "the reader's own copy");

  // A name taken by something that cannot be opened (a link leading nowhere) is taken all the same.
  ASSERT_EQ(symlink("nowhere", downloads_.File("linked.prc").c_str()), 0);
  ServeBook("/linked", Bytes(4000), "linked.prc");
  Offer(server_.Url("/linked"));
  EXPECT_EQ(SaveFile("linked.prc"), -1);
  UntilEnd();
  EXPECT_TRUE(std::filesystem::is_symlink(downloads_.File("linked.prc")));
  EXPECT_EQ(FilesIn(downloads_.path()), (std::vector<std::string>{"book.prc", "linked.prc"}));
}

// A book of that name that the reader puts in the folder while the download runs stays the
// reader's: the download ends with error 13 and leaves nothing of its own behind.
TEST_F(DownloadTest, BookThatAppearsDuringTheDownloadIsKept) {
  ServeBook("/get", Bytes(60000), "book.prc", [](HttpServer::Response& r) {
    r.pieceSize = 8192;
    r.pieceDelay = std::chrono::milliseconds(5);
  });
  ASSERT_TRUE(StartWithDownloads());
  Offer(server_.Url("/get"));
  ASSERT_EQ(SaveFile("book.prc"), 1);
  downloads_.Write("book.prc", "the reader's own copy");
  const std::vector<JavaEvent> events = UntilEnd();
  SCOPED_TRACE(Describe(events));
  ASSERT_EQ(OfType(events, kError).size(), 1u);
  EXPECT_EQ(OfType(events, kError)[0].a, 13);
  EXPECT_EQ(OfType(events, kError)[0].text, "download file create error");
  EXPECT_EQ(IndexOf(events, kDownload, -1), -1);
  EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{"book.prc"});
  EXPECT_EQ(ReadFile(downloads_.File("book.prc")), "the reader's own copy");
}

// A download cut short by the server, or by a full disk, ends with its error and leaves no file;
// a retry then gets the whole book.
TEST_F(DownloadTest, FailedDownloadLeavesNothingAndCanBeRetried) {
  const std::string book = Bytes(120000);
  bool cut = true;
  ServeBook("/get", book, "book.prc", [&cut](HttpServer::Response& r) {
    r.pieceSize = 8192;
    if (cut) r.closeAfterBytes = 50000;
  });
  ASSERT_TRUE(StartWithDownloads());
  Offer(server_.Url("/get"));
  ASSERT_EQ(SaveFile("book.prc"), 1);
  std::vector<JavaEvent> events = UntilEnd();
  ASSERT_EQ(OfType(events, kError).size(), 1u) << Describe(events);
  EXPECT_EQ(OfType(events, kError)[0].a, 15);
  EXPECT_TRUE(FilesIn(downloads_.path()).empty());

  // The disk fills up: writes past 32 KB of a file fail (the JVM's own handler ignores the
  // signal that comes with it).
  cut = false;
  Offer(server_.Url("/get"));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 32768;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const jint accepted = SaveFile("book.prc");
  events = UntilEnd();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(accepted, 1);
  ASSERT_EQ(OfType(events, kError).size(), 1u) << Describe(events);
  EXPECT_EQ(OfType(events, kError)[0].a, 14);
  EXPECT_TRUE(FilesIn(downloads_.path()).empty());

  Offer(server_.Url("/get"));
  ASSERT_EQ(SaveFile("book.prc"), 1);
  events = UntilEnd();
  EXPECT_GE(IndexOf(events, kDownload, -1), 0) << Describe(events);
  EXPECT_TRUE(ReadFile(downloads_.File("book.prc")) == book);
}

// An offer the browser drops before Java answers it, for a page or for another offer, is told as
// a download error, before that other offer; an answer naming it then takes nothing, and the
// offer now waiting is saved under its own name.
TEST_F(DownloadTest, AnOfferThatGoesIsToldAndItsNameAnswersNothing) {
  const std::string second = Bytes(30000);
  ServeBook("/first", Bytes(20000), "first.prc");
  ServeBook("/second", second, "second.prc");
  ServePage("/page", BandPage("Page", 900, 0, 10));
  ASSERT_TRUE(StartWithDownloads());
  auto offered = [](const std::vector<JavaEvent>& seen) {
    return IndexOf(seen, kDownload, 0) >= 0;
  };
  auto gone = [](const std::vector<JavaEvent>& seen) {
    const std::vector<JavaEvent> errors = OfType(seen, kError);
    return errors.size() == 1 && errors[0].a == 15 && errors[0].text == "download error";
  };

  Offer(server_.Url("/first"));
  std::vector<JavaEvent> events = LoadPage(server_.Url("/page"));
  EXPECT_TRUE(gone(events)) << Describe(events);
  EXPECT_EQ(Title(), "Page");
  EXPECT_EQ(SaveFile("first.prc"), -1);

  Offer(server_.Url("/first"));
  ASSERT_TRUE(GotoURL(server_.Url("/second")));
  events = PumpUntil(offered);
  SCOPED_TRACE(Describe(events));
  EXPECT_TRUE(gone(events));
  EXPECT_LT(IndexOf(events, kError), IndexOf(events, kDownload, 0));
  ASSERT_EQ(OfType(events, kDownload).size(), 1u);
  EXPECT_EQ(OfType(events, kDownload)[0].text, "second.prc");
  EXPECT_EQ(SaveFile("first.prc"), -1);
  EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);
  ASSERT_EQ(SaveFile("second.prc"), 1);
  events = UntilEnd();
  EXPECT_GE(IndexOf(events, kDownload, -1), 0) << Describe(events);
  EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{"second.prc"});
  EXPECT_TRUE(ReadFile(downloads_.File("second.prc")) == second);
}

// While one download runs, another offer is declined and the first book still arrives whole.
TEST_F(DownloadTest, SecondDownloadDeclinedWhileOneRuns) {
  const std::string first = Bytes(100000);
  ServeBook("/first", first, "first.prc", [](HttpServer::Response& r) {
    r.pieceSize = 4096;
    r.pieceDelay = std::chrono::milliseconds(20);
  });
  ServeBook("/second", Bytes(3000), "second.prc");
  ASSERT_TRUE(StartWithDownloads());
  Offer(server_.Url("/first"));
  ASSERT_EQ(SaveFile("first.prc"), 1);
  const std::vector<JavaEvent> second = Offer(server_.Url("/second"));
  EXPECT_EQ(SaveFile("second.prc"), -1) << Describe(second);
  const std::vector<JavaEvent> events = UntilEnd();
  EXPECT_GE(IndexOf(events, kDownload, -1), 0) << Describe(events);
  EXPECT_EQ(FilesIn(downloads_.path()), std::vector<std::string>{"first.prc"});
  EXPECT_TRUE(ReadFile(downloads_.File("first.prc")) == first);
}

}  // namespace
}  // namespace nfbridge::testing
