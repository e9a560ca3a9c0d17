/*
 * Keeps an append-only list of entries, each a fatal flag plus a text built by EntryText. The list
 * is capped at kMaxEntries, and reader warnings (code kErrorDocumentWarning) are capped at half of
 * that. getErrorString hands out heap copies that releaseErrorString frees. TakeUnreported moves a
 * cursor forward so that each entry's text is handed out once.
 */
#include "platform/dockit/mupdf/kit_error_list.h"

#include <cstring>

#include "platform/dockit/embed/error_codes.h"

namespace dockit {
namespace {

// A damaged document can warn without end: the reader's own warnings stop at kMaxReaderWarnings,
// so that the entries a host acts on (fatal codes, missing images) still find room below the cap.
constexpr size_t kMaxReaderWarnings = 1000;
// After 1000 reader warnings, 1000 slots still remain for other codes.
constexpr size_t kMaxEntries = 2 * kMaxReaderWarnings;

}  // namespace

bool KitErrorList::hasFatalErrors() const {
  for (const Entry& entry : entries_) {
    if (entry.fatal) return true;
  }
  return false;
}

bool KitErrorList::hasWarnings() const {
  for (const Entry& entry : entries_) {
    if (!entry.fatal) return true;
  }
  return false;
}

int KitErrorList::length() const { return static_cast<int>(entries_.size()); }

const char* KitErrorList::getErrorString(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  const std::string& text = entries_[index].text;
  // The copy belongs to the caller until it comes back through releaseErrorString, which delete[]s
  // it.
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void KitErrorList::releaseErrorString(const char* text) const { delete[] text; }

void KitErrorList::AddFatal(const char* code, const std::string& details) {
  Add(true, code, details);
}

void KitErrorList::AddWarning(const char* code, const std::string& details) {
  Add(false, code, details);
}

void KitErrorList::Add(bool fatal, const char* code, const std::string& details) {
  // Once the list is full, every later entry is dropped without notice, fatal ones included.
  if (entries_.size() >= kMaxEntries) return;
  if (std::strcmp(code, embed::kErrorDocumentWarning) == 0) {
    if (reader_warnings_ >= kMaxReaderWarnings) return;
    ++reader_warnings_;
  }
  entries_.push_back(Entry{fatal, EntryText(fatal, code, details)});
}

std::string KitErrorList::EntryText(bool fatal, const char* code, const std::string& details) {
  // A fatal entry with code X and details y reads "F X y"; with empty details the trailing space
  // is left out.
  std::string text = fatal ? "F " : "W ";
  text += code;
  if (!details.empty()) {
    text += ' ';
    text += details;
  }
  return text;
}

std::vector<std::string> KitErrorList::TakeUnreported() {
  std::vector<std::string> texts;
  // Entries are never removed, so the cursor only grows and always stays within the list.
  for (; reported_ < entries_.size(); ++reported_) texts.push_back(entries_[reported_].text);
  return texts;
}

}  // namespace dockit
