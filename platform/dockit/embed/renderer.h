// Draws a document's current location into a surface. Created by Document::createRenderer; given
// back with release(), before or after its document.
#pragma once

#include "platform/dockit/embed/location.h"
#include "platform/dockit/embed/surface.h"
#include "platform/dockit/embed/types.h"

namespace embed {

class Renderer {
 public:
  virtual void release() = 0;

  // The current page's size in page units (points; positive and finite). `reflowable` becomes
  // true when the document has no fixed page size of its own (its pages are laid out by the kit),
  // false for fixed pages such as those of PDF and SVG.
  virtual void getNaturalSize(double* width, double* height, bool* reflowable) = 0;

  // The area drawn, in units after the environment matrix. In kPagingModeReflow the text is laid
  // out anew for the viewport. `animate` is accepted and ignored.
  virtual void setViewport(double width, double height, bool animate) = 0;
  virtual void getViewport(double* width, double* height) = 0;
  // Page units to pixels: a point goes through the environment matrix, then the navigation matrix.
  virtual void setEnvironmentMatrix(const Matrix& matrix) = 0;
  virtual bool getEnvironmentMatrix(Matrix* matrix) = 0;
  virtual void setNavigationMatrix(const Matrix& matrix) = 0;
  virtual bool getNavigationMatrix(Matrix* matrix) = 0;
  virtual void setPagingMode(int mode) = 0;  // kPagingMode..., any other value acts as fit page
  virtual int getPagingMode() = 0;

  // Positions. Locations returned are new and belong to the caller; locations passed are only read.
  virtual void navigateToLocation(const Location* location) = 0;
  virtual Location* getCurrentLocation() = 0;
  virtual Location* getScreenBeginning() = 0;
  virtual Location* getScreenEnd() = 0;
  // In kPagingModeFitPage: turn to the next or previous page; 1 when it moved, 0 at the end.
  virtual int nextScreen() = 0;
  virtual int previousScreen() = 0;

  // Highlights, kept per kind in the order added. addHighlight gives the new index, -1 when refused.
  virtual int addHighlight(int kind, const Location* start, const Location* end) = 0;
  virtual int getHighlightCount(int kind) = 0;
  // False when there is no such highlight; otherwise fills the non-null outs with new locations.
  virtual bool getHighlight(int kind, int index, Location** start, Location** end) = 0;
  virtual void removeHighlight(int kind, int index) = 0;
  virtual void removeAllHighlights(int kind) = 0;
  // Makes the highlight's page the current location.
  virtual void navigateToHighlight(int kind, int index) = 0;
  // Null when the range is empty or lies on no page.
  virtual RangeInfo* getRangeInfo(const Location* start, const Location* end) = 0;

  // Paints the current page (and its search highlights, inverted) into the rectangle x, y, width,
  // height of the surface, cleared to white first; the page goes through the environment and
  // navigation matrices to surface pixels, the surface's pixel (0, 0) being the origin. Checks that
  // rectangle out before drawing; an exception of checkOut leaves this call. Once the host raises
  // PDFCloseBook the remaining marks are skipped and paint returns normally. Text too small to
  // read (under 4 pixels to the em) is drawn as a grey bar along each line.
  virtual void paint(int x, int y, int width, int height, Surface* surface) = 0;

 protected:
  virtual ~Renderer() = default;
};

}  // namespace embed
