/*
 * Tests the embedding API of the kit by opening fixture files through `OpenedDocument` and
 * checking what the document, its renderer and the test host report. The cases cover which MIME
 * types open, how security handlers fail a load, page counts, reads from the host stream, natural
 * size, page positions, paging, matrices and viewport, outline, page labels, reflow and version
 * info. Each test opens its own documents, so none depends on state left by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/dockit/embed/embed.h"
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

namespace dockit_test {
namespace {

// Scans every entry for `needle` as a substring and keeps going after a hit, so each string taken
// from the list is handed back through releaseErrorString. When asked, it also reports whether the
// list holds a fatal error.
bool ListHas(embed::ErrorList* list, const std::string& needle, bool* any_fatal = nullptr) {
  bool found = false;
  for (int i = 0; i < list->length(); ++i) {
    const char* text = list->getErrorString(i);
    if (text != nullptr && std::string(text).find(needle) != std::string::npos) found = true;
    list->releaseErrorString(text);
  }
  if (any_fatal != nullptr) *any_fatal = list->hasFatalErrors();
  return found;
}

// One opening case: the fixture, the MIME type handed to the kit, whether a document should come
// of it, and the fewest pages it must count.
struct TypeCase {
  const char* fixture;
  const char* mime_type;
  bool shown;
  int min_pages;
};

class KitOpensByType : public ::testing::TestWithParam<TypeCase> {};

// A shown type must report the Loaded state exactly once, with nothing before or after it, and
// have a renderer, no fatal error and a finite, positive natural size.
TEST_P(KitOpensByType, LoadsWithinSetURLAndCountsPages) {
  const TypeCase& c = GetParam();
  OpenedDocument opened(c.fixture, c.mime_type);
  if (!c.shown) {
    EXPECT_EQ(opened.document, nullptr);
    return;
  }
  ASSERT_NE(opened.document, nullptr);
  ASSERT_EQ(opened.host.states, std::vector<int>{embed::kLoadingStateLoaded});
  ASSERT_NE(opened.renderer, nullptr);
  EXPECT_GE(opened.document->getPageCount(), c.min_pages);
  EXPECT_FALSE(opened.document->getErrorList()->hasFatalErrors());
  double width = 0, height = 0;
  bool reflowable = false;
  opened.renderer->getNaturalSize(&width, &height, &reflowable);
  EXPECT_TRUE(std::isfinite(width) && width > 0);
  EXPECT_TRUE(std::isfinite(height) && height > 0);
}

// The type follows the MIME type given, not the bytes: the same PDF handed over as
// "application/psf", or with no type at all, yields no document.
INSTANTIATE_TEST_SUITE_P(
    Types, KitOpensByType,
    ::testing::Values(TypeCase{"two_pages.pdf", "application/pdf", true, 2},
                      TypeCase{"two_chapters.epub", "application/epub+zip", true, 2},
                      TypeCase{"drawing.svg", "image/svg+xml", true, 1},
                      TypeCase{"page.html", "text/html", true, 1},
                      TypeCase{"notes.txt", "application/octet-stream", false, 0},
                      TypeCase{"two_pages.pdf", "application/psf", false, 0},
                      TypeCase{"two_pages.pdf", nullptr, false, 0}));

// One security case: the fixture and the code its fatal entry must contain.
struct SecurityCase {
  const char* fixture;
  const char* code;  // expected in a fatal entry; null when the document opens
};

class KitSecurity : public ::testing::TestWithParam<SecurityCase> {};

// A file with only an owner password opens like any other, with two pages and no fatal error. The
// other handlers fail the load, leave no renderer, and put their code in a fatal entry.
TEST_P(KitSecurity, ReportsTheSecurityCodeAsFatal) {
  const SecurityCase& c = GetParam();
  OpenedDocument opened(c.fixture, "application/pdf");
  ASSERT_NE(opened.document, nullptr);
  if (c.code == nullptr) {
    EXPECT_EQ(opened.host.states, std::vector<int>{embed::kLoadingStateLoaded});
    EXPECT_EQ(opened.document->getPageCount(), 2);
    EXPECT_FALSE(opened.document->getErrorList()->hasFatalErrors());
    return;
  }
  EXPECT_EQ(opened.host.states, std::vector<int>{embed::kLoadingStateFailed});
  EXPECT_EQ(opened.renderer, nullptr);
  embed::ErrorList* list = opened.document->getErrorList();
  bool fatal = false;
  EXPECT_TRUE(ListHas(list, c.code, &fatal));
  EXPECT_TRUE(fatal);
  // The list is in the order things happened: MuPDF's messages of the failed attempt come first.
  const char* last = list->getErrorString(list->length() - 1);
  ASSERT_NE(last, nullptr);
  // rfind at position 0 is a prefix test: the last entry must begin with "F " and the code, so for
  // a user password it reads "F E_PDF_STD_SECURITY_PASSWORD" followed by anything.
  EXPECT_EQ(std::string(last).rfind(std::string("F ") + c.code, 0), 0u) << last;
  list->releaseErrorString(last);
  // The host heard of the entry before setURL returned.
  bool reported = false;
  for (const std::string& text : opened.host.errors) reported |= text.find(c.code) != std::string::npos;
  EXPECT_TRUE(reported);
  // The host was also told at least once that the list changed.
  EXPECT_GE(opened.host.list_changes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, KitSecurity,
    ::testing::Values(SecurityCase{"user_password.pdf", "E_PDF_STD_SECURITY_PASSWORD"},
                      SecurityCase{"unknown_handler.pdf", "E_PDF_UNKNOWN_SECURITY_HANDLER"},
                      SecurityCase{"owner_password.pdf", nullptr}));

// A page tree whose /Count says two billion over two pages: the document has the two pages the
// tree reaches, and a search over the whole of it ends (it would have tried every claimed page).
TEST(KitDocument, APageCountTheFileOverstatesIsHeldToThePagesItHolds) {
  OpenedDocument opened("overstated_count.pdf", "application/pdf");
  ASSERT_NE(opened.document, nullptr);
  ASSERT_EQ(opened.document->getPageCount(), 2);
  embed::Location* from = opened.document->getBeginning();
  embed::Location* to = opened.document->getEnd();
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  embed::Location* start = nullptr;
  embed::Location* end = nullptr;
  // "zebra" lies on page position 1, the second of the two pages the tree reaches.
  ASSERT_TRUE(opened.document->findText(from, to, embed::kFindForward, "zebra", &start, &end));
  EXPECT_EQ(opened.document->getPagePositionFromLocation(start), 1);
  start->release();
  end->release();
  // The miss must come back false rather than run through every page the count claims.
  EXPECT_FALSE(opened.document->findText(from, to, embed::kFindForward, "absent", &start, &end));
  from->release();
  to->release();
}

TEST(KitDocument, NoStreamFromTheHostFailsTheLoad) {
  OpenedDocument opened("no_such_file.pdf", "application/pdf");
  ASSERT_NE(opened.document, nullptr);
  EXPECT_EQ(opened.host.states, std::vector<int>{embed::kLoadingStateFailed});
  EXPECT_EQ(opened.renderer, nullptr);
  EXPECT_TRUE(opened.document->getErrorList()->hasFatalErrors());
}

TEST(KitDocument, EveryReadAsksForAWholeBuffer) {
  OpenedDocument opened("labels_outline.pdf", "application/pdf");
  ASSERT_NE(opened.renderer, nullptr);
  ASSERT_FALSE(opened.host.requests.empty());
  // The file is smaller than one buffer: each request asks for all bytes from its offset on,
  // however little MuPDF wanted.
  for (auto [offset, length] : opened.host.requests) {
    // For a file of N bytes, a request at offset 100 must ask for N - 100 bytes.
    EXPECT_EQ(length, opened.host.file_size - offset) << offset;
  }
}

// tall.pdf's page is 200 by 10000, and that is the natural size reported. `reflowable` starts as
// true so that the false must be written by the renderer.
TEST(KitDocument, NaturalSizeIsThePageSizeAndTellsReflowableTypes) {
  OpenedDocument pdf("tall.pdf", "application/pdf");
  double width = 0, height = 0;
  bool reflowable = true;
  pdf.renderer->getNaturalSize(&width, &height, &reflowable);
  EXPECT_DOUBLE_EQ(width, 200);
  EXPECT_DOUBLE_EQ(height, 10000);
  EXPECT_FALSE(reflowable);

  OpenedDocument epub("two_chapters.epub", "application/epub+zip");
  epub.renderer->getNaturalSize(&width, &height, &reflowable);
  EXPECT_TRUE(reflowable);
}

TEST(KitDocument, LocationsArePagePositions) {
  OpenedDocument opened("two_pages.pdf", "application/pdf");
  // With two pages, 2 is already past the end. Negative, NaN and infinite positions give no
  // location either.
  for (double bad : {-1.0, 2.0, double(NAN), double(INFINITY)}) {
    EXPECT_EQ(opened.document->getLocationFromPagePosition(bad), nullptr) << bad;
  }
  // A fractional position falls to its page: 1.7 gives the location of page 1, which reads back as
  // 1.0 directly and after navigating there.
  embed::Location* location = opened.document->getLocationFromPagePosition(1.7);
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(opened.document->getPagePositionFromLocation(location), 1.0);
  opened.renderer->navigateToLocation(location);
  location->release();
  embed::Location* current = opened.renderer->getCurrentLocation();
  EXPECT_EQ(opened.document->getPagePositionFromLocation(current), 1.0);
  current->release();
}

TEST(KitDocument, NextAndPreviousScreenTurnPagesInFitPageMode) {
  OpenedDocument opened("two_pages.pdf", "application/pdf");
  opened.renderer->setPagingMode(embed::kPagingModeFitPage);
  // On the first page, previousScreen moves nothing and returns 0. nextScreen returns 1 for a turn
  // and 0 once the last page is reached. After that, previousScreen turns back and returns 1.
  EXPECT_EQ(opened.renderer->previousScreen(), 0);
  EXPECT_EQ(opened.renderer->nextScreen(), 1);
  EXPECT_EQ(opened.renderer->nextScreen(), 0);
  embed::Location* current = opened.renderer->getCurrentLocation();
  EXPECT_EQ(opened.document->getPagePositionFromLocation(current), 1.0);
  current->release();
  EXPECT_EQ(opened.renderer->previousScreen(), 1);
}

TEST(KitDocument, RendererKeepsMatricesViewportAndMode) {
  OpenedDocument opened("two_pages.pdf", "application/pdf");
  // The renderer hands back the matrix, viewport and paging mode exactly as set.
  embed::Matrix navigation{2, 0, 0, 2, 0, -1500};
  opened.renderer->setNavigationMatrix(navigation);
  embed::Matrix read;
  ASSERT_TRUE(opened.renderer->getNavigationMatrix(&read));
  EXPECT_EQ(read.f, -1500);
  EXPECT_EQ(read.a, 2);
  opened.renderer->setViewport(300, 400, false);
  double width = 0, height = 0;
  opened.renderer->getViewport(&width, &height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 400);
  opened.renderer->setPagingMode(embed::kPagingModeFitWidth);
  EXPECT_EQ(opened.renderer->getPagingMode(), embed::kPagingModeFitWidth);
}

TEST(KitDocument, TableOfContentsFollowsTheOutline) {
  OpenedDocument plain("two_pages.pdf", "application/pdf");
  // A PDF without an outline has no table-of-contents root.
  EXPECT_EQ(plain.document->getTOCRoot(), nullptr);

  OpenedDocument opened("labels_outline.pdf", "application/pdf");
  embed::TOCItem* root = opened.document->getTOCRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getChildCount(), 2);
  embed::TOCItem* one = root->getChild(0);
  embed::TOCItem* two = root->getChild(1);
  // An index past the last child gives null rather than failing.
  EXPECT_EQ(root->getChild(2), nullptr);
  // Releasing the root first checks that children outlive it.
  root->release();  // children keep what they need
  EXPECT_STREQ(one->getTitle(), "Chapter One");
  EXPECT_STREQ(two->getTitle(), "Chapter Two");
  embed::Location* at = one->getLocation();
  ASSERT_NE(at, nullptr);
  // "Chapter One" points at page position 2 and its section at 3.
  EXPECT_EQ(opened.document->getPagePositionFromLocation(at), 2.0);
  at->release();
  ASSERT_EQ(one->getChildCount(), 1);
  embed::TOCItem* section = one->getChild(0);
  EXPECT_STREQ(section->getTitle(), "Section 1.1");
  at = section->getLocation();
  EXPECT_EQ(opened.document->getPagePositionFromLocation(at), 3.0);
  at->release();
  section->release();
  one->release();
  two->release();

  OpenedDocument epub("two_chapters.epub", "application/epub+zip");
  embed::TOCItem* epub_root = epub.document->getTOCRoot();
  ASSERT_NE(epub_root, nullptr);
  EXPECT_EQ(epub_root->getChildCount(), 2);
  epub_root->release();
}

TEST(KitDocument, PageLabelsOfTheNumberTree) {
  OpenedDocument opened("labels_outline.pdf", "application/pdf");
  // The number tree gives roman labels for pages 0 and 1, decimal for 2 and 3, and a prefix with
  // letters for 4 and 5. getPagePosition must map each label back to its page.
  const char* expected[] = {"i", "ii", "1", "2", "A-AA", "A-BB"};
  for (int page = 0; page < 6; ++page) {
    EXPECT_STREQ(opened.document->getPageName(page), expected[page]) << page;
    EXPECT_EQ(opened.document->getPagePosition(expected[page]), page);
  }
  // An unknown label and a null label both give a negative position. Page 6 is past the end and
  // has no name.
  EXPECT_LT(opened.document->getPagePosition("iii"), 0);
  EXPECT_LT(opened.document->getPagePosition(nullptr), 0);
  EXPECT_EQ(opened.document->getPageName(6), nullptr);
  const char* held = opened.document->getPageName(4);
  opened.document->getPageName(5);
  EXPECT_STREQ(held, "A-AA");  // earlier texts stay valid

  OpenedDocument plain("two_pages.pdf", "application/pdf");
  // Without page labels, names are page numbers counted from 1: index 1 is named "2", and "1" maps
  // to index 0.
  EXPECT_STREQ(plain.document->getPageName(1), "2");
  EXPECT_EQ(plain.document->getPagePosition("1"), 0);
}

TEST(KitDocument, ReflowLaysTextOutForTheViewport) {
  OpenedDocument epub("two_chapters.epub", "application/epub+zip");
  double before = epub.document->getPageCount();
  epub.renderer->setPagingMode(embed::kPagingModeReflow);
  epub.renderer->setViewport(120, 160, false);
  // Reflowing into a 120 by 160 viewport spreads the chapters over more pages, and the natural
  // width becomes the viewport's. Going back to FitPage restores the original count.
  EXPECT_GT(epub.document->getPageCount(), before);
  double width = 0, height = 0;
  epub.renderer->getNaturalSize(&width, &height, nullptr);
  EXPECT_DOUBLE_EQ(width, 120);
  epub.renderer->setPagingMode(embed::kPagingModeFitPage);
  EXPECT_EQ(epub.document->getPageCount(), before);

  OpenedDocument pdf("two_pages.pdf", "application/pdf");
  // Here the viewport is set before the mode, the opposite order to the EPUB case above, and
  // reflow still takes the viewport's width.
  pdf.renderer->setViewport(150, 200, false);
  pdf.renderer->setPagingMode(embed::kPagingModeReflow);
  EXPECT_GE(pdf.document->getPageCount(), 1);
  pdf.renderer->getNaturalSize(&width, &height, nullptr);
  EXPECT_DOUBLE_EQ(width, 150);
  // The flowed text is what is drawn and searched.
  ShowPage(pdf, 0, 1.0);
  GreySurface surface(150, 200, 150, 77);
  pdf.renderer->paint(0, 0, 150, 200, &surface);
  EXPECT_GT(surface.DarkPixels(), 0);
  embed::Location* from = pdf.document->getBeginning();
  embed::Location* to = pdf.document->getEnd();
  embed::Location* start = nullptr;
  embed::Location* end = nullptr;
  EXPECT_EQ(pdf.document->findText(from, to, embed::kFindForward, "alpha again", &start, &end), 1);
  for (embed::Location* l : {from, to, start, end}) {
    if (l != nullptr) l->release();
  }
}

TEST(KitDocument, VersionInfoIsOneDictionary) {
  // Setting a key twice keeps the last value. A key never set reads as null.
  embed::setVersionInfo("product", "first");
  embed::setVersionInfo("product", "pagora");
  EXPECT_STREQ(embed::getVersionInfo("product"), "pagora");
  EXPECT_EQ(embed::getVersionInfo("no such key"), nullptr);
}

}  // namespace
}  // namespace dockit_test
