// The scripts of a page of a pane, between the document's bytes and the page's parser: the bytes
// go to the page up to the end of each script element; the element's script (inline, or fetched
// from its src) then runs, and the page gets nothing more until it has ended. What the script
// writes with document.write goes into the input right after the element, ahead of the bytes
// that follow, and is read the same way (a script it writes runs too). Dialogs become the
// library's requests; navigation and new windows become the window's commands at the next pass.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/netfront/app/fetch_questions.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/script/script_page.h"

namespace nfkit::app {

class LoadedPage;

// A script element found in the input.
struct ScriptElement {
  size_t end = 0;          // just past its end tag
  std::string source;      // its inline text
  std::string src;         // its src attribute as written; empty when none
  bool runnable = true;    // a JavaScript type (or none)
};

// Looks for the first script element of `input` outside comments and raw-text elements. Returns
// how many bytes before it (or all of `input` when there is none) the page may have now: what
// ends before a tag still cut off is held back unless `final`. `found` is set when a whole script
// element follows those bytes.
size_t ScanForScript(std::string_view input, bool final, ScriptElement* element, bool* found);

class PageScripts : public script::ScriptHost {
 public:
  explicit PageScripts(LoadedPage* owner);
  ~PageScripts() override;

  // The document's bytes as they come, and their end.
  void Append(const char* data, size_t length);
  void Finish();
  // Feeds the page and runs what is due: true when there is more to do at once.
  bool Work();
  // The parser waits for a script, or bytes wait for the page.
  bool Busy() const;
  // Runs a javascript: address in the page; false when it cannot be queued.
  bool RunAddress(const std::string& address);
  // Runs an event handler's text (an onclick or onsubmit attribute) for `element`, after the
  // page's scripts before it; `then` gets whether the handler cancelled the default action, at
  // the pass after it ended (also when it failed: not cancelled). False when it cannot be queued
  // (`then` is not called: the caller acts at once).
  bool RunHandler(TElement element, const std::string& body, const std::string& name,
                  std::function<void(bool cancelled)> then);
  // The title a script gave the document, when it gave one.
  bool HasTitle() const { return titleSet_; }
  const std::string& TitleText() const { return title_; }

  // script::ScriptHost
  void RaiseDialog(const script::DialogRequest& request) override;
  void JobDone(script::JobId job, const script::JobResult& result) override;
  std::string Title() override;
  void SetTitle(const std::string& title) override;
  void WriteDocument(const std::string& text) override;
  script::ElementId FindElement(const std::string& id) override;
  bool ElementProperty(script::ElementId element, const std::string& name,
                       std::string* value) override;
  bool SetElementProperty(script::ElementId element, const std::string& name,
                          const std::string& value) override;
  std::string Location() override;
  void Navigate(const std::string& url) override;
  void OpenWindow(const std::string& url, const std::string& name) override;

  // The fetch of an external script.
  class ScriptFetch : public AskingFetchClient {
   public:
    ScriptFetch(PageScripts* owner, std::string url);
    void OnResponse(const net::FetchResponse& response) override;
    void OnBody(const char* data, size_t length) override;
    void OnComplete() override;
    void OnFailed(int32_t contentError) override;

    PageScripts* owner;
    std::string url;
    std::string body;
    net::FetchId id = 0;
    bool finished = false;
    bool ok = true;
  };

 private:
  script::ScriptPage* Scripts();
  void StartScript(const ScriptElement& element);
  void Feed(size_t length);
  TBrowserLib* Lib() const;
  std::string Resolve(const std::string& address) const;

  LoadedPage* owner_;
  KitPtr<script::ScriptPage> scripts_;
  // On the kit heap: a document too large for it ends as the page's own would (no memory).
  using KitString = std::basic_string<char, std::char_traits<char>, KitAllocator<char>>;
  KitString input_;        // document bytes the page has not had
  KitString written_;      // what the running element's script wrote
  bool finished_ = false;  // no more bytes come
  bool ended_ = false;     // the page was told the document ended
  script::JobId blocking_ = 0;
  KitPtr<ScriptFetch> fetch_;
  std::vector<std::pair<script::JobId, std::function<void(bool)>>> handlers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once the page goes
  bool titleSet_ = false;
  std::string title_;
};

// Whether the window's settings let its pages run scripts.
bool ScriptsEnabled(const BrowserSettings& settings);

}  // namespace nfkit::app
