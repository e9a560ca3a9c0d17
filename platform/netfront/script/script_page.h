// The scripts of one page: a mujs state of its own (on the kit heap), the page's script jobs run
// one after another on a coroutine of the kit's thread, the script dialogs, and the small DOM
// that page scripts see (document.title, document.write, getElementById, location, window.open).
//
//   nfkit::script::DialogGate gate;                     // one for the kit: one dialog at a time
//   nfkit::script::ScriptPage scripts(&host, &gate, settings);
//   JobId job = scripts.RunScript(text, url);           // queued; nothing runs yet
//   scripts.Pump();                                     // runs what it can now; JobDone(job, ...)
//   ...                                                 // a script waits for a dialog:
//   gate.ReplyConfirm(1);                               // from the reply of the application
//   while (scripts.HasWork()) scripts.Pump();           // the script goes on with the answer
//
// Jobs run in the order they were queued, each to its end before the next starts: while a script
// waits for a dialog answer (or has used up its time slice), the page's other scripts, handlers
// and javascript: addresses wait behind it, and so should the page (its parser), until JobDone.
// mujs allows at most one suspended script per state; this order guarantees it.
//
// Runaway scripts: every loop and function call passes a checkpoint (see checkpoints.h) that
// counts steps and, now and then, reads the clock; so does the work inside the built-ins (a
// regular-expression match, a sort), in units of a few thousand matcher instructions. Scripts
// run for at most one slice in a pass of the kit's loop, whichever pages they belong to (see
// PassSlice): a script whose slice is spent yields to the loop and goes on at a later Pump; one
// that passes its step or time budget is stopped (an error that every later checkpoint throws
// again, so catching it does not help) and its job ends as Stopped. mujs stops runaway recursion
// itself, before it reaches the end of the script's stack.
//
// The host is called only from inside Pump, always on the caller's own stack, never on the
// script's. It must not destroy the ScriptPage, nor the DialogGate, from inside any of its calls;
// navigation, new windows and page replacement are requests it carries out after Pump returns.
// Destroying a page while one of its scripts waits is safe: the script is abandoned.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>

namespace nfkit::script {

using JobId = int32_t;      // > 0, in the order of queuing
using ElementId = int32_t;  // the page's element ids (TElement); 0 stands for none

enum class DialogKind { Alert, Confirm, Prompt };

struct DialogRequest {
  DialogKind kind = DialogKind::Alert;
  std::string message;
  std::string defaultText;  // a prompt's default answer
};

enum class JobOutcome {
  Completed,
  Failed,   // a syntax error, an exception the script did not catch, no memory
  Stopped,  // past its step or time budget
};

struct JobResult {
  JobOutcome outcome = JobOutcome::Completed;
  std::string error;          // Failed or Stopped: what went wrong, as mujs words it
  bool cancelDefault = false; // a handler returned false: the click or submit does nothing
  // A javascript: address whose value is a string: that text, as HTML, replaces the page.
  bool replacesPage = false;
  std::string pageHtml;
};

// What the page (and through it the application) does for its scripts.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // A script waits for this dialog's answer: the kit raises its request (alert, confirm or
  // prompt) and the answer comes back through the DialogGate, now or later.
  virtual void RaiseDialog(const DialogRequest& request) = 0;
  // A job ended (also a job that could not run: no memory).
  virtual void JobDone(JobId job, const JobResult& result) = 0;

  virtual std::string Title() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // document.write and writeln: while the document is loading, the text goes into the parser's
  // input right after the running script's element. Afterwards the host drops it.
  virtual void WriteDocument(const std::string& text) = 0;
  // The element with this id attribute, or 0.
  virtual ElementId FindElement(const std::string& id) = 0;
  // An element's property (href, id, value, tagName, ... as the page keeps them). False when the
  // page has no such property for it: the script then sees the object's own properties.
  virtual bool ElementProperty(ElementId element, const std::string& name, std::string* value) = 0;
  // False when the page keeps no such property: the script then keeps the value itself.
  virtual bool SetElementProperty(ElementId element, const std::string& name,
                                  const std::string& value) = 0;
  // The document's address (location.href).
  virtual std::string Location() = 0;
  // location.href = url, location = url: a navigation request (the address as written; the host
  // resolves it against the document).
  virtual void Navigate(const std::string& url) = 0;
  // window.open(url, name): an open-window request. Scripts get null back: the kit gives them
  // no handle on other windows.
  virtual void OpenWindow(const std::string& url, const std::string& name) = 0;
};

