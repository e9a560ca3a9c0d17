// A document and renderer of our own making behind the embed:: interface, for tests that need
// exact kit answers (page sizes, error lists) and want to see exactly what the bridge sent.
//
//   FakeKitDocument kit;
//   kit.renderer.naturalWidth = 612;
//   kit.doc.resetupDraw();
//   EXPECT_EQ(kit.renderer.navigation.a, ...);
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

namespace docview_testing {

// Answers come from the public fields. It counts strings handed out and not yet given back, so a
// test can check that the bridge releases each one.
class FakeErrorList : public embed::ErrorList {
 public:
  bool hasFatalErrors() const override { return fatal; }
  bool hasWarnings() const override { return warnings; }
  int length() const override { return static_cast<int>(entries.size()); }
  const char* getErrorString(int index) const override {
    // Indices out of range return null without counting, so only real strings need a release.
    if (index < 0 || index >= length()) return nullptr;
    ++outstanding;
    return entries[index].c_str();
  }
  // Any pointer lowers the count, so a test expecting zero catches both missing and extra
  // releases.
  void releaseErrorString(const char*) const override { --outstanding; }

  std::vector<std::string> entries;
  bool fatal = false;
  bool warnings = false;
  mutable int outstanding = 0;  // texts handed out and not yet given back
};

// Page count and error list come from public fields, and every other query answers empty or null.
// createRenderer gives null, so tests set the renderer on the PagoraToPDF directly.
class FakeDocument : public embed::Document {
 public:
  void release() override {}
  void setDocumentHost(embed::DocumentHost*) override {}
  void setURL(const char*) override {}
  embed::Renderer* createRenderer(embed::RendererHost*) override { return nullptr; }
  void process() override {}
  double getPageCount() override { return pageCount; }
  embed::TOCItem* getTOCRoot() override { return nullptr; }
  // With hasErrorList false the document reports no list at all, which differs from an empty list.
  embed::ErrorList* getErrorList() override { return hasErrorList ? &errors : nullptr; }
  // Each asked position is recorded in call order, so a test sees which positions the bridge
  // looked up. It still returns null.
  embed::Location* getLocationFromPagePosition(double position) override {
    locationsAsked.push_back(position);
    return nullptr;
  }
  double getPagePositionFromLocation(const embed::Location*) override { return 0; }
  embed::Location* getBeginning() override { return nullptr; }
  embed::Location* getEnd() override { return nullptr; }
  double getPagePosition(const char*) override { return -1; }
  const char* getPageName(double) override { return nullptr; }
  int findText(const embed::Location*, const embed::Location*, unsigned, const char*,
               embed::Location**, embed::Location**) override {
    return 0;
  }

