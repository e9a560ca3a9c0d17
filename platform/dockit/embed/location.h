// Positions in a document, ranges of text on screen and the table of contents. Every object of
// these kinds that the kit hands out belongs to the caller, who gives it back with its release().
#pragma once

#include "platform/dockit/embed/types.h"

namespace embed {

// A place in the document: a page and a position inside the page's text.
class Location {
 public:
  virtual void release() = 0;
  virtual Location* clone() const = 0;
  // Negative when this place lies before `other`, 0 when at the same place, positive after it.
  virtual int compare(const Location* other) const = 0;

 protected:
  virtual ~Location() = default;
};

// The boxes that a range of text covers on the rendered page, one box per line, in pixels of the
// page as the renderer draws it (its navigation and environment matrices applied).
class RangeInfo {
 public:
  virtual void release() = 0;
  virtual int getBoxCount() const = 0;
  // Box `index` as xMin, yMin, xMax, yMax; `matrix` (when not null) receives the transform from
  // box coordinates to pixels, the identity here. False when the index is out of range.
  virtual bool getBox(int index, double* xMin, double* yMin, double* xMax, double* yMax,
                      Matrix* matrix) const = 0;

 protected:
  virtual ~RangeInfo() = default;
};

// An entry of the table of contents; the root holds the top-level entries as its children.
class TOCItem {
 public:
  virtual void release() = 0;
  // The title as UTF-8; valid while the item is held. Empty for the root.
  virtual const char* getTitle() const = 0;
  virtual int getChildCount() const = 0;
  // A new item for child `index`, or null.
  virtual TOCItem* getChild(int index) const = 0;
  // A new location of the entry's target, or null when it points nowhere in the document.
  virtual Location* getLocation() const = 0;

 protected:
  virtual ~TOCItem() = default;
};

}  // namespace embed
