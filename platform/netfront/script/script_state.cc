/*
 * Runs one page's jobs one at a time on a coroutine. Queue stores each job's code with checkpoints
 * inserted and reserves memory for it. Pump takes the next job, creates the mujs state and the
 * coroutine on first use (Ready) and resumes the coroutine (Run), running any host calls the
 * script asks for on the kit's stack until the script pauses for another reason. AfterPause then
 * raises a dialog, gives way to the loop or finishes the job. On the coroutine, Step counts
 * checkpoints against the budgets, and DialogGate::Answer writes the reply into the waiting state.
 */
#include "platform/netfront/script/script_state.h"

#include <utility>

#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/script/checkpoints.h"

namespace nfkit::script {
namespace {

// Checkpoints between two looks at the clock (a power of two).
constexpr int64_t kStepsPerClockRead = 256;
// Stack that mujs leaves unused below its deepest recursion: for the frames of a native, a host
// call's way to the kit stack and the error mujs makes when it stops.
constexpr size_t kStackReserve = 72 * 1024;

void IgnoreWarning(js_State*, const char*) {}

}  // namespace

ScriptState::ScriptState(ScriptHost* host, DialogGate* gate, const ScriptSettings& settings)
    : host_(host),
      gate_(gate),
      settings_(settings),
      pass_(settings.pass != nullptr ? settings.pass : &ownPass_) {
  if (settings_.clock == nullptr) settings_.clock = &slimGetTickCountPeer;
}

ScriptState::~ScriptState() {
  // Answer dereferences waiting_, so clearing it here makes a later reply return -1 instead of
  // writing into a freed state.
  if (gate_ != nullptr && gate_->waiting_ == this) gate_->waiting_ = nullptr;
  // A job that waits is abandoned where it stands: the state goes first, then whatever only the
  // abandoned frames held, then (as members) the stack.
  if (J_ != nullptr) js_freestate(J_);
  // After js_freestate, the only blocks left are ones that the abandoned coroutine frames alone
  // still pointed to.
  heap_.FreeAll();
}

// The reservation counts the Job, its code and its name: with 100 bytes of code and a 20-byte name
// it reserves sizeof(Job)+120. If checkpoints grow the code to 160 bytes, it becomes
// sizeof(Job)+180. A job without memory is still queued, marked Failed, so JobDone reports it.
JobId ScriptState::Queue(Job::Kind kind, ElementId element, std::string_view code,
                         std::string_view name) {
  try {
    auto job = std::make_unique<Job>();
    job->id = nextId_;
    job->kind = kind;
    job->element = element;
    const auto held = [&](size_t codeSize) {
      return static_cast<int64_t>(sizeof(Job) + codeSize + name.size());
    };
    // The text changes with its checkpoints: accounted again once they are written.
    job->runnable = job->reservation.Resize(held(code.size()));
    if (job->runnable) {
      job->code = InsertCheckpoints(code);
      job->name.assign(name);
      job->runnable = job->reservation.Resize(held(job->code.size()));
    }
    if (!job->runnable) {
      job->code.clear();
      job->result.outcome = JobOutcome::Failed;
      job->result.error = kNoMemoryMessage;
    }
    queue_.push_back(std::move(job));
  } catch (const std::bad_alloc&) {
    // On bad_alloc, nextId_ is not advanced, so job ids stay consecutive.
    return 0;
  }
  return nextId_++;
}

bool ScriptState::HasWork() const {
  switch (phase_) {
    case Phase::Waiting:
      return answered_;
    case Phase::Yielded:
      return true;
    // Running is only seen from inside Pump, during a host call.
    case Phase::Running:
      return false;
    case Phase::Idle:
      return !queue_.empty();
  }
  return false;
}

bool ScriptState::Busy() const { return phase_ != Phase::Idle || !queue_.empty(); }

bool ScriptState::Ready() {
  if (J_ == nullptr) {
    J_ = js_newstate(&ScriptHeap::Alloc, &heap_, 0);
    if (J_ == nullptr) return false;
    js_setcontext(J_, this);
    js_setreport(J_, &IgnoreWarning);
    // On failure, the state and every block it allocated are released, so the next job tries again
    // from nothing.
    if (!DefineGlobals(J_)) {
      js_freestate(J_);
      J_ = nullptr;
      heap_.FreeAll();
      return false;
    }
  }
  if (coroutine_.Started()) return true;
  if (!coroutine_.Start(&ScriptState::Worker, this)) return false;
  // Calls, the parser, JSON and the matcher may nest deeper than the script's stack holds.
  js_setstacklimit(J_, coroutine_.StackBottom() + kStackReserve);
  return true;
}

void ScriptState::Worker(void* self) {
  auto* state = static_cast<ScriptState*>(self);
  // Worker never returns. Each resume after a JobEnd pause runs whatever job Pump has put in
  // current_.
  for (;;) {
    RunJob(*state, state->J_);
    state->PauseFor(Pause::JobEnd);
  }
}

void ScriptState::Pump() {
  // Prevents a Pump from inside a host call; Done clears the flag on every return path.
  if (pumping_) return;
  pumping_ = true;
  struct Done {
    bool* pumping;
    ~Done() { *pumping = false; }
  } done{&pumping_};

  // A shared pass is restarted by the loop instead, so its time adds up across pages.
  if (settings_.pass == nullptr) ownPass_.Start();
  for (;;) {
    if (SliceSpent()) return;
    if (phase_ == Phase::Waiting) {
      if (!answered_) return;
      answered_ = false;
    } else if (phase_ == Phase::Idle) {
      if (queue_.empty()) return;
      current_ = std::move(queue_.front());
      queue_.pop_front();
      // A job that is not runnable already carries Failed; a runnable one that Ready could not
      // serve is marked out of memory here.
      if (!current_->runnable || !Ready()) {
        if (current_->runnable) {
          current_->result.outcome = JobOutcome::Failed;
          current_->result.error = kNoMemoryMessage;
        }
        FinishJob();
        continue;
      }
      // These are reset only when a job starts, not when a waiting or yielded job resumes, so
      // budgets span the whole job.
      steps_ = 0;
      ranMs_ = 0;
      stopping_ = false;
    }
    Run();
    if (!AfterPause()) return;
  }
}

void ScriptState::Run() {
  phase_ = Phase::Running;
  resumedAt_ = Now();
  // With sliceMs 200 and 150 ms already used in the pass, this resume may run 50 ms before Step
  // yields.
  sliceLeftMs_ = settings_.sliceMs - pass_->UsedMs();
  for (;;) {
    coroutine_.Resume();
    if (pause_ != Pause::HostCall) break;
    hostCallFailed_ = false;
    try {
      // Exceptions are caught here, on the kit's stack, so they never cross into mujs; OnKitStack
      // reads the flag.
      hostCall_(hostCallArg_);
    } catch (...) {
      hostCallFailed_ = true;
    }
  }
  // Time spent in host calls counts toward the slice as well.
  lastRunMs_ = RanSinceResume();
  pass_->Use(lastRunMs_);
}

bool ScriptState::SliceSpent() const {
  return settings_.sliceMs > 0 && pass_->UsedMs() >= settings_.sliceMs;
}

bool ScriptState::AfterPause() {
  switch (pause_) {
    case Pause::Dialog:
      ranMs_ += lastRunMs_;
      phase_ = Phase::Waiting;
      host_->RaiseDialog(dialog_);
      // If the host replied inside RaiseDialog, Pump loops and the Waiting branch resumes the
      // script at once.
      return answered_;  // answered at once: go on
    case Pause::Yield:
      ranMs_ += lastRunMs_;
      phase_ = Phase::Yielded;
      return false;
    case Pause::JobEnd:
      phase_ = Phase::Idle;
      // A stopped job may have ended through a script error; stopping_ overrides that outcome.
      if (stopping_) {
        current_->result.outcome = JobOutcome::Stopped;
        current_->result.error = kStoppedMessage;
      }
      FinishJob();
      return true;
    case Pause::HostCall:
      break;
  }
  return false;
}

void ScriptState::FinishJob() {
  // current_ is emptied before JobDone, so the host's call sees no job under way.
  std::unique_ptr<Job> job = std::move(current_);
  host_->JobDone(job->id, job->result);
}

void ScriptState::PauseFor(Pause pause) {
  pause_ = pause;
  coroutine_.Suspend();
}

int32_t ScriptState::Now() const { return settings_.clock(); }

int64_t ScriptState::RanSinceResume() const {
  // The tick wraps: the difference of the two, read as unsigned.
  const auto ran = static_cast<int32_t>(static_cast<uint32_t>(Now()) -
                                        static_cast<uint32_t>(resumedAt_));
  return ran > 0 ? ran : 0;
}

bool ScriptState::Step() {
  // Once stopping, every later checkpoint fails, so a script's catch cannot continue.
  if (stopping_) return false;
  ++steps_;
  if (settings_.stepBudget > 0 && steps_ > settings_.stepBudget) {
    stopping_ = true;
    return false;
  }
  // The mask works because kStepsPerClockRead is a power of two: steps 256, 512, … read the clock.
  if ((steps_ & (kStepsPerClockRead - 1)) != 0) return true;
  const int64_t ran = RanSinceResume();
  if (settings_.runBudgetMs > 0 && ranMs_ + ran >= settings_.runBudgetMs) {
    stopping_ = true;
    return false;
  }
  if (settings_.sliceMs > 0 && ran >= sliceLeftMs_) {
    // Suspends here; a later Pump resumes the script, and this checkpoint then returns true.
    PauseFor(Pause::Yield);  // a later pass resumes it
  }
  return true;
}

bool ScriptState::AskDialog(DialogKind kind, const char* message, const char* defaultText) {
  // Refused when any page's dialog waits, not only this page's.
  if (gate_ == nullptr || gate_->waiting_ != nullptr) return false;
  try {
    dialog_.kind = kind;
    dialog_.message.assign(message);
    dialog_.defaultText.assign(defaultText);
  } catch (const std::bad_alloc&) {
    return false;
  }
  answered_ = false;
  // These defaults stand for a cancelled answer until Answer overwrites them.
  answerTrue = false;
  answerNull = true;
  answerText.clear();
  gate_->waiting_ = this;
  PauseFor(Pause::Dialog);
  return true;
}

bool ScriptState::Checkpoint(const char* source) {
  try {
    text = InsertCheckpoints(source);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ---------------------------------------------------------------------------- DialogGate

int32_t DialogGate::Answer(DialogKind kind, bool ok, const char* text) {
  // A reply of the wrong kind leaves the dialog waiting. Clearing waiting_ lets another dialog be
  // asked; the script continues at its page's next Pump.
  if (waiting_ == nullptr || waiting_->dialog_.kind != kind) return -1;
  ScriptState& state = *waiting_;
  state.answerTrue = ok;
  state.answerNull = !ok;
  try {
    state.answerText.assign(text != nullptr ? text : "");
  } catch (const std::bad_alloc&) {
    state.answerNull = true;  // as if cancelled
  }
  state.answered_ = true;
  waiting_ = nullptr;
  return 0;
}

// An alert always counts as confirmed; it has no text.
int32_t DialogGate::ReplyAlert() { return Answer(DialogKind::Alert, true, nullptr); }
int32_t DialogGate::ReplyConfirm(int32_t result) {
  return Answer(DialogKind::Confirm, result != 0, nullptr);
}
int32_t DialogGate::ReplyPrompt(int32_t result, const char* text) {
  return Answer(DialogKind::Prompt, result != 0, text);
}

// ---------------------------------------------------------------------------- ScriptPage

ScriptPage::ScriptPage(ScriptHost* host, DialogGate* gate, const ScriptSettings& settings)
    : state_(std::make_unique<ScriptState>(host, gate, settings)) {}

ScriptPage::~ScriptPage() = default;

JobId ScriptPage::RunScript(std::string_view source, std::string_view name) {
  return state_->Queue(Job::Kind::Script, 0, source, name);
}

JobId ScriptPage::RunHandler(ElementId element, std::string_view body, std::string_view name) {
  return state_->Queue(Job::Kind::Handler, element, body, name);
}

JobId ScriptPage::RunAddress(std::string_view address) {
  // The address is checked before it is decoded, so another scheme returns 0 without allocating.
  if (!IsJavaScriptAddress(address)) return 0;
  std::string code;
  try {
    code = JavaScriptAddressCode(address);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return state_->Queue(Job::Kind::Address, 0, code, "javascript:");
}

void ScriptPage::Pump() { state_->Pump(); }
bool ScriptPage::HasWork() const { return state_->HasWork(); }
bool ScriptPage::Busy() const { return state_->Busy(); }
bool ScriptPage::WaitingForDialog() const { return state_->WaitingForDialog(); }
size_t ScriptPage::StackHighWater() const { return state_->StackHighWater(); }

}  // namespace nfkit::script
