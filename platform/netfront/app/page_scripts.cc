/*
 * Splits an HTML document that arrives in pieces so that each script element runs before the
 * markup after it reaches the page, and hosts the page's script engine. Append buffers input and
 * hands the page everything before the next script element. Work, called on each pass, finishes
 * external script fetches, pumps the engine, feeds on until a script holds the parser, and ends
 * the document once input is complete and nothing holds it. A nonzero blocking_ or a live fetch_
 * holds the parser, and text a blocking script writes is collected in written_ and put ahead of
 * the remaining input when its job ends. The shared alive_ flag lets deferred callbacks and dialog
 * answers see that the page has gone.
 */
#include "platform/netfront/app/page_scripts.h"

#include <algorithm>
#include <cctype>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/port/slim_clock_peers.h"

namespace nfkit::app {
namespace {

// The largest external script the kit takes.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Only the text side is lowered, so `prefix` must already be lower case; a prefix running past the
// end of the text never matches.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
  }
  return true;
}

// Where the first of `needle` (lower case) starts in `text` from `from`, regardless of case.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // Each start position is tried in turn; the loop condition keeps `at` from passing the last
  // position where the needle still fits.
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (StartsWithNoCase(text, at, needle)) return at;
  }
  return std::string_view::npos;
}

// Requiring a name end after "script" keeps "<scripts" or "<scriptx" from being taken for a script
// element.
bool IsNameEnd(char c) {
  return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The end of the start tag that begins at `at` (just past its ">"), npos when it is cut off.
size_t TagEnd(std::string_view text, size_t at) {
  // Quotes are tracked so that a ">" inside a value, as in <script src="a>b">, does not end the
  // tag; the scan starts past the "<".
  char quote = 0;
  for (size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The value of attribute `name` in the start tag text, or nullopt.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  // Index 1 skips the "<". Each attribute is read as a name up to "=", ">" or a blank, then an
  // optional quoted or bare value; a name without a value yields an empty string, and an empty
  // name (reaching ">") ends the scan. The first attribute whose name matches wins.
  size_t i = 1;
  while (i < tag.size() && !IsNameEnd(tag[i])) ++i;  // the tag's name
  while (i < tag.size()) {
    while (i < tag.size() && (std::isspace(static_cast<unsigned char>(tag[i])) || tag[i] == '/'))
      ++i;
    size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && tag[i] != '>' &&
           !std::isspace(static_cast<unsigned char>(tag[i])))
      ++i;
    std::string_view attribute = tag.substr(nameStart, i - nameStart);
    if (attribute.empty()) break;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    std::string value;
    if (i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        // An unclosed quote takes the rest of the tag as the value.
        if (end == std::string_view::npos) end = tag.size();
        value.assign(tag.substr(i, end - i));
        i = end + 1;
      } else {
        size_t start = i;
        while (i < tag.size() && tag[i] != '>' && !std::isspace(static_cast<unsigned char>(tag[i])))
          ++i;
        value.assign(tag.substr(start, i - start));
      }
    }
    // With equal lengths the prefix test is a whole-name, case-blind match, so "srcset" is not
    // taken for "src".
    if (attribute.size() == name.size() && StartsWithNoCase(attribute, 0, name)) return value;
  }
  return std::nullopt;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether a script element of this start tag is JavaScript.
bool RunnableTag(std::string_view tag) {
  // The type is lowered, cut at ";" and trimmed, so " Text/JavaScript; charset=utf-8" becomes
  // "text/javascript". An empty or all-blank type counts as JavaScript.
  if (std::optional<std::string> type = Attribute(tag, "type")) {
    std::string t = Lower(*type);
    t.erase(0, t.find_first_not_of(" \t"));
    t = t.substr(0, t.find(';'));
    t.erase(t.find_last_not_of(" \t") + 1);
    return t.empty() || t == "text/javascript" || t == "application/javascript" ||
           t == "application/x-javascript" || t == "text/ecmascript" ||
           t == "application/ecmascript" || t == "text/jscript";
  }
  // The language attribute counts only when there is no type; any value starting with
  // "javascript", such as "JavaScript1.2", runs.
  if (std::optional<std::string> language = Attribute(tag, "language")) {
    std::string l = Lower(*language);
    return l.empty() || l.rfind("javascript", 0) == 0 || l == "jscript";
  }
  return true;
}

// Elements whose content is text, not markup: a "<script" inside them is no script.
constexpr std::string_view kRawText[] = {"style", "textarea", "title", "xmp"};

}  // namespace

