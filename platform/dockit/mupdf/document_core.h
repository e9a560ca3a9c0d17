// What a document and its renderers share: the MuPDF context and document, the error list, the
// host, and what was learned about the pages. One context per document; used by one thread at a
// time.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "platform/dockit/embed/hosts.h"
#include "platform/dockit/mupdf/kit_error_list.h"
#include "platform/dockit/mupdf/page_labels.h"
#include "platform/dockit/mupdf/page_text.h"

namespace dockit {

class DocumentCore {
 public:
  explicit DocumentCore(std::string mime_type);
  ~DocumentCore();
  DocumentCore(const DocumentCore&) = delete;
  DocumentCore& operator=(const DocumentCore&) = delete;

  void set_host(embed::DocumentHost* host) { host_ = host; }
  // Reads the document through the host's stream for `url` and reports the outcome to the host.
  void Load(const char* url);
  bool loaded() const { return loaded_; }

  fz_context* ctx() const { return ctx_; }
  // The document pages are drawn from: the flowed one while flowing text of a fixed-page document.
  fz_document* document() const { return flowing_ != nullptr ? flowing_ : doc_; }
  int page_count() const { return page_count_; }
  bool reflowable() const { return reflowable_; }

  // Lays the text out for a viewport (reflowable documents, and fixed pages through MuPDF's
  // reflow), or returns to the document's own pages. The page count may change.
  void Flow(bool on, double width, double height);

  // The page's box in page units, with a sane size; a letter page when MuPDF cannot tell.
  fz_rect PageBounds(int page);
  // The page's text, or null; valid until the next call.
  const PageText* Text(int page);

  // The label of `page`, kept until the document is released; null for a page out of range.
  const char* PageName(int page);
  // The first page labelled `name`, or -1.
  int FindPageName(const char* name);

  KitErrorList& errors() { return errors_; }
  // Adds an entry of our own behind the messages MuPDF gave before it, so that the list keeps the
  // order in which things happened.
  void AddError(bool fatal, const char* code, const std::string& details);
  // Messages MuPDF has given the warning callback so far.
  const long* warning_count() const { return &warning_count_; }
  // Moves MuPDF's messages into the error list and hands new entries to the host.
  void ReportErrors();
  // An image of `page` could not be decoded. MuPDF keeps the padded image it made, so later paints
  // of the page draw it without complaint: the page is remembered and every paint of it is
  // reported to the host again (the list itself gets one entry).
  void NoteMissingImage(int page);
  bool HasMissingImage(int page) const { return missing_image_pages_.count(page) != 0; }

  // The content of `page` recorded once for paints to replay, or null when this paint runs the
  // page afresh. Recording costs more than the one paint it serves, so a page is recorded only
  // when a further paint of it is likely: this paint is a `preview` (a small drawing that the
  // page's full drawing follows), or the page was painted before, not long ago. Null as well when
  // it could not be recorded, or recording it made MuPDF complain (those messages come with each
  // paint of the page, as they would without a recording), or PDFCloseBook stopped the recording
  // (nothing is kept then). Kept for the few pages painted last; the caller gets a reference of
  // its own.
  fz_display_list* RecordedPage(int page, bool preview);

 private:
  static void OnMessage(void* user, const char* message);
  static void OnWarning(void* user, const char* message);
  bool Open(embed::Stream* stream);
  // Moves MuPDF's messages into the error list.
  void TakeMessages();
  std::string LabelOf(int page) const;
  void ForgetPages();
  void DropRecordings();
  // The pages painted lately without a recording: note one, or take it out (true when it was in).
  void NotePaintedUnrecorded(int page);
  bool TakePaintedUnrecorded(int page);

  struct Recording {
    int page;
    fz_display_list* list;
  };

  std::string mime_type_;
  fz_context* ctx_ = nullptr;
  fz_document* doc_ = nullptr;
  fz_document* flowing_ = nullptr;
  embed::DocumentHost* host_ = nullptr;
  bool loaded_ = false;
  bool reflowable_ = false;
  bool flowed_ = false;
  double flow_width_ = 0;
  double flow_height_ = 0;
  int page_count_ = 0;
  KitErrorList errors_;
  std::vector<std::string> messages_;
  std::vector<std::string> repeated_reports_;
  std::set<int> missing_image_pages_;
  long warning_count_ = 0;
  long message_count_ = 0;  // every message MuPDF gave, also those beyond the list's bound
  std::vector<Recording> recordings_;  // the page painted last at the back
  std::vector<int> painted_unrecorded_;  // pages run afresh lately, the latest at the back
  std::set<int> unrecorded_pages_;
  std::vector<LabelRange> labels_;
  std::set<std::string> names_;
  std::map<int, fz_rect> bounds_;
  std::map<int, PageText> texts_;
};

}  // namespace dockit
