// Inside libvesp: connections, events and the two callback threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/vesp/vesp.h"

namespace vesp {

using Param = std::variant<int, std::string>;

struct Property {
  bool is_string = false;
  VespGetIntPropCallback get_int = nullptr;
  VespSetIntPropCallback set_int = nullptr;
  VespGetStringPropCallback get_string = nullptr;
  VespSetStringPropCallback set_string = nullptr;
  void* data = nullptr;
};

}  // namespace vesp

// Guarded by Bus().mutex, except `service`, which never changes.
struct VespConnection {
  std::string service;
  VespEventCallback event_callback = nullptr;
  std::set<std::string> subscriptions;
  std::map<std::string, vesp::Property> properties;
};

struct VespEventData {
  std::string source;
  std::string name;
  std::vector<vesp::Param> params;
  size_t next = 0;                  // the read position
  std::deque<std::string> texts;    // integers read as text; a deque keeps their addresses
};

namespace vesp {

// A thread of the library's own that runs queued callbacks one at a time. It lives as long as the
// process, so the thread (and its attachment to a Java VM) stays the same.
class Worker {
 public:
  struct Task {
    VespConnection* owner;                     // whose callback this is
    std::function<void(VespConnection*)> run;  // given the owner
    std::function<void()> cancel;   // when the owner closes first
  };

  Worker();
  void Post(Task task);
  // Drops the owner's queued tasks (cancelling them) and waits until none of its tasks runs,
  // unless called from this worker's own thread.
  void Forget(VespConnection* owner);
  void WaitIdle();
  bool Idle();
  std::thread::id id() const { return id_; }
  bool OnThisThread() const { return std::this_thread::get_id() == id_; }

 private:
  void Loop();

  std::mutex mutex_;
  // Signalled only when someone sleeps on it: a wake-up costs more than a callback.
  std::condition_variable work_;     // the thread waits for tasks
  std::condition_variable done_;     // Forget and WaitIdle wait for a task to end
  bool sleeping_ = false;
  int waiters_ = 0;
  std::atomic<size_t> queued_{0};  // queue_.size(), readable without the lock
  std::deque<Task> queue_;
  VespConnection* running_ = nullptr;
  bool busy_ = false;
  std::thread::id id_;
};

Worker& EventWorker();
Worker& PropertyWorker();

// The connections by service name, and what tests read.
struct SentRecord {
  std::string source;
  std::string name;
  std::vector<Param> params;
};
inline constexpr size_t kSentRecordLimit = 4096;
struct BusState {
  std::mutex mutex;
  std::multimap<std::string, VespConnection*> services;
  std::deque<SentRecord> sent;  // the most recent kSentRecordLimit
};
BusState& Bus();

// Hands one copy of the event to each subscriber of `source` on the event thread.
// Called with Bus().mutex held.
void DeliverLocked(const std::string& source, const std::string& name,
                   const std::vector<Param>& params);

// The first connection open under `service`, or null. Called with Bus().mutex held.
VespConnection* FindServiceLocked(const std::string& service);

// Test switches, asked at the start of every call: waits while the call is held (HoldNext), then
// true (with the code) when it must fail.
bool TakeFailure(const char* function, int* code);

VespEvent NewEvent(std::string source, std::string name, std::vector<Param> params);

extern std::atomic<int> g_live_events;
extern std::atomic<int> g_live_connections;
extern std::atomic<int> g_live_strings;
extern std::atomic<size_t> g_string_buffer_size;

}  // namespace vesp
