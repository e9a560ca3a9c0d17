// One document of the kit. Created by MIME type, connected to a DocumentHost, then loaded
// synchronously by setURL through the host's getResourceStream.
#pragma once

#include "platform/dockit/embed/error_list.h"
#include "platform/dockit/embed/hosts.h"
#include "platform/dockit/embed/location.h"
#include "platform/dockit/embed/renderer.h"

namespace embed {

class Document {
 public:
  // A new document for the MIME type, or null when the kit cannot show that type. Types shown:
  // "application/pdf", "application/epub+zip", "image/svg+xml", "text/html".
  static Document* createDocument(const char* mimeType);

  // Gives the document back. Renderers created from it stay usable until they are released.
  virtual void release() = 0;

  virtual void setDocumentHost(DocumentHost* host) = 0;
  // Loads the document at `url` through the host before returning, and reports
  // kLoadingStateLoaded or kLoadingStateFailed, and each new error, to the host.
  virtual void setURL(const char* url) = 0;
  // Null until the document is loaded. The renderer belongs to the caller (release()).
  virtual Renderer* createRenderer(RendererHost* host) = 0;
  virtual void process() = 0;

  virtual double getPageCount() = 0;
  // Null when the document has no table of contents; otherwise a new root item.
  virtual TOCItem* getTOCRoot() = 0;
  // Null or the document's own list.
  virtual ErrorList* getErrorList() = 0;

  // Pages are positions 0 .. count - 1. Null when the position lies on no page.
  virtual Location* getLocationFromPagePosition(double position) = 0;
  virtual double getPagePositionFromLocation(const Location* location) = 0;
  virtual Location* getBeginning() = 0;
  virtual Location* getEnd() = 0;

  // The position of the first page labelled `name`, or -1.0 when no page has that label.
  virtual double getPagePosition(const char* name) = 0;
  // The label of the page at `position` (its number counted from 1 when the document has no
  // labels), or null when the position lies on no page. The text stays valid until the document
  // is released.
  virtual const char* getPageName(double position) = 0;

  // Searches `text` (case-insensitively, any run of blanks matching any run of white space)
  // between `from` and `to`: kFindForward gives the first hit at or after `from`, kFindBackward
  // the last hit that ends at or before `to`. Non-zero when found, with `start` and `end` set to
  // new locations of the hit. Clears PDFCloseSearch first and gives up, finding nothing, when the
  // host raises it.
  virtual int findText(const Location* from, const Location* to, unsigned flags, const char* text,
                       Location** start, Location** end) = 0;

 protected:
  virtual ~Document() = default;
};

}  // namespace embed
