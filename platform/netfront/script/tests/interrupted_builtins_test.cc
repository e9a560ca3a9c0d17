// mujs's built-ins interrupted in the middle of their work, in every way a page's script can be
// interrupted there: its budget runs out, the kit heap refuses memory, the script stack ends, a
// function the built-in calls throws, its input turns out bad part-way. Each call ends in the
// script's error, the state goes on, and whatever the built-in held for its work (a string
// buffer, a half-built property table) is given back: once the state is freed, nothing of its
// heap is left.
#include <gtest/gtest.h>
#include <mujs.h>

#include <stdint.h>

#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/script/tests/mujs_interpreter.h"

namespace nfkit::script {
namespace {

using testing::Interpreter;

enum class Cause { Budget, HeapLimit, StackLimit, Callback, Input };

// The budget throws at its `stopAt`th call from now (0: never).
int gBudgetCalls = 0;
int gStopAt = 0;
void CountingBudget(js_State* J) {
  if (gStopAt > 0 && ++gBudgetCalls >= gStopAt) js_error(J, "budget spent");
}

struct Interruption {
  const char* name;
  Cause cause;
  const char* setUp;  // run first, uninterrupted
  const char* call;   // interrupted
  const char* error;  // part of the error it ends with
};

// `text`: 20,000 'a'; `big`: 800 KB; `list`: 50,000 numbers in a flat array.
constexpr char kData[] =
    "var text = Array(20001).join('a'), big = Array(100001).join('abcdefgh'), list = [];"
    "for (var i = 0; i < 50000; i++) list.push(i);"
    "var calls = 0;"
    "function late(m) { if (++calls > 10000) throw new Error('thrown late'); return m }"
    "function deep(n) { return deep(n + 1) }"
    "function sinks(m) { return ++calls > 10000 ? deep(0) : m }";

constexpr Interruption kInterruptions[] = {
    // A replacement builds its result in a buffer, round after round of matching.
    {"replace by pattern, out of budget", Cause::Budget, "", "text.replace(/a/g, '[$&]')",
     "budget spent"},
    {"replace by pattern, in the matcher", Cause::Budget, "",
     "text.replace(/(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)b|a/g, 'x')",
     "budget spent"},
    {"replace by pattern, out of memory", Cause::HeapLimit, "", "big.replace(/a/g, 'xyz')",
     "out of memory"},
    {"replace by pattern, a throwing function", Cause::Callback, "", "text.replace(/a/g, late)",
     "thrown late"},
    {"replace by pattern, out of stack", Cause::StackLimit, "", "text.replace(/a/g, sinks)",
     "stack overflow"},
    {"replace by text, out of memory", Cause::HeapLimit, "var huge = big + big.slice(400000)",
     "big.replace('h', function() { return huge })", "out of memory"},
    // Those that held their buffer against errors before, kept so.
    {"join, out of budget", Cause::Budget, "", "list.join('-')", "budget spent"},
    {"join, out of memory", Cause::HeapLimit, "", "[big, big].join(big)", "out of memory"},
    {"stringify, out of budget", Cause::Budget, "", "JSON.stringify(list)", "budget spent"},
    {"stringify, out of memory", Cause::HeapLimit, "", "JSON.stringify([big, big])",
     "out of memory"},
    {"encodeURIComponent, out of memory", Cause::HeapLimit, "", "encodeURIComponent(big)",
     "out of memory"},
    {"concat, out of memory", Cause::HeapLimit, "", "big.concat(big, big)", "out of memory"},
    // A flat array turned into a property table (here by an element past its end).
    {"array made sparse, out of memory", Cause::HeapLimit, "", "list[60000] = 1",
     "out of memory"},
    // Built-ins whose buffer moves as it grows, between their js_try and the throw.
    {"decodeURIComponent, a bad escape at the end", Cause::Input, "",
     "decodeURIComponent(text + '%zz')", "invalid escape sequence"},
    {"Function, a body that does not parse", Cause::Input, "", "Function(text, 'b', 'return (')",
     "SyntaxError"},
    // A substring that splits a surrogate pair at its start builds it in a block of its own: of
    // 800 KB, refused once the 800 KB object made of the text for the call is held.
    {"substring splitting a pair, out of memory", Cause::HeapLimit,
     "var pairs = Array(200001).join('\xF0\x9F\x98\x80')", "pairs.substring(1, 399999)",
     "out of memory"},
    // A sort pays for each comparison, not only for each index: walking 2,000 values costs 16
    // calls of the budget (the stop comes at the 30th), sorting them hundreds.
    {"sort with a comparator, out of budget", Cause::Budget, "var few = list.slice(0, 2000)",
     "few.sort(function(a, b) { return b - a })", "budget spent"},
};

TEST(InterruptedBuiltinsTest, EachEndsInItsErrorTheStateGoesOnAndNothingIsLost) {
  for (const Interruption& interruption : kInterruptions) {
    SCOPED_TRACE(interruption.name);
    Interpreter interpreter(&CountingBudget);
    ASSERT_EQ(interpreter.Run(std::string(kData) + interruption.setUp + "; 'set'"), "set");

    Heap& heap = Heap::Kit();
    switch (interruption.cause) {
      case Cause::Budget:
        gBudgetCalls = 0;
        gStopAt = 30;  // well into the work
        break;
      case Cause::HeapLimit:
        heap.SetLimit(heap.InUse() + (1 << 20));
        break;
      case Cause::StackLimit:
        // A stack that ends 64 KB below this frame: a few dozen calls deep.
        js_setstacklimit(interpreter.state(),
                         reinterpret_cast<const void*>(
                             reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - 64 * 1024));
        break;
      case Cause::Callback:
      case Cause::Input:
        break;
    }
    const std::string result = interpreter.Run(interruption.call);
    gStopAt = 0;
    heap.SetLimit(0);
    js_setstacklimit(interpreter.state(), nullptr);
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << result.substr(0, 100);
    EXPECT_NE(result.find(interruption.error), std::string::npos) << result.substr(0, 100);

    // The data the call worked on is whole, and the state does more work.
    EXPECT_EQ(interpreter.Run("text.length + ' ' + big.length + ' ' + big.slice(-9) + ' ' +"
                              "list.length + ' ' + list[49999] + ' ' + list.slice(2, 4) + ' ' +"
                              "[1, 2].join('+') + ' ' + 'a'.concat('bc', 1, '', 'd') + ' ' +"
                              "'a-b-c'.replace(/-/g, function(m) { return m + m }) + ' ' +"
                              "'a-b'.replace('-', '+$&+') + ' ' + [3, 1, 2].sort()"),
              "20000 800000 habcdefgh 50000 49999 2,3 1+2 abc1d a--b--c a+-+b 1,2,3");
    EXPECT_EQ(interpreter.BlocksLeftWhenFreed(), 0);
  }
}

}  // namespace
}  // namespace nfkit::script
