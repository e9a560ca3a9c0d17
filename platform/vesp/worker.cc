#include <chrono>

#include "platform/vesp/internal.h"

namespace vesp {

Worker::Worker() {
  std::thread thread([this] { Loop(); });
  id_ = thread.get_id();
  // Detached: the thread outlives every static object, so the process can end while it waits.
  thread.detach();
}

void Worker::Post(Task task) {
  std::lock_guard<std::mutex> guard(mutex_);
  queue_.push_back(std::move(task));
  queued_ = queue_.size();
  if (sleeping_) work_.notify_one();
}

void Worker::Forget(VespConnection* owner) {
  std::vector<Task> dropped;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->owner == owner) {
        dropped.push_back(std::move(*it));
        it = queue_.erase(it);
        queued_ = queue_.size();
      } else {
        ++it;
      }
    }
    if (!OnThisThread()) {
      ++waiters_;
      done_.wait(lock, [&] { return running_ != owner; });
      --waiters_;
    }
  }
  for (Task& task : dropped) {
    if (task.cancel) task.cancel();
  }
}

void Worker::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  done_.wait(lock, [&] { return queue_.empty() && !busy_; });
  --waiters_;
}

bool Worker::Idle() {
  std::lock_guard<std::mutex> guard(mutex_);
  return queue_.empty() && !busy_;
}

void Worker::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      // Events come in bursts, and putting this thread to sleep and waking it for the next one
      // costs more than the callback itself: look again for a moment first.
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
      while (queued_ == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      lock.lock();
    }
    sleeping_ = true;
    work_.wait(lock, [&] { return !queue_.empty(); });
    sleeping_ = false;
    Task task = std::move(queue_.front());
    queue_.pop_front();
    queued_ = queue_.size();
    running_ = task.owner;
    busy_ = true;
    lock.unlock();
    task.run(task.owner);
    task = Task{};  // whatever the task holds goes before the owner may be freed
    lock.lock();
    running_ = nullptr;
    busy_ = false;
    if (waiters_ > 0) done_.notify_all();
  }
}

// Never destroyed: the threads wait on them until the process ends.
Worker& EventWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

Worker& PropertyWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

}  // namespace vesp
