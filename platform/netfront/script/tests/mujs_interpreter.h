// A mujs state on a script heap of its own, for tests of mujs's built-ins without a page: it
// runs code and gives its value as text, and tells what of its heap was left once it is freed
// (the kit frees a page's leftovers with the page, so only a heap of its own shows what a
// built-in lost).
//
//   Interpreter interpreter(&SomeBudget);  // or none
//   EXPECT_EQ(interpreter.Run("[2, 1].sort()"), "1,2");
//   EXPECT_EQ(interpreter.BlocksLeftWhenFreed(), 0);
#pragma once

#include <mujs.h>
#include <stdint.h>

#include <string>

#include "platform/netfront/script/script_heap.h"

namespace nfkit::script::testing {

class Interpreter {
 public:
  explicit Interpreter(js_Budget budget = nullptr) {
    J_ = js_newstate(&ScriptHeap::Alloc, &heap_, 0);
    js_setbudget(J_, budget);
  }
  ~Interpreter() {
    if (J_ != nullptr) js_freestate(J_);
  }
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The value of `code` as text, or "error: <message>".
  std::string Run(const std::string& code) {
    std::string out;
    if (js_ploadstring(J_, "test.js", code.c_str()) != 0) {
      out = std::string("error: ") + js_trystring(J_, -1, "?");
    } else {
      js_pushundefined(J_);
      out = js_pcall(J_, 0) != 0 ? std::string("error: ") + js_trystring(J_, -1, "?")
                                 : js_trystring(J_, -1, "?");
    }
    js_pop(J_, 1);
    return out;
  }

  // Blocks left on the state's heap once the state is gone.
  int64_t BlocksLeftWhenFreed() {
    js_freestate(J_);
    J_ = nullptr;
    return heap_.Blocks();
  }

  js_State* state() { return J_; }

 private:
  ScriptHeap heap_;
  js_State* J_ = nullptr;
};

}  // namespace nfkit::script::testing
