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
  changed_.notify_all();
}

void Worker::Forget(VespConnection* owner) {
  std::vector<Task> dropped;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->owner == owner) {
        dropped.push_back(std::move(*it));
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
    if (!OnThisThread()) {
      changed_.wait(lock, [&] { return running_ != owner; });
    }
  }
  for (Task& task : dropped) {
    if (task.cancel) task.cancel();
  }
}

void Worker::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

bool Worker::Idle() {
  std::lock_guard<std::mutex> guard(mutex_);
  return queue_.empty() && !busy_;
}

void Worker::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty(); });
    Task task = std::move(queue_.front());
    queue_.pop_front();
    running_ = task.owner;
    busy_ = true;
    lock.unlock();
    task.run();
    task = Task{};  // whatever the task holds goes before the owner may be freed
    lock.lock();
    running_ = nullptr;
    busy_ = false;
    changed_.notify_all();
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