class ScriptState;  // the working of one page's scripts (script_state.h)

// The one script dialog that may wait at a time, for the whole kit. A page whose script asks
// for a dialog while another one waits (in another page) is refused: alert returns at once,
// confirm returns false and prompt null. The replies are the kit's reply functions' work.
// It must outlive every page that uses it.
class DialogGate {
 public:
  DialogGate() = default;
  DialogGate(const DialogGate&) = delete;
  DialogGate& operator=(const DialogGate&) = delete;

  // Each answers the waiting dialog of its kind: 0, or -1 (nothing done) when no dialog of that
  // kind waits. The script goes on at its page's next Pump.
  int32_t ReplyAlert();
  // `result` 1 OK (confirm returns true), 0 cancel.
  int32_t ReplyConfirm(int32_t result);
  // `result` non-zero: prompt returns `text` (UTF-8; null counts as empty); 0: prompt returns
  // null (cancelled).
  int32_t ReplyPrompt(int32_t result, const char* text);

  bool Waiting() const { return waiting_ != nullptr; }

 private:
  friend class ScriptState;
  int32_t Answer(DialogKind kind, bool ok, const char* text);

  ScriptState* waiting_ = nullptr;
};

// The script time of one pass of the kit's loop, shared by every page that holds it (the pages
// of a library), so that no pass runs scripts for longer than one slice: a frameset whose frames
// each run a long script gets one slice in a pass, not one for each frame. The loop starts each
// pass; a page whose turn comes after the slice is spent runs nothing until a later pass.
// It must outlive every page that uses it.
//
//   nfkit::script::PassSlice pass;        // one for the library, like its DialogGate
//   settings.pass = &pass;                // for each of its pages
//   pass.Start();                         // at the start of each pass of the loop
class PassSlice {
 public:
  void Start() { usedMs_ = 0; }
  int64_t UsedMs() const { return usedMs_; }
  void Use(int64_t ms) { usedMs_ += ms; }

 private:
  int64_t usedMs_ = 0;
};

struct ScriptSettings {
  // How long scripts may run in one pass before they let the loop go on (ms; 0: no slices).
  int32_t sliceMs = 200;
  // The pass whose slice the page shares; null: each Pump is a pass of its own.
  PassSlice* pass = nullptr;
  // How long a job may run in all, waits for dialogs not counted (ms; 0: no limit).
  int32_t runBudgetMs = 10000;
  // How many checkpoints (loop rounds and function calls) a job may pass (0: no limit).
  int64_t stepBudget = 0;
  // The kit's millisecond tick (the port's clock peer); tests put their own.
  int32_t (*clock)() = nullptr;
};

class ScriptPage {
 public:
  ScriptPage(ScriptHost* host, DialogGate* gate, const ScriptSettings& settings = {});
  ~ScriptPage();
  ScriptPage(const ScriptPage&) = delete;
  ScriptPage& operator=(const ScriptPage&) = delete;

  // Queue a job; it runs at a later Pump. Never calls the host. 0 when the job could not even be
  // queued (no memory); a job queued without memory to run ends Failed at the next Pump.
  // A page script; `name` (its address, or the page's for an inline one) shows in errors.
  JobId RunScript(std::string_view source, std::string_view name);
  // An event handler's text (onclick, onsubmit): the body of function(event), with `this` the
  // element. Its result's cancelDefault is true when it returned false.
  JobId RunHandler(ElementId element, std::string_view body, std::string_view name);
  // A javascript: address (the whole address; the scheme is matched without regard to case,
  // after leading blanks, and the rest is %-decoded). 0 for an address of another scheme.
  JobId RunAddress(std::string_view address);

  // Runs jobs until the queue is empty, a script waits for a dialog answer or the pass's slice
  // is used up (then it runs nothing). Calls the host. A Pump from inside a host call does
  // nothing.
  void Pump();
  // Pump has something to do now: a job queued and none waiting, a dialog answered, a slice
  // to go on with.
  bool HasWork() const;
  // A job is under way (waiting or yielded) or queued: the page should not go on.
  bool Busy() const;
  // A script of this page waits for a dialog answer.
  bool WaitingForDialog() const;

  // How deep the script stack has been used (bytes), for tests.
  size_t StackHighWater() const;

 private:
  std::unique_ptr<ScriptState> state_;
};

// True when `address` uses the javascript: scheme, written in any case, after leading blanks.
bool IsJavaScriptAddress(std::string_view address);

}  // namespace nfkit::script