// Returns how many leading bytes may go to the page now. With a script found, that is where its
// start tag begins, and element->end, counted from the start of input, lies past its closing tag.
// Otherwise it is the "<" where the scan stopped for want of more input, or the whole input. When
// `final` is set nothing is held back: an unclosed construct passes through as text.
size_t ScanForScript(std::string_view input, bool final, ScriptElement* element, bool* found) {
  *found = false;
  size_t at = 0;
  for (;;) {
    size_t open = input.find('<', at);
    if (open == std::string_view::npos) return input.size();
    // Too little after the "<" to tell what it starts: held back until more comes.
    if (!final && input.size() - open < 10) return open;
    if (input.compare(open, 4, "<!--") == 0) {
      size_t close = input.find("-->", open + 4);
      if (close == std::string_view::npos) return final ? input.size() : open;
      at = close + 3;
      continue;
    }
    std::string_view raw;
    // A match needs a name end right after the name, so at most one of these can match.
    for (std::string_view name : kRawText) {
      if (StartsWithNoCase(input, open + 1, name) && open + 1 + name.size() < input.size() &&
          IsNameEnd(input[open + 1 + name.size()])) {
        raw = name;
      }
    }
    // open + 7 is the byte just after "<script".
    bool script = StartsWithNoCase(input, open + 1, "script") && open + 7 < input.size() &&
                  IsNameEnd(input[open + 7]);
    if (raw.empty() && !script) {
      at = open + 1;
      continue;
    }
    size_t tagEnd = TagEnd(input, open);
    if (tagEnd == std::string_view::npos) return final ? input.size() : open;
    std::string closeTag = "</" + std::string(script ? "script" : raw);
    size_t close = FindNoCase(input, closeTag, tagEnd);
    if (close == std::string_view::npos) return final ? input.size() : open;
    size_t closeEnd = input.find('>', close);
    if (closeEnd == std::string_view::npos) return final ? input.size() : open;
    // A raw text element is skipped whole, up to the ">" of its closing tag, so any "<script"
    // inside it is passed over.
    if (!script) {
      at = closeEnd + 1;
      continue;
    }
    std::string_view tag = input.substr(open, tagEnd - open);
    // The script's source is the text between the start tag and its closing tag.
    element->end = closeEnd + 1;
    element->source.assign(input.substr(tagEnd, close - tagEnd));
    element->src = Attribute(tag, "src").value_or("");
    element->runnable = RunnableTag(tag);
    *found = true;
    return open;
  }
}

// Scripts are on only when an engine is set and none of the bits of kScriptsOff are set in
// scriptDisables.
bool ScriptsEnabled(const BrowserSettings& settings) {
  constexpr int32_t kScriptsOff = 0x1800;
  return settings.scriptEngine != 0 && (settings.scriptDisables & kScriptsOff) == 0;
}

// ---------------------------------------------------------------- external scripts

PageScripts::ScriptFetch::ScriptFetch(PageScripts* owner, std::string url)
    : AskingFetchClient(owner->Lib(), owner->owner_->pane->window->id),
      owner(owner),
      url(std::move(url)) {}

void PageScripts::ScriptFetch::OnResponse(const net::FetchResponse& response) {
  // A status outside 200–299 marks the script unusable; OnBody then drops whatever body still
  // comes.
  if (response.status < 200 || response.status > 299) ok = false;
}

