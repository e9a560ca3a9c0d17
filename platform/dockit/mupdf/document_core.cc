#include "platform/dockit/mupdf/document_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <mupdf/pdf.h>

#include "platform/dockit/embed/error_codes.h"
#include "platform/dockit/embed/types.h"
#include "platform/dockit/mupdf/fz_attempt.h"
#include "platform/dockit/mupdf/host_stream.h"
#include "platform/dockit/mupdf/page_recording.h"

namespace dockit {
namespace {

constexpr size_t kStoreSize = 64 << 20;
constexpr size_t kMaxMessages = 1000;
constexpr size_t kMaxCachedTexts = 16;
// A screen paints its page twice or more (probe, then the screen); turning pages back and forth
// comes back to the last few.
constexpr size_t kMaxRecordedPages = 4;
// Pages painted once without a recording that a second paint records.
constexpr size_t kMaxPaintedUnrecorded = 4;
// MuPDF's own layout of reflowable documents when no text flow is asked for.
constexpr float kDefaultLayoutWidth = 450;
constexpr float kDefaultLayoutHeight = 600;
constexpr float kLayoutEm = 12;
constexpr double kMinPageSize = 1.0;
constexpr double kMaxPageSize = 1.0e6;
constexpr double kMinFlowSize = 36.0;

double Sane(double size, double fallback) {
  if (!std::isfinite(size) || size < kMinPageSize) return fallback;
  return size > kMaxPageSize ? kMaxPageSize : size;
}

// The pages a PDF's page tree really reaches, of the `claimed` its /Count gives. The count is the
// file's word, which a damaged or crafted file overstates by billions, and every walk over the
// pages (a search, a table of pages) would go on that long: when the last claimed page cannot be
// found, the last one that can is found by halving, in some 31 look-ups at most.
int PagesTheTreeReaches(fz_context* ctx, pdf_document* pdf, int claimed) {
  auto found = [ctx, pdf](int index) {
    return FzAttempt(ctx, [&] { pdf_lookup_page_obj(ctx, pdf, index); });
  };
  if (claimed <= 0 || found(claimed - 1)) return claimed;
  if (!found(0)) return 0;
  int reached = 0, missing = claimed - 1;  // page `reached` is found, page `missing` is not
  while (missing - reached > 1) {
    const int middle = reached + (missing - reached) / 2;
    (found(middle) ? reached : missing) = middle;
  }
  return reached + 1;
}

// The pages of `doc` as MuPDF counts them, a PDF's held to what its page tree reaches.
int CountPages(fz_context* ctx, fz_document* doc) {
  int count = 0;
  if (!FzAttempt(ctx, [&] { count = fz_count_pages(ctx, doc); })) return 0;
  pdf_document* pdf = nullptr;
  FzAttempt(ctx, [&] { pdf = pdf_specifics(ctx, doc); });
  return pdf != nullptr ? PagesTheTreeReaches(ctx, pdf, count) : count;
}

}  // namespace

DocumentCore::DocumentCore(std::string mime_type) : mime_type_(std::move(mime_type)) {
  recordings_.reserve(kMaxRecordedPages);
  painted_unrecorded_.reserve(kMaxPaintedUnrecorded);
  ctx_ = fz_new_context(nullptr, nullptr, kStoreSize);
  if (ctx_ == nullptr) return;
  fz_set_warning_callback(ctx_, OnWarning, this);
  fz_set_error_callback(ctx_, OnMessage, this);
  if (!FzAttempt(ctx_, [&] { fz_register_document_handlers(ctx_); })) {
    fz_drop_context(ctx_);
    ctx_ = nullptr;
  }
}

DocumentCore::~DocumentCore() {
  if (ctx_ == nullptr) return;
  DropRecordings();
  fz_drop_document(ctx_, flowing_);
  fz_drop_document(ctx_, doc_);
  fz_drop_context(ctx_);
}

void DocumentCore::OnWarning(void* user, const char* message) {
  ++static_cast<DocumentCore*>(user)->warning_count_;
  OnMessage(user, message);
}

void DocumentCore::OnMessage(void* user, const char* message) {
  auto* core = static_cast<DocumentCore*>(user);
  ++core->message_count_;
  if (message == nullptr || core->messages_.size() >= kMaxMessages) return;
  try {
    core->messages_.emplace_back(message);
  } catch (...) {
    // Called from inside MuPDF: nothing may leave.
  }
}

void DocumentCore::Load(const char* url) {
  if (ctx_ == nullptr) {
    AddError(true, embed::kErrorCannotOpen, "out of memory");
  } else {
    embed::Stream* stream = nullptr;
    if (host_ != nullptr && url != nullptr) stream = host_->getResourceStream(url, 0);
    if (stream == nullptr) {
      AddError(true, embed::kErrorCannotOpen, "no stream for the document");
    } else {
      loaded_ = Open(stream);
    }
  }
  ReportErrors();
  if (host_ != nullptr) {
    host_->reportLoadingState(loaded_ ? embed::kLoadingStateLoaded : embed::kLoadingStateFailed);
  }
}

bool DocumentCore::Open(embed::Stream* stream) {
  fz_stream* stm = OpenHostStream(ctx_, stream);
  if (stm == nullptr) {
    AddError(true, embed::kErrorCannotOpen, "cannot read the document");
    return false;
  }
  char message[256] = "";
  fz_document* doc = nullptr;
  bool opened = FzAttempt(
      ctx_, [&] { doc = fz_open_document_with_stream(ctx_, mime_type_.c_str(), stm); }, message,
      sizeof message);
  fz_drop_stream(ctx_, stm);  // the document holds its own reference
  if (!opened) {
    if (std::strstr(message, "unknown encryption handler") != nullptr) {
      AddError(true, embed::kErrorUnknownSecurityHandler, message);
    } else {
      AddError(true, embed::kErrorCannotOpen, message);
    }
    return false;
  }
  doc_ = doc;
  int needs_password = 0;
  int count = 0;
  int reflowable = 0;
  pdf_document* pdf = nullptr;
  bool ok = FzAttempt(
      ctx_,
      [&] {
        needs_password = fz_needs_password(ctx_, doc_);
        if (needs_password) return;
        reflowable = fz_is_document_reflowable(ctx_, doc_);
        pdf = pdf_specifics(ctx_, doc_);
      },
      message, sizeof message);
  if (ok && needs_password) {
    AddError(true, embed::kErrorPasswordRequired, "the document needs a user password");
    return false;
  }
  if (!ok) {
    AddError(true, embed::kErrorCannotOpen, message);
    return false;
  }
  count = CountPages(ctx_, doc_);
  if (count <= 0) {
    // MuPDF counts no pages in a page tree it cannot read (and complains to the error callback):
    // there is nothing to show, as with any file too damaged to read.
    AddError(true, embed::kErrorCannotOpen, "the document has no page that can be read");
    return false;
  }
  page_count_ = count;
  reflowable_ = reflowable != 0;
  if (pdf != nullptr) labels_ = LoadPageLabels(ctx_, pdf);
  return true;
}

void DocumentCore::Flow(bool on, double width, double height) {
  if (!loaded_) return;
  if (!std::isfinite(width) || width < kMinFlowSize) width = kMinFlowSize;
  if (!std::isfinite(height) || height < kMinFlowSize) height = kMinFlowSize;
  if (width > kMaxPageSize) width = kMaxPageSize;
  if (height > kMaxPageSize) height = kMaxPageSize;
  if (on == flowed_ && (!on || (width == flow_width_ && height == flow_height_))) return;
  int count = page_count_;
  bool ok = true;
  if (reflowable_) {
    float w = on ? static_cast<float>(width) : kDefaultLayoutWidth;
    float h = on ? static_cast<float>(height) : kDefaultLayoutHeight;
    ok = FzAttempt(ctx_, [&] {
      fz_layout_document(ctx_, doc_, w, h, kLayoutEm);
      count = fz_count_pages(ctx_, doc_);
    });
  } else if (on) {
    fz_document* flowing = flowing_;
    fz_stext_options options{};  // MuPDF 1.21 reads the options without checking for null
    options.scale = 1;
    ok = FzAttempt(ctx_, [&] {
      if (flowing == nullptr) flowing = fz_open_reflowed_document(ctx_, doc_, &options);
      fz_layout_document(ctx_, flowing, static_cast<float>(width), static_cast<float>(height),
                         kLayoutEm);
      count = fz_count_pages(ctx_, flowing);
    });
    flowing_ = flowing;
  } else {
    count = CountPages(ctx_, doc_);
    fz_drop_document(ctx_, flowing_);
    flowing_ = nullptr;
  }
  if (!ok && flowing_ != nullptr) {
    fz_drop_document(ctx_, flowing_);
    flowing_ = nullptr;
    count = CountPages(ctx_, doc_);
  }
  flowed_ = on && ok;
  flow_width_ = width;
  flow_height_ = height;
  page_count_ = count < 0 ? 0 : count;
  ForgetPages();
  ReportErrors();
}

void DocumentCore::ForgetPages() {
  bounds_.clear();
  texts_.clear();
  missing_image_pages_.clear();
  DropRecordings();
  unrecorded_pages_.clear();
  painted_unrecorded_.clear();
}

void DocumentCore::DropRecordings() {
  for (const Recording& recording : recordings_) fz_drop_display_list(ctx_, recording.list);
  recordings_.clear();
}

bool DocumentCore::TakePaintedUnrecorded(int page) {
  auto it = std::find(painted_unrecorded_.begin(), painted_unrecorded_.end(), page);
  if (it == painted_unrecorded_.end()) return false;
  painted_unrecorded_.erase(it);
  return true;
}

void DocumentCore::NotePaintedUnrecorded(int page) {
  if (painted_unrecorded_.size() >= kMaxPaintedUnrecorded) {
    painted_unrecorded_.erase(painted_unrecorded_.begin());
  }
  painted_unrecorded_.push_back(page);
}

fz_display_list* DocumentCore::RecordedPage(int page, bool preview) {
  if (!loaded_ || page < 0 || page >= page_count_ || unrecorded_pages_.count(page) != 0) {
    return nullptr;
  }
  for (auto it = recordings_.begin(); it != recordings_.end(); ++it) {
    if (it->page != page) continue;
    const Recording found = *it;
    recordings_.erase(it);
    recordings_.push_back(found);
    return fz_keep_display_list(ctx_, found.list);
  }
  // A page painted once (a reader turning pages forward) is run afresh; its second paint in a
  // short while records it, as a third is then likely too.
  if (!TakePaintedUnrecorded(page) && !preview) {
    NotePaintedUnrecorded(page);
    return nullptr;
  }
  // MuPDF holds a repeated warning back until a flush: flushed first, an earlier paint's
  // repetition is not taken for a message of the recording.
  fz_flush_warnings(ctx_);
  const size_t messages = messages_.size();
  const long message_count = message_count_;
  const long warning_count = warning_count_;
  bool stopped = false;
  fz_display_list* list = RecordPage(ctx_, document(), page, &stopped);
  fz_flush_warnings(ctx_);
  if (stopped) {
    // Only part of the page was recorded: the next paint records it again, and its messages come
    // then.
    NotePaintedUnrecorded(page);
    messages_.resize(messages);
    message_count_ = message_count;
    warning_count_ = warning_count;
    return nullptr;
  }
  if (list == nullptr || message_count_ != message_count) {
    // The paint that runs the page gives these messages again, in their place among its marks.
    fz_drop_display_list(ctx_, list);
    messages_.resize(messages);
    message_count_ = message_count;
    warning_count_ = warning_count;
    unrecorded_pages_.insert(page);
    return nullptr;
  }
  if (recordings_.size() >= kMaxRecordedPages) {
    fz_drop_display_list(ctx_, recordings_.front().list);
    recordings_.erase(recordings_.begin());
  }
  recordings_.push_back(Recording{page, list});
  return fz_keep_display_list(ctx_, list);
}

void DocumentCore::NoteMissingImage(int page) {
  std::string details = std::string(embed::kMissingImageDetails) + " page " + std::to_string(page + 1);
  if (missing_image_pages_.insert(page).second) {
    AddError(false, embed::kErrorRenderingEvent, details);
  } else {
    repeated_reports_.push_back(KitErrorList::EntryText(false, embed::kErrorRenderingEvent, details));
  }
}

fz_rect DocumentCore::PageBounds(int page) {
  auto it = bounds_.find(page);
  if (it != bounds_.end()) return it->second;
  fz_rect box = fz_make_rect(0, 0, 612, 792);
  if (loaded_ && page >= 0 && page < page_count_) {
    fz_document* doc = document();
    fz_rect found = box;
    if (FzAttempt(ctx_, [&] {
          fz_page* loaded = fz_load_page(ctx_, doc, page);
          fz_try(ctx_) { found = fz_bound_page(ctx_, loaded); }
          fz_always(ctx_) { fz_drop_page(ctx_, loaded); }
          fz_catch(ctx_) { fz_rethrow(ctx_); }
        })) {
      box = found;
    }
  }
  double width = Sane(static_cast<double>(box.x1) - box.x0, 612);
  double height = Sane(static_cast<double>(box.y1) - box.y0, 792);
  if (!std::isfinite(box.x0) || !std::isfinite(box.y0)) box.x0 = box.y0 = 0;
  box.x1 = static_cast<float>(box.x0 + width);
  box.y1 = static_cast<float>(box.y0 + height);
  bounds_[page] = box;
  return box;
}

const PageText* DocumentCore::Text(int page) {
  if (!loaded_ || page < 0 || page >= page_count_) return nullptr;
  auto it = texts_.find(page);
  if (it != texts_.end()) return &it->second;
  PageText text;
  if (!ExtractPageText(ctx_, document(), page, &text)) return nullptr;
  if (texts_.size() >= kMaxCachedTexts) texts_.clear();
  return &(texts_[page] = std::move(text));
}

std::string DocumentCore::LabelOf(int page) const {
  if (!labels_.empty() && flowing_ == nullptr) {
    std::string label = FormatPageLabel(labels_, page);
    if (!label.empty()) return label;
  }
  return std::to_string(page + 1);
}

const char* DocumentCore::PageName(int page) {
  if (!loaded_ || page < 0 || page >= page_count_) return nullptr;
  // Texts handed out stay valid until the document goes, even when a new layout relabels pages.
  return names_.insert(LabelOf(page)).first->c_str();
}

int DocumentCore::FindPageName(const char* name) {
  if (!loaded_ || name == nullptr) return -1;
  for (int page = 0; page < page_count_; ++page) {
    if (LabelOf(page) == name) return page;
  }
  return -1;
}

void DocumentCore::TakeMessages() {
  for (const std::string& message : messages_) {
    errors_.AddWarning(embed::kErrorDocumentWarning, message);
  }
  messages_.clear();
}

void DocumentCore::AddError(bool fatal, const char* code, const std::string& details) {
  TakeMessages();
  if (fatal) {
    errors_.AddFatal(code, details);
  } else {
    errors_.AddWarning(code, details);
  }
}

void DocumentCore::ReportErrors() {
  TakeMessages();
  std::vector<std::string> texts = errors_.TakeUnreported();
  texts.insert(texts.end(), repeated_reports_.begin(), repeated_reports_.end());
  repeated_reports_.clear();
  if (host_ == nullptr || texts.empty()) return;
  for (const std::string& text : texts) host_->reportDocumentError(text.c_str());
  host_->reportErrorListChange();
}

}  // namespace dockit
