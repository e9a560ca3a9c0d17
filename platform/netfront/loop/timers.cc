/*
 * Keeps timers in an unordered vector and finds the earliest by scanning; due times are compared
 * by their tick difference, so the order holds across the tick wrap. TakeDue marks a timer as
 * handed out, so it is not handed out again or counted by WaitFrom. Run later removes it and calls
 * its callback.
 */
#include "platform/netfront/loop/timers.h"

#include <algorithm>

#include "platform/netfront/base/ticks.h"

namespace nfkit::loop {

int32_t Timers::Add(int32_t now, int32_t delay, Callback callback) {
  int32_t id = next_;
  // Ids wrap back to 1, skipping 0, which Add returns when it cannot keep a timer.
  next_ = next_ == INT32_MAX ? 1 : next_ + 1;
  int32_t due = TickAfter(now, std::max(delay, 0));
  try {
    timers_.push_back(Timer{id, due, false, std::move(callback)});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return id;
}

void Timers::Cancel(int32_t id) {
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
      timers_.end());
}

int32_t Timers::WaitFrom(int32_t now) const {
  int32_t wait = -1;
  for (const Timer& t : timers_) {
    if (t.handedOut) continue;
    int32_t until = std::max(TicksBetween(now, t.due), 0);
    wait = wait < 0 ? until : std::min(wait, until);
  }
  return wait;
}

int32_t Timers::TakeDue(int32_t now) {
  Timer* earliest = nullptr;
  for (Timer& t : timers_) {
    if (t.handedOut || TicksBetween(now, t.due) > 0) continue;
    if (earliest == nullptr || TicksBetween(earliest->due, t.due) < 0) earliest = &t;
  }
  if (earliest == nullptr) return 0;
  earliest->handedOut = true;
  return earliest->id;
}

bool Timers::Run(int32_t id) {
  auto found =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (found == timers_.end()) return false;
  // The callback is moved out and its entry erased before the call, so the callback may add or
  // cancel timers while it runs.
  Callback callback = std::move(found->callback);
  timers_.erase(found);
  if (callback) callback();
  return true;
}

}  // namespace nfkit::loop
