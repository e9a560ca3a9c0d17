// The working of one page's scripts behind ScriptPage: the mujs state, the job queue, the
// coroutine the jobs run on, the waiting dialog and the step and time budget.
//
// Two stacks meet here. The kit's side (Pump and what it calls) runs on the caller's stack; the
// jobs, and the natives mujs calls for them, run on the coroutine. Code on the coroutine keeps no
// object with a destructor in a frame across a call that can throw into mujs (mujs unwinds with
// longjmp) or suspend (a page that goes away abandons the stack): what it needs beyond the call
// lives in this object. It reaches the host only through OnKitStack.
#pragma once

#include <mujs.h>
#include <stdint.h>

#include <deque>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/script/coroutine.h"
#include "platform/netfront/script/script_heap.h"
#include "platform/netfront/script/script_page.h"

namespace nfkit::script {

inline constexpr char kStoppedMessage[] = "script stopped: it ran too long";
inline constexpr char kNoMemoryMessage[] = "out of memory";

struct Job {
  enum class Kind { Script, Handler, Address };
  JobId id = 0;
  Kind kind = Kind::Script;
  ElementId element = 0;
  std::string code;  // with its checkpoints
  std::string name;
  JobResult result;
  bool runnable = true;  // false: it failed before it could run (result says why)
  Reservation reservation;
};

class ScriptState {
 public:
  ScriptState(ScriptHost* host, DialogGate* gate, const ScriptSettings& settings);
  ~ScriptState();
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  // --- the kit's side ---
  JobId Queue(Job::Kind kind, ElementId element, std::string_view code, std::string_view name);
  void Pump();
  bool HasWork() const;
  bool Busy() const;
  bool WaitingForDialog() const { return phase_ == Phase::Waiting; }
  size_t StackHighWater() const { return coroutine_.Started() ? coroutine_.StackHighWater() : 0; }

  // --- the coroutine's side (natives) ---
  // Runs `call` on the kit's stack. False when it threw (it is then not known to have run).
  template <class F>
  bool OnKitStack(F&& call);
  // A checkpoint: false when the job must stop. May yield the rest of the slice to the loop.
  bool Step();
  // Asks the host for a dialog and waits for the answer: false when refused (another dialog
  // waits, or no memory). The answer is then in answer*.
  bool AskDialog(DialogKind kind, const char* message, const char* defaultText);
  // Puts `source` with its checkpoints into `text`: false when there is no memory for it.
  bool Checkpoint(const char* source);

  ScriptHost* host() const { return host_; }
  bool stopping() const { return stopping_; }
  Job& job() { return *current_; }

  // Answers of the last dialog.
  bool answerTrue = false;
  bool answerNull = true;
  std::string answerText;
  // Text from the host or the checkpoint writer on its way into mujs.
  std::string text;

 private:
  friend class DialogGate;
  enum class Phase { Idle, Running, Waiting, Yielded };
  // Why the coroutine last suspended.
  enum class Pause { HostCall, Dialog, Yield, JobEnd };

  static void Worker(void* self);
  bool Ready();  // the state and the coroutine, made at the first job
  void Run();    // resumes the coroutine until it pauses for something other than a host call
  bool SliceSpent() const;  // the pass has no script time left
  // What follows a pause; false when Pump must return.
  bool AfterPause();
  void FinishJob();
  void PauseFor(Pause pause);
  int32_t Now() const;
  int64_t RanSinceResume() const;

  ScriptHost* host_;
  DialogGate* gate_;
  ScriptSettings settings_;
  ScriptHeap heap_;
  js_State* J_ = nullptr;
  Coroutine coroutine_;
  std::deque<std::unique_ptr<Job>> queue_;
  std::unique_ptr<Job> current_;
  JobId nextId_ = 1;
  Phase phase_ = Phase::Idle;
  Pause pause_ = Pause::JobEnd;
  bool pumping_ = false;

  DialogRequest dialog_;
  bool answered_ = false;

  void (*hostCall_)(void* call) = nullptr;
  void* hostCallArg_ = nullptr;
  bool hostCallFailed_ = false;

  PassSlice ownPass_;  // the pass when the page shares none: each Pump
  PassSlice* pass_;
  int64_t steps_ = 0;
  int64_t ranMs_ = 0;      // this job's running time before the current resume
  int32_t resumedAt_ = 0;
  int64_t sliceLeftMs_ = 0;  // of the pass's slice when the job was resumed
  int64_t lastRunMs_ = 0;    // how long the last resume ran
  bool stopping_ = false;
};

template <class F>
bool ScriptState::OnKitStack(F&& call) {
  using Call = std::remove_reference_t<F>;
  if (!coroutine_.Running()) {
    try {
      call();
      return true;
    } catch (...) {
      return false;
    }
  }
  hostCall_ = [](void* f) { (*static_cast<Call*>(f))(); };
  hostCallArg_ = &call;
  PauseFor(Pause::HostCall);
  return !hostCallFailed_;
}

// The page's globals (window, document, location, dialogs, checkpoints). False when the state
// ran out of memory. Kit stack.
bool DefineGlobals(js_State* J);
// Runs the state's current job to its end, its result in the job. Coroutine.
void RunJob(ScriptState& state, js_State* J);
// The code of a javascript: address: what follows the scheme, %XX escapes decoded.
std::string JavaScriptAddressCode(std::string_view address);

}  // namespace nfkit::script
