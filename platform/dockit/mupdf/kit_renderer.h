// The renderer of the stand-in: paging mode, matrices, viewport, current page and highlights of
// one view of a document.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dockit/embed/hosts.h"
#include "platform/dockit/embed/renderer.h"
#include "platform/dockit/mupdf/document_core.h"
#include "platform/dockit/mupdf/kit_location.h"

namespace dockit {

// One view over a DocumentCore that it shares with the document and with any other renderers. The
// destructor is private, so release is the only way to end it.
class KitRenderer : public embed::Renderer {
 public:
  KitRenderer(std::shared_ptr<DocumentCore> core, embed::RendererHost* host);

  void release() override { delete this; }
  void getNaturalSize(double* width, double* height, bool* reflowable) override;
  void setViewport(double width, double height, bool animate) override;
  void getViewport(double* width, double* height) override;
  void setEnvironmentMatrix(const embed::Matrix& matrix) override;
  bool getEnvironmentMatrix(embed::Matrix* matrix) override;
  void setNavigationMatrix(const embed::Matrix& matrix) override;
  bool getNavigationMatrix(embed::Matrix* matrix) override;
  void setPagingMode(int mode) override;
  int getPagingMode() override { return mode_; }
  void navigateToLocation(const embed::Location* location) override;
  embed::Location* getCurrentLocation() override;
  embed::Location* getScreenBeginning() override;
  embed::Location* getScreenEnd() override;
  int nextScreen() override;
  int previousScreen() override;
  int addHighlight(int kind, const embed::Location* start, const embed::Location* end) override;
  int getHighlightCount(int kind) override;
  bool getHighlight(int kind, int index, embed::Location** start, embed::Location** end) override;
  void removeHighlight(int kind, int index) override;
  void removeAllHighlights(int kind) override;
  void navigateToHighlight(int kind, int index) override;
  embed::RangeInfo* getRangeInfo(const embed::Location* start, const embed::Location* end) override;
  void paint(int x, int y, int width, int height, embed::Surface* surface) override;

 private:
  ~KitRenderer() override = default;
  using Range = std::pair<TextPosition, TextPosition>;

  // Clamps page_ into the document and returns it.
  int CurrentPage();
  void FlowIfAsked();
  // Page units of `page` to pixels of the drawing.
  fz_matrix PageMatrix(int page);
  // The per-line boxes of a range on its start page, in pixels of the drawing.
  std::vector<Box> BoxesOf(TextPosition start, TextPosition end);
  void InvertHighlights(unsigned char* data, int x, int y, int width, int height, unsigned stride);

  std::shared_ptr<DocumentCore> core_;
  // May be null; every use checks it.
  embed::RendererHost* host_;
  // Starts in fit-page mode, so nothing is flowed until setPagingMode asks for reflow.
  int mode_ = embed::kPagingModeFitPage;
  // Can be out of range after a page is removed or a location is far off; CurrentPage clamps it.
  int page_ = 0;
  // Both stay 0 until setViewport; reflow waits until both are positive.
  double viewport_width_ = 0;
  double viewport_height_ = 0;
  // PageMatrix applies the environment matrix first and the navigation matrix second.
  embed::Matrix environment_;
  embed::Matrix navigation_;
  // Keyed by highlight kind; each list is capped at kMaxHighlights.
  std::map<int, std::vector<Range>> highlights_;
  int64_t last_paint_pixels_ = 0;  // 0 before the first paint
};

}  // namespace dockit
