// The test switches and records of vesp_testing.h.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "platform/vesp/internal.h"
#include "platform/vesp/vesp_testing.h"

namespace vesp {
namespace {

// Holds the test switches that TakeFailure checks at the start of library calls: one-shot failure
// codes per function name, and one armed hold that parks the next matching call until Release. The
// atomic `count` lets TakeFailure return without locking when nothing is armed, so Count must
// follow every change to `next`, `hold` or `holding`. The rest of the file reads and clears the
// bus's sent log and delivers injected events under Bus().mutex.
struct Failures {
  std::mutex mutex;
  std::map<std::string, int> next;
  // The function whose next call is held, and whether that call waits now.
  std::string hold;
  bool holding = false;
  std::condition_variable changed;
  // next.size() plus one while a call is to be held: every call asks, and almost always for
  // nothing.
  std::atomic<size_t> count{0};

  // With two pending failures and a hold armed, count is 3; once both are taken and the hold
  // released it is 0.
  void Count() { count = next.size() + (hold.empty() && !holding ? 0 : 1); }
};

Failures& PendingFailures() {
  static Failures* failures = new Failures;
  return *failures;
}

}  // namespace

bool TakeFailure(const char* function, int* code) {
  Failures& failures = PendingFailures();
  if (failures.count == 0) return false;
  std::unique_lock<std::mutex> lock(failures.mutex);
  // The armed hold is cleared before waiting, so only one call is held, and that caller waits
  // until Release clears `holding`.
  if (!failures.hold.empty() && failures.hold == function) {
    failures.hold.clear();
    failures.holding = true;
    failures.changed.notify_all();
    failures.changed.wait(lock, [&] { return !failures.holding; });
    failures.Count();
  }
  // A held call may still fail after release if a failure is also pending for it; each failure is
  // used once.
  auto it = failures.next.find(function);
  if (it == failures.next.end()) return false;
  *code = it->second;
  failures.next.erase(it);
  failures.Count();
  return true;
}

}  // namespace vesp

namespace vesp::testing {

void InjectEvent(const std::string& source, const std::string& name,
                 const std::vector<Param>& params) {
  std::lock_guard<std::mutex> guard(Bus().mutex);
  // Unlike VespSendEvent this writes no sent record and needs no connection, so the source can be
  // any name.
  DeliverLocked(source, name, params);
}

void FailNext(const std::string& function, int code) {
  Failures& failures = PendingFailures();
  std::lock_guard<std::mutex> guard(failures.mutex);
  // A second FailNext for the same function replaces the pending code.
  failures.next[function] = code;
  failures.Count();
}

void HoldNext(const std::string& function) {
  Failures& failures = PendingFailures();
  std::lock_guard<std::mutex> guard(failures.mutex);
  failures.hold = function;
  failures.Count();
}

void WaitUntilHeld() {
  Failures& failures = PendingFailures();
  std::unique_lock<std::mutex> lock(failures.mutex);
  failures.changed.wait(lock, [&] { return failures.holding; });
}

void Release() {
  Failures& failures = PendingFailures();
  std::lock_guard<std::mutex> guard(failures.mutex);
  failures.hold.clear();
  failures.holding = false;
  failures.Count();
  failures.changed.notify_all();
}

std::vector<SentEvent> SentEvents() {
  std::lock_guard<std::mutex> guard(Bus().mutex);
  std::vector<SentEvent> events;
  for (const SentRecord& record : Bus().sent) {
    events.push_back({record.source, record.name, record.params});
  }
  return events;
}

void ClearSent() {
  std::lock_guard<std::mutex> guard(Bus().mutex);
  Bus().sent.clear();
}

VespHandle Connection(const std::string& service) {
  std::lock_guard<std::mutex> guard(Bus().mutex);
  return FindServiceLocked(service);
}

void Drain() {
  // A property callback may send an event and an event callback may ask for a property, so wait
  // until both threads are idle at once.
  for (;;) {
    PropertyWorker().WaitIdle();
    EventWorker().WaitIdle();
    // A task that finished on one thread may have queued work on the other, so both are checked
    // again before returning.
    if (PropertyWorker().Idle() && EventWorker().Idle()) return;
  }
}

int LiveEvents() { return g_live_events; }
int LiveConnections() { return g_live_connections; }
int LiveStrings() { return g_live_strings; }

std::thread::id EventThreadId() { return EventWorker().id(); }
std::thread::id PropertyThreadId() { return PropertyWorker().id(); }

void SetStringBufferSize(size_t size) { g_string_buffer_size = size; }

// Restores the switches, the log and the buffer size, but leaves connections, callbacks and the
// live counters alone.
void Reset() {
  {
    Failures& failures = PendingFailures();
    std::lock_guard<std::mutex> guard(failures.mutex);
    failures.next.clear();
    failures.Count();
  }
  Release();
  ClearSent();
  g_string_buffer_size = 256;
}

}  // namespace vesp::testing
