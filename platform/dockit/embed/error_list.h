// The document's list of errors, in the order they happened. It belongs to the document.
#pragma once

namespace embed {

class ErrorList {
 public:
  virtual bool hasFatalErrors() const = 0;
  virtual bool hasWarnings() const = 0;
  virtual int length() const = 0;
  // A copy of entry `index` (see error_codes.h), or null when out of range. Hand it back with
  // releaseErrorString.
  virtual const char* getErrorString(int index) const = 0;
  virtual void releaseErrorString(const char* text) const = 0;

 protected:
  virtual ~ErrorList() = default;
};

}  // namespace embed
