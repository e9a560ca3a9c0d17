// The memory of one page's script state, on the kit heap: mujs allocates through Alloc, so the
// kit's heap limit holds for scripts too (past it mujs throws "out of memory" into the script).
//
// Every block is kept on a list. A page that goes away while one of its scripts waits abandons
// that script's stack, and with it blocks that only frames on that stack knew of (a built-in's
// buffer, a sort's scratch array): FreeAll gives those back after the state itself is freed.
//
//   ScriptHeap heap;
//   js_State* J = js_newstate(&ScriptHeap::Alloc, &heap, 0);
//   ...
//   js_freestate(J);
//   heap.FreeAll();
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace nfkit::script {

class ScriptHeap {
 public:
  ScriptHeap() = default;
  ~ScriptHeap() { FreeAll(); }
  ScriptHeap(const ScriptHeap&) = delete;
  ScriptHeap& operator=(const ScriptHeap&) = delete;

  // mujs's allocator: `size` 0 frees `block`; a null `block` allocates; otherwise reallocates.
  // Null when the kit heap cannot give the memory (the old block then stays).
  static void* Alloc(void* heap, void* block, int size);

  // Frees every block still held.
  void FreeAll();
  int64_t Blocks() const { return blocks_; }

 private:
  struct Header;
  void Link(Header* header);
  void Unlink(Header* header);

  Header* first_ = nullptr;
  int64_t blocks_ = 0;
};

}  // namespace nfkit::script
