/*
 * Drives MyStreamReceiver over fixture files and checks what it leaves behind: whether a document
 * and a renderer were made, and whether the document host reports a load or an error. Each case
 * builds a receiver from a file URL and two hosts, and reads the outcome right after construction.
 * A missing file throws from the constructor before either host records anything. The extension
 * decides what is loaded, and Loaded gives back whatever kit objects the receiver kept.
 */
#include "docview/stream_receiver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/testing/temp_dir.h"

#include "docview/pagora_exception.h"

namespace {

// The receiver is given URLs, not paths, so fixture files are named under the fixtures directory
// the build defines.
std::string FixtureUrl(const char* name) {
  return std::string("file://") + DOCKIT_FIXTURES_DIR + "/" + name;
}

// What loading one URL left behind; the kit objects are given back at the end.
struct Loaded {
  // Members are built in declaration order, so both hosts exist before the receiver is handed
  // their addresses.
  explicit Loaded(const std::string& url) : receiver(url.c_str(), &document_host, &renderer_host) {}
  // The renderer is given back before the document; either may be null, as when a PDF opens but
  // gets no renderer.
  ~Loaded() {
    if (receiver.getRenderer() != nullptr) receiver.getRenderer()->release();
    if (receiver.getDocument() != nullptr) receiver.getDocument()->release();
  }
  MyDocumentHost document_host;
  MyRendererHost renderer_host{167};
  MyStreamReceiver receiver;
};

TEST(StreamReceiver, AMissingFileFailsBeforeTheKitIsInvolved) {
  MyDocumentHost document_host;
  MyRendererHost renderer_host(167);
  // The constructor itself must throw; reaching the next line means the missing file went
  // unnoticed.
  try {
    MyStreamReceiver receiver(FixtureUrl("no_such_book.pdf").c_str(), &document_host, &renderer_host);
    ADD_FAILURE() << "no exception";
  } catch (const PagoraToPDFException& e) {
    EXPECT_STREQ(e.what(), "Could not open the file");
  }
  // Neither flag is set, because the failure comes before the kit is asked to load anything.
  EXPECT_FALSE(document_host.isLoaded());
  EXPECT_FALSE(document_host.hasError());
}

TEST(StreamReceiver, LoadsByTheTypeOfTheExtension) {
  struct Case {
    const char* fixture;
    // Expected outcome per fixture. A .txt gets nothing and no error, while a PDF the kit opens
    // but cannot render keeps its document, gets no renderer and reports an error.
    bool document, renderer, loaded, failed;
  } cases[] = {
      {"two_pages.pdf", true, true, true, false},
      {"two_chapters.epub", true, true, true, false},
      {"drawing.svg", true, true, true, false},
      {"page.html", true, true, true, false},
      {"notes.txt", false, false, false, false},
      {"user_password.pdf", true, false, false, true},
      {"unknown_handler.pdf", true, false, false, true},
  };
  for (const Case& c : cases) {
    Loaded loaded(FixtureUrl(c.fixture));
    EXPECT_EQ(loaded.receiver.getDocument() != nullptr, c.document) << c.fixture;
    EXPECT_EQ(loaded.receiver.getRenderer() != nullptr, c.renderer) << c.fixture;
    EXPECT_EQ(loaded.document_host.isLoaded(), c.loaded) << c.fixture;
    EXPECT_EQ(loaded.document_host.hasError(), c.failed) << c.fixture;
  }
}

TEST(StreamReceiver, PsfDocumentsAreNotShown) {
  tessar::testing::TempDir dir;
  std::ifstream pdf(std::string(DOCKIT_FIXTURES_DIR) + "/two_pages.pdf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
  // The bytes of a PDF that loads under its own name, so only the .psf extension keeps a document
  // from being made.
  dir.Write("book.psf", bytes);
  Loaded loaded("file://" + dir.path() + "/book.psf");
  EXPECT_EQ(loaded.receiver.getDocument(), nullptr);
  EXPECT_FALSE(loaded.document_host.isLoaded());
}

TEST(StreamReceiver, TheKitReadsThroughTheHostsStream) {
  Loaded loaded(FixtureUrl("labels_outline.pdf"));
  ASSERT_NE(loaded.receiver.getDocument(), nullptr);
  // The page count and a page label could only come from the kit parsing the file through the
  // host's stream.
  EXPECT_EQ(loaded.receiver.getDocument()->getPageCount(), 6);
  EXPECT_STREQ(loaded.receiver.getDocument()->getPageName(4), "A-AA");
}

}  // namespace
