// The kit's timers, on the port's millisecond tick (which wraps: times are compared by their
// difference). A due timer is handed out by the event loop as a timer event and runs when the
// event is delivered.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

namespace nfkit::loop {

class Timers {
 public:
  using Callback = std::function<void()>;

  // Runs `callback` once `delay` ms after `now`. Its id (> 0), or 0 when it cannot be kept.
  int32_t Add(int32_t now, int32_t delay, Callback callback);
  void Cancel(int32_t id);
  bool Empty() const { return timers_.empty(); }
  // Ms from `now` until the earliest timer not yet handed out is due (0 when one is), -1 none.
  int32_t WaitFrom(int32_t now) const;
  // Hands out the earliest due timer: its id, or 0 when none is due. It stays until it runs.
  int32_t TakeDue(int32_t now);
  // Runs a timer that was handed out and forgets it; false for an unknown id.
  bool Run(int32_t id);

 private:
  struct Timer {
    int32_t id;
    int32_t due;
    bool handedOut;
    Callback callback;
  };
  std::vector<Timer> timers_;
  int32_t next_ = 1;
};

}  // namespace nfkit::loop