void PageScripts::ScriptFetch::OnBody(const char* data, size_t length) {
  if (!ok) return;
  // A body that would pass kMaxScriptBytes (1 MiB) fails the whole script rather than being cut
  // short.
  if (body.size() + length > kMaxScriptBytes) {
    ok = false;
    return;
  }
  try {
    body.append(data, length);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
}

void PageScripts::ScriptFetch::OnComplete() {
  // Marking work pending makes the loop run Work, which picks up the finished fetch.
  finished = true;
  MarkWorkPending(owner->Lib());
}

void PageScripts::ScriptFetch::OnFailed(int32_t) {
  finished = true;
  ok = false;
  MarkWorkPending(owner->Lib());
}

// ---------------------------------------------------------------- the page's scripts

PageScripts::PageScripts(LoadedPage* owner) : owner_(owner) {}

// Clearing alive_ turns every callback that captured it into a no-op; an unfinished fetch is
// cancelled because it calls back through its owner pointer.
PageScripts::~PageScripts() {
  *alive_ = false;
  if (fetch_ && !fetch_->finished) CancelFetch(Lib(), fetch_->id);
}

TBrowserLib* PageScripts::Lib() const { return owner_->pane->lib; }

script::ScriptPage* PageScripts::Scripts() {
  // The engine is made on first need and shares the library's script pass and dialog gate; when
  // allocation fails the result is null, callers treat that as no scripts, and the next call tries
  // again.
  if (!scripts_) {
    script::ScriptSettings settings;
    settings.clock = slimGetTickCountPeer;
    settings.pass = &LibImpl(Lib())->scriptPass;
    ApplyTestScriptBudget(&settings);
    try {
      scripts_.reset(New<script::ScriptPage>(this, &LibImpl(Lib())->dialogs, settings));
    } catch (const std::bad_alloc&) {
      scripts_.reset();
    }
  }
  return scripts_.get();
}

void PageScripts::Append(const char* data, size_t length) {
  try {
    input_.append(data, length);
  } catch (const std::bad_alloc&) {
    // The chunk is lost, but the page is flagged as short of memory.
    owner_->noMemory = true;
  }
  owner_->wantsUpdate = true;
  // What comes before the next script element goes to the page at once, as if there were no
  // scripts; the element waits for the next pass.
  if (blocking_ == 0 && !fetch_) {
    ScriptElement element;
    bool found = false;
    // With a script found, ScanForScript returns where its start tag begins, so only the markup
    // before it goes out; the element stays in input_ for Work.
    Feed(ScanForScript(input_, false, &element, &found));
  }
}

void PageScripts::Finish() {
  // Only marks the end; Work then scans with final set so nothing is held back any longer.
  finished_ = true;
  owner_->wantsUpdate = true;
}

void PageScripts::Feed(size_t length) {
  if (length == 0) return;
  owner_->page->AppendDocument(input_.data(), length);
  input_.erase(0, length);
}

void PageScripts::StartScript(const ScriptElement& element) {
  // A script that is not JavaScript has already been fed to the page as markup and is simply
  // skipped.
  if (!element.runnable) return;
  script::ScriptPage* scripts = Scripts();
  if (scripts == nullptr) return;
  if (element.src.empty()) {
    // The returned job holds the parser until JobDone reports it; zero leaves the parser free.
    blocking_ = scripts->RunScript(element.source, owner_->url);
    return;
  }
  std::string url = Resolve(element.src);
  // An address without a scheme, or with one the library does not serve, is skipped and the parser
  // goes on.
  net::Loader* loader = url::Scheme(url).empty() || !SchemeAvailable(Lib(), url::Scheme(url))
                            ? nullptr
                            : LoaderOf(Lib());
  if (loader == nullptr) return;
  try {
    fetch_.reset(New<ScriptFetch>(this, url));
  } catch (const std::bad_alloc&) {
    fetch_.reset();
  }
  if (!fetch_) return;
  fetch_->id = loader->Start(RequestFor(url, owner_->cache, owner_->url), fetch_.get());
  // An id of 0 means the loader did not start the fetch, so nothing waits for it.
  if (fetch_->id == 0) fetch_.reset();
}

bool PageScripts::Work() {
  bool more = false;
  if (fetch_ && fetch_->finished) {
    // Moving fetch_ out frees the parser whether or not the body is usable; a failed fetch is
    // skipped without running anything.
    KitPtr<ScriptFetch> done = std::move(fetch_);
    script::ScriptPage* scripts = done->ok ? Scripts() : nullptr;
    if (scripts != nullptr) blocking_ = scripts->RunScript(done->body, done->url);
  }
  if (scripts_ && scripts_->HasWork()) {
    scripts_->Pump();
    more = scripts_->HasWork();
  }
  // The parser goes on as far as no script holds it.
  while (blocking_ == 0 && !fetch_ && !input_.empty()) {
    ScriptElement element;
    bool found = false;
    size_t ready = ScanForScript(input_, finished_, &element, &found);
    // Without a script, whatever is ready goes to the page and the rest waits for more input or
    // Finish.
    if (!found) {
      Feed(ready);
      break;
    }
    Feed(element.end);
    StartScript(element);
    if (blocking_ != 0 || fetch_) more = true;
  }
  // A second pump lets a script started in this pass run at once rather than a pass later.
  if (blocking_ != 0 && scripts_ && scripts_->HasWork()) {
    scripts_->Pump();
    // A script that ended at once lets the parser read on at the next pass.
    more |= scripts_->HasWork() || (blocking_ == 0 && !input_.empty());
  }
  // ended_ makes the document finish at most once.
  if (finished_ && !ended_ && input_.empty() && blocking_ == 0 && !fetch_) {
    ended_ = true;
    // The page's own update, which follows in the same pass, takes it from here.
    owner_->page->FinishDocument();
    owner_->documentDone = true;
    owner_->wantsUpdate = true;
  }
  return more;
}

bool PageScripts::Busy() const {
  // Input finished but the document not yet ended also counts as busy.
  return blocking_ != 0 || fetch_ || (finished_ && !ended_) || (scripts_ && scripts_->Busy());
}

bool PageScripts::RunAddress(const std::string& address) {
  script::ScriptPage* scripts = Scripts();
  // A job id of 0 means the engine started nothing.
  if (scripts == nullptr || scripts->RunAddress(address) == 0) return false;
  owner_->wantsUpdate = true;
  MarkWorkPending(Lib());
  return true;
}

bool PageScripts::RunHandler(TElement element, const std::string& body, const std::string& name,
                             std::function<void(bool)> then) {
  script::ScriptPage* scripts = Scripts();
  if (scripts == nullptr) return false;
  script::JobId job = scripts->RunHandler(element, body, name);
  if (job == 0) return false;
  try {
    // The job id links JobDone's result to `then`, which receives whether the default action was
    // cancelled.
    handlers_.emplace_back(job, std::move(then));
  } catch (const std::bad_alloc&) {
    // It runs, but nobody waits for its outcome: the default action is not taken.
  }
  owner_->wantsUpdate = true;
  MarkWorkPending(Lib());
  return true;
}

void PageScripts::RaiseDialog(const script::DialogRequest& dialog) {
  // Any kind other than Alert or Confirm is asked as a prompt.
  int32_t slot = dialog.kind == script::DialogKind::Alert     ? TBROWSERLIB_SLOT_REQUEST_JS_ALERT
                 : dialog.kind == script::DialogKind::Confirm ? TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM
                                                              : TBROWSERLIB_SLOT_REQUEST_JS_PROMPT;
  TBrowserLib* lib = Lib();
  script::DialogKind kind = dialog.kind;
  // The answer is this page's: once the page is gone it answers nothing, not the dialog of the
  // page that followed.
  std::shared_ptr<bool> alive = alive_;
  KitPtr<PendingRequest> request = MakeRequest(
      slot, owner_->pane->window->id, [lib, kind, alive](const RequestAnswer& answer) {
        if (!*alive) return;
        script::DialogGate& gate = LibImpl(lib)->dialogs;
        switch (kind) {
          case script::DialogKind::Alert:
            gate.ReplyAlert();
            break;
          case script::DialogKind::Confirm:
            // Only an answer value of exactly 1 confirms; any other value declines.
            gate.ReplyConfirm(answer.value == 1 ? 1 : 0);
            break;
          case script::DialogKind::Prompt:
            gate.ReplyPrompt(answer.hasText ? 1 : 0, answer.text.c_str());
            break;
        }
      });
  if (request) {
    try {
      request->text = dialog.message;
      request->text2 = dialog.defaultText;
    } catch (const std::bad_alloc&) {
      request.reset();
    }
  }
  if (!request) {
    // No room to ask: the script gets the default answer (what a refused dialog gives).
    script::DialogGate& gate = LibImpl(lib)->dialogs;
    if (kind == script::DialogKind::Alert) gate.ReplyAlert();
    if (kind == script::DialogKind::Confirm) gate.ReplyConfirm(0);
    if (kind == script::DialogKind::Prompt) gate.ReplyPrompt(0, nullptr);
    return;
  }
  request->FillRecord();
  RaiseRequest(lib, std::move(request));
}

// A finished job is handled in one of three ways: an element's handler, a page-replacing address,
// or the job holding the parser; the handler case returns early.
void PageScripts::JobDone(script::JobId job, const script::JobResult& result) {
  owner_->wantsUpdate = true;
  MarkWorkPending(Lib());
  auto handler = std::find_if(handlers_.begin(), handlers_.end(),
                              [job](const auto& entry) { return entry.first == job; });
  if (handler != handlers_.end()) {
    // What the element does next runs outside the scripts' pump.
    std::function<void(bool)> then = std::move(handler->second);
    handlers_.erase(handler);
    bool cancelled = result.cancelDefault;
    // A page gone meanwhile takes its element's action with it.
    std::shared_ptr<bool> alive = alive_;
    if (then) Defer(Lib(), [then, cancelled, alive] {
      if (*alive) then(cancelled);
    });
    return;
  }
  if (result.replacesPage) {
    // A javascript: address whose value is text: that text becomes the window's page.
    TBrowserLib* lib = Lib();
    TBrowserWindow window = owner_->pane->window->id;
    std::string url = owner_->url;
    std::string html = result.pageHtml;
    Defer(lib, [lib, window, url, html] {
      if (Window* w = FindWindow(lib, window)) w->pane->ShowDocument(url, html);
    });
  }
  // Only the job holding the parser releases it; any other job stops here.
  if (job != blocking_) return;
  blocking_ = 0;
  // What it wrote is read next, ahead of the rest of the document.
  try {
    // With input "<p>b" and written "<i>a</i>", input becomes "<i>a</i><p>b".
    input_.insert(0, written_);
  } catch (const std::bad_alloc&) {
    owner_->noMemory = true;
  }
  written_.clear();
}

// A title set by a script wins over the page's own.
std::string PageScripts::Title() { return titleSet_ ? title_ : owner_->page->Title(); }

void PageScripts::SetTitle(const std::string& title) {
  title_ = title;
  titleSet_ = true;
  owner_->titleChanged = true;
}

void PageScripts::WriteDocument(const std::string& text) {
  // Only while the document is read: afterwards there is no parser to take it.
  if (blocking_ == 0 || ended_) return;
  try {
    written_.append(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    owner_->noMemory = true;
  }
}

script::ElementId PageScripts::FindElement(const std::string&) { return 0; }

bool PageScripts::ElementProperty(script::ElementId, const std::string&, std::string*) {
  return false;
}

bool PageScripts::SetElementProperty(script::ElementId, const std::string&, const std::string&) {
  return false;
}

std::string PageScripts::Location() { return owner_->url; }

std::string PageScripts::Resolve(const std::string& address) const {
  // When resolving against the base URL fails, the address is used unchanged.
  return url::Resolve(owner_->page->BaseUrl(), address).value_or(address);
}

void PageScripts::Navigate(const std::string& address) {
  TBrowserLib* lib = Lib();
  TBrowserWindow window = owner_->pane->window->id;
  std::string target = Resolve(address);
  // The window is looked up again when the deferred call runs, so a window closed meanwhile is
  // skipped.
  Defer(lib, [lib, window, target] {
    if (Window* w = FindWindow(lib, window))
      RequestNavigation(lib, w, target, TBROWSER_SETLOCATION_PLAIN);
  });
}

void PageScripts::OpenWindow(const std::string& address, const std::string& name) {
  // An empty address stays empty rather than being resolved to the base URL.
  RequestWindowOpen(Lib(), owner_->pane->window->id, address.empty() ? "" : Resolve(address),
                    name);
}

}  // namespace nfkit::app
