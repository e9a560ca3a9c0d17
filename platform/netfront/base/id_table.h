// Ids for what the kit hands out as 32-bit numbers (browser windows, page elements): an id is
// never 0, is looked up in a table, and is not given out again while the process runs (until the
// 31-bit counter comes round), so that a stale id finds nothing instead of another object.
//
//   nfkit::IdTable<Window> windows;
//   int32_t id = windows.Add(window);   // 0 when the table cannot grow
//   Window* w = windows.Find(id);       // null for 0, a removed or an unknown id
//   windows.Remove(id);
#pragma once

#include <stdint.h>

#include <unordered_map>

namespace nfkit {

template <class T>
class IdTable {
 public:
  int32_t Add(T* object) {
    if (object == nullptr) return 0;
    for (;;) {
      int32_t id = next_;
      next_ = next_ == INT32_MAX ? 1 : next_ + 1;
      if (objects_.count(id) != 0) continue;
      try {
        objects_.emplace(id, object);
      } catch (const std::bad_alloc&) {
        return 0;
      }
      return id;
    }
  }
  void Remove(int32_t id) { objects_.erase(id); }
  T* Find(int32_t id) const {
    auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second;
  }
  size_t Size() const { return objects_.size(); }

 private:
  std::unordered_map<int32_t, T*> objects_;
  int32_t next_ = 1;
};

}  // namespace nfkit
