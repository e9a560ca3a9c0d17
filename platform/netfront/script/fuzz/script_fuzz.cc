// Page scripts through the interpreter, with their dialogs answered at random: at once, at a
// later pass, with the wrong kind first, or never (the page then goes away while the script
// waits). Every job must end, within its step budget, and the page must give back all it held.
//
// Input: one byte that seeds the answers, then the scripts, separated by 0xFF bytes. They run as
// a page script, a handler of element 1 and a javascript: address, in turn.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/script/script_page.h"

namespace {

using namespace nfkit::script;

int32_t StillClock() { return 0; }

class FuzzHost : public ScriptHost {
 public:
  explicit FuzzHost(uint32_t seed) : random_(seed * 2654435761u + 1) {}

  uint32_t Next() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
  }

  // Answers the waiting dialog now (with its kind, or first with another one).
  void Answer(DialogGate& gate) {
    const uint32_t choice = Next();
    if (choice & 8) gate.ReplyConfirm(1);  // wrong kind unless a confirm waits: refused
    switch (waiting_) {
      case DialogKind::Alert:
        gate.ReplyAlert();
        break;
      case DialogKind::Confirm:
        gate.ReplyConfirm(static_cast<int32_t>(choice & 1));
        break;
      case DialogKind::Prompt:
        gate.ReplyPrompt(static_cast<int32_t>(choice & 1), (choice & 2) ? "answer" : nullptr);
        break;
    }
  }

  void RaiseDialog(const DialogRequest& request) override {
    ++dialogs;
    waiting_ = request.kind;
    if ((Next() & 3) == 0 && gate != nullptr) Answer(*gate);
  }
  void JobDone(JobId, const JobResult& result) override {
    if (result.outcome == JobOutcome::Completed && !result.error.empty()) __builtin_trap();
    ++done;
  }
  std::string Title() override { return title_; }
  void SetTitle(const std::string& title) override { title_ = title.substr(0, 256); }
  void WriteDocument(const std::string& text) override { written_ += text.size(); }
  ElementId FindElement(const std::string& id) override { return id == "a" ? 1 : 0; }
  bool ElementProperty(ElementId element, const std::string& name, std::string* value) override {
    if (element != 1 || name != "href") return false;
    *value = "http://example.org/";
    return true;
  }
  bool SetElementProperty(ElementId, const std::string& name, const std::string&) override {
    return name == "value";
  }
  std::string Location() override { return "http://example.org/page.html"; }
  void Navigate(const std::string&) override {}
  void OpenWindow(const std::string&, const std::string&) override {}

  DialogGate* gate = nullptr;
  int dialogs = 0;
  int done = 0;

 private:
  uint32_t random_;
  DialogKind waiting_ = DialogKind::Alert;
  std::string title_;
  size_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  nfkit::Heap& heap = nfkit::Heap::Kit();
  const int64_t before = heap.InUse();
  heap.SetLimit(before + (8 << 20));  // a huge allocation meets the limit, not the machine's
  {
    FuzzHost host(data[0]);
    DialogGate gate;
    host.gate = &gate;
    ScriptSettings settings;
    settings.stepBudget = 5000;
    settings.sliceMs = 0;
    settings.runBudgetMs = 0;
    settings.clock = &StillClock;
    ScriptPage page(&host, &gate, settings);

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    int queued = 0;
    for (int kind = 0; !rest.empty() || kind == 0; ++kind) {
      const size_t cut = rest.find('\xff');
      const std::string_view code = rest.substr(0, cut);
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
      JobId job = 0;
      if (kind % 3 == 0) job = page.RunScript(code, "fuzz.js");
      else if (kind % 3 == 1) job = page.RunHandler(1, code, "onclick");
      else job = page.RunAddress("javascript:" + std::string(code));
      if (job > 0) ++queued;
    }

    for (int pass = 0; pass < 64 && page.Busy(); ++pass) {
      page.Pump();
      if (page.WaitingForDialog() && (host.Next() & 7) != 0) host.Answer(gate);
    }
    // What is still under way now waits for an answer that never comes: the page goes away.
    if (!page.Busy() && host.done != queued) __builtin_trap();
  }
  if (heap.InUse() != before) __builtin_trap();  // everything given back
  heap.SetLimit(0);
  return 0;
}