  double pageCount = 1;
  bool hasErrorList = true;
  FakeErrorList errors;
  std::vector<double> locationsAsked;
};

// Paints one black box, given in page units, through the navigation matrix.
class FakeRenderer : public embed::Renderer {
 public:
  void release() override {}
  void getNaturalSize(double* width, double* height, bool* reflowable) override {
    *width = naturalWidth;
    *height = naturalHeight;
    *reflowable = this->reflowable;
  }
  // Every viewport set is kept in order; getViewport reports the last one, or 0 x 0 before any was
  // set.
  void setViewport(double width, double height, bool) override {
    viewports.push_back({width, height});
  }
  void getViewport(double* width, double* height) override {
    *width = viewports.empty() ? 0 : viewports.back().first;
    *height = viewports.empty() ? 0 : viewports.back().second;
  }
  // Both matrices are stored as given and always reported as available; paint maps pixels through
  // the navigation one.
  void setEnvironmentMatrix(const embed::Matrix& matrix) override { environment = matrix; }
  bool getEnvironmentMatrix(embed::Matrix* matrix) override {
    *matrix = environment;
    return true;
  }
  void setNavigationMatrix(const embed::Matrix& matrix) override { navigation = matrix; }
  bool getNavigationMatrix(embed::Matrix* matrix) override {
    *matrix = navigation;
    return true;
  }
  // The mode stays -1 until the bridge sets one, so a test can tell whether it did.
  void setPagingMode(int mode) override { pagingMode = mode; }
  int getPagingMode() override { return pagingMode; }
  void navigateToLocation(const embed::Location*) override {}
  embed::Location* getCurrentLocation() override { return nullptr; }
  embed::Location* getScreenBeginning() override { return nullptr; }
  embed::Location* getScreenEnd() override { return nullptr; }
  int nextScreen() override { return 0; }
  int previousScreen() override { return 0; }
  int addHighlight(int, const embed::Location*, const embed::Location*) override { return -1; }
  int getHighlightCount(int) override { return 0; }
  bool getHighlight(int, int, embed::Location**, embed::Location**) override { return false; }
  void removeHighlight(int, int) override {}
  // Kinds cleared are recorded in call order; every other highlight call finds nothing.
  void removeAllHighlights(int kind) override { removedHighlightKinds.push_back(kind); }
  void navigateToHighlight(int, int) override {}
  embed::RangeInfo* getRangeInfo(const embed::Location*, const embed::Location*) override {
    return nullptr;
  }
  // Only pixels whose centre falls inside the box are set to black; the rest of the checked-out
  // area keeps whatever the caller put there. Rows are stride bytes apart, not width.
  void paint(int x, int y, int width, int height, embed::Surface* surface) override {
    unsigned stride = 0;
    unsigned char* pixels = surface->checkOut(x, y, width, height, &stride);
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        // Undoes the matrix's scale and offset for the pixel centre. With a = 2 and e = 10, column
        // 30 (centre 30.5) maps to page x (30.5 - 10) / 2 = 10.25. The b and c terms are not used.
        const double px = (col + x + 0.5 - navigation.e) / navigation.a;
        const double py = (row + y + 0.5 - navigation.f) / navigation.d;
        if (px >= boxX && px < boxX + boxWidth && py >= boxY && py < boxY + boxHeight) {
          pixels[static_cast<size_t>(row) * stride + col] = 0;
        }
      }
    }
    // The same pointer goes back through checkIn; paints counts paint calls, not pixels.
    surface->checkIn(pixels);
    ++paints;
  }

  double naturalWidth = 612;
  double naturalHeight = 792;
  bool reflowable = false;
  // The box, in page units from the top left.
  double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;

  std::vector<std::pair<double, double>> viewports;
  embed::Matrix environment;
  embed::Matrix navigation;
  int pagingMode = -1;
  std::vector<int> removedHighlightKinds;
  int paints = 0;
};

// A PagoraToPDF with the fake document and renderer in place of the kit's. They are taken out
// again, and the cache emptied, before the PagoraToPDF would give them back.
struct FakeKitDocument {
  // The fakes are wired in by assigning the PagoraToPDF's document and renderer pointers after it
  // is constructed.
  explicit FakeKitDocument(int dpi = 167, int width = 600, int height = 800)
      : doc("file:///fake.pdf", width, height, dpi, 0) {
    doc.document = &document;
    doc.renderer = &renderer;
  }
  // The cache and surface buffer are emptied while the fakes still exist. Both pointers are then
  // cleared, so the PagoraToPDF has nothing of theirs to give back when it is destroyed.
  ~FakeKitDocument() {
    doc.emptyImageCache();
    doc.freeSurfaceBuffer();
    doc.document = nullptr;
    doc.renderer = nullptr;
  }
  // doc points at this object's own members, which a copy would still point at.
  FakeKitDocument(const FakeKitDocument&) = delete;
  FakeKitDocument& operator=(const FakeKitDocument&) = delete;

  // Declared before doc, so doc is destroyed first while both fakes still exist.
  FakeDocument document;
  FakeRenderer renderer;
  PagoraToPDF doc;
};

}  // namespace docview_testing
