// The document's error list: entries in the order they happened, each "F <code> <details>" or
// "W <code> <details>". New entries wait until the document reports them to its host.
#pragma once

#include <string>
#include <vector>

#include "platform/dockit/embed/error_list.h"

namespace dockit {

class KitErrorList : public embed::ErrorList {
 public:
  KitErrorList() = default;
  ~KitErrorList() override = default;

  bool hasFatalErrors() const override;
  bool hasWarnings() const override;
  int length() const override;
  const char* getErrorString(int index) const override;
  void releaseErrorString(const char* text) const override;

  void AddFatal(const char* code, const std::string& details);
  void AddWarning(const char* code, const std::string& details);

  // The text of an entry.
  static std::string EntryText(bool fatal, const char* code, const std::string& details);

  // Texts of the entries added since the last call.
  std::vector<std::string> TakeUnreported();

 private:
  void Add(bool fatal, const char* code, const std::string& details);

  struct Entry {
    bool fatal;
    std::string text;
  };
  std::vector<Entry> entries_;
  size_t reported_ = 0;
  size_t reader_warnings_ = 0;
};

}  // namespace dockit
