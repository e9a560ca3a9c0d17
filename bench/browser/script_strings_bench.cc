// Page scripts that build one long string from many pieces in a single call of a built-in:
// Array.prototype.join and String.prototype.concat, with replace and JSON.stringify (which build
// in a buffer that doubles) beside them. Each runs on two allocators: the page's script heap (the
// kit heap over the C library's realloc, which on this machine often grows a block in place), and
// one whose realloc always moves the block, as a C library without in-place growth does. The
// time of a call should grow with the length of what it builds, not with its square: compare the
// times across the piece counts.
#include <benchmark/benchmark.h>
#include <mujs.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/netfront/script/script_heap.h"

namespace {

using nfkit::script::ScriptHeap;

// A realloc that always moves the block: a new one, the bytes copied, the old one freed.
void* MovingAlloc(void*, void* block, int size) {
  size_t* old = block == nullptr ? nullptr : static_cast<size_t*>(block) - 2;
  if (size <= 0) {
    free(old);
    return nullptr;
  }
  auto* moved = static_cast<size_t*>(malloc(static_cast<size_t>(size) + 2 * sizeof(size_t)));
  if (moved == nullptr) return nullptr;
  moved[0] = static_cast<size_t>(size);
  if (old != nullptr) {
    memcpy(moved + 2, block, old[0] < moved[0] ? old[0] : moved[0]);
    free(old);
  }
  return moved + 2;
}

class Interpreter {
 public:
  explicit Interpreter(bool moving)
      : J_(moving ? js_newstate(&MovingAlloc, nullptr, 0)
                  : js_newstate(&ScriptHeap::Alloc, &heap_, 0)) {}
  ~Interpreter() { js_freestate(J_); }

  void Do(const std::string& code) {
    if (js_dostring(J_, code.c_str()) != 0) abort();
  }
  // Calls the global function `name`; the length of the string it returns.
  double Call(const char* name) {
    js_getglobal(J_, name);
    js_pushundefined(J_);
    if (js_pcall(J_, 0) != 0) abort();
    const double length = js_tonumber(J_, -1);
    js_pop(J_, 1);
    return length;
  }

 private:
  ScriptHeap heap_;
  js_State* J_;
};

struct Builder {
  const char* name;
  const char* setUp;  // `n` is the piece count
  const char* build;  // the body of the function that builds, returning the length built
};

const Builder kBuilders[] = {
    {"join of 8-byte pieces", "var pieces = []; for (var i = 0; i < n; i++) pieces.push('abcdefgh')",
     "return pieces.join('').length"},
    {"join of holes with a separator", "", "return Array(n + 1).join('abcdefgh').length"},
    {"concat of 1000-byte pieces",
     "var pieces = [], piece = Array(1001).join('x'); for (var i = 0; i < n / 32; i++) pieces.push(piece)",
     "return ''.concat.apply('', pieces).length"},
    {"replace of each character", "var text = Array(n + 1).join('a')",
     "return text.replace(/a/g, function() { return 'abcdefgh' }).length"},
    {"stringify of 8-byte texts",
     "var texts = []; for (var i = 0; i < n; i++) texts.push('abcdefg')",
     "return JSON.stringify(texts).length"},
};

// Arguments: the builder, the allocator (0 the page's heap, 1 one that always moves), the piece
// count.
void BM_BuildFromPieces(benchmark::State& state) {
  const Builder& builder = kBuilders[state.range(0)];
  const bool moving = state.range(1) != 0;
  const int64_t pieces = state.range(2);
  Interpreter interpreter(moving);
  interpreter.Do("var n = " + std::to_string(pieces) + "; " + builder.setUp);
  interpreter.Do(std::string("function build() { ") + builder.build + " }");
  double built = 0;
  for (auto _ : state) built = interpreter.Call("build");
  state.SetLabel(std::string(builder.name) + (moving ? ", moving realloc" : ", page heap"));
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["bytes"] = built;
  state.SetBytesProcessed(static_cast<int64_t>(built) * state.iterations());
}
BENCHMARK(BM_BuildFromPieces)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {5000, 20000, 80000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
