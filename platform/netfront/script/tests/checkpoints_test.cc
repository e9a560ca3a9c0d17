/*
 * Checks InsertCheckpoints, which rewrites script text so that each loop condition is guarded by
 * `(0).__nfStep()&&`, each function body begins with `(0).__nfStep();` placed after its directive
 * prologue, and eval's argument passes through `(0).__nfCode(...)`. The first test compares the
 * rewritten text with the expected text, including text that must stay as it is: member names,
 * strings, comments, regular expressions and for-in loops. The second runs each snippet in a plain
 * mujs state before and after the rewrite, with both hooks made neutral, so the two values must be
 * equal.
 */
#include "platform/netfront/script/checkpoints.h"

#include <gtest/gtest.h>
#include <mujs.h>

#include <string>

namespace nfkit::script {
namespace {

TEST(CheckpointsTest, LoopsFunctionsAndEvalGetTheirCheckpoints) {
  struct Case {
    const char* source;
    const char* expected;
  };
  // Each case pairs a source with its exact rewrite. The directive cases show the checkpoint going
  // after the last leading string statement, with a `;` added where none ends the directive. A
  // string that starts an expression, as in `'a' + b`, is not a directive and gets the checkpoint
  // before it. The slash cases follow mujs's own reading of a slash after `)` as division and
  // after `++` as the start of a regular expression.
  const Case cases[] = {
      {"while (a) b();", "while ((0).__nfStep()&&(a)) b();"},
      {"do x++; while (x < 3)", "do x++; while ((0).__nfStep()&&(x < 3))"},
      {"for (i = 0; i < n; i++) ;", "for (i = 0; (0).__nfStep()&&(i < n); i++) ;"},
      {"for (;;) {}", "for (;(0).__nfStep();) {}"},
      {"for (var k in o) {}", "for (var k in o) {}"},
      {"for (var f = function() { a; b; }; c;) ;",
       "for (var f = function() {(0).__nfStep(); a; b; }; (0).__nfStep()&&(c);) ;"},
      {"function f(a) { return a }", "function f(a) {(0).__nfStep(); return a }"},
      {"x = function () {}", "x = function () {(0).__nfStep();}"},
      {"o = { get x() { return 1 }, set y(v) {} }",
       "o = { get x() {(0).__nfStep(); return 1 }, set y(v) {(0).__nfStep();} }"},
      {"function s() { 'use strict'; \"more\"; go() }",
       "function s() { 'use strict'; \"more\";(0).__nfStep(); go() }"},
      {"function s() { 'use strict'\n go() }", "function s() { 'use strict';(0).__nfStep();\n go() }"},
      {"function s() { 'a' + b }", "function s() {(0).__nfStep(); 'a' + b }"},
      {"eval(code)", "eval((0).__nfCode(code))"},
      {"wh\\u0069le(1);", "wh\\u0069le((0).__nfStep()&&(1));"},
      // Not code, or not these keywords: left alone.
      {"o.while(1); o.eval(s); 'while (1)'; // while (1)\n/* for (;;) */",
       "o.while(1); o.eval(s); 'while (1)'; // while (1)\n/* for (;;) */"},
      {"x = /while(1)[/]/g; if (a) x = b / c / while(1);",
       "x = /while(1)[/]/g; if (a) x = b / c / while((0).__nfStep()&&(1));"},
      {"f() /while(1)/", "f() /while((0).__nfStep()&&(1))/"},  // a division, as mujs reads it
      {"x = a++ /while(1)/", "x = a++ /while(1)/"},            // a regular expression
      {"x = 1 // c\xE2\x80\xA8while (1);", "x = 1 // c\xE2\x80\xA8while ((0).__nfStep()&&(1));"},
      {"while\xC2\xA0(1);", "while\xC2\xA0((0).__nfStep()&&(1));"},
  };
  // The source goes into the failure message, so a failing case names itself.
  for (const Case& c : cases) {
    EXPECT_EQ(InsertCheckpoints(c.source), c.expected) << c.source;
  }
  // The length of 21 keeps the NUL at byte 10 inside the string. The expected result shows that
  // only the text before the NUL comes back, rewritten.
  const std::string withNul("while (1);\0while (2);", 21);
  EXPECT_EQ(InsertCheckpoints(withNul), "while ((0).__nfStep()&&(1));");
}

// The written text means what the original meant: each snippet gives the same value both ways.
TEST(CheckpointsTest, CheckpointedCodeKeepsItsMeaning) {
  const char* snippets[] = {
      "var n = 0, s = ''; for (var i = 0; i < 5; i++) { if (i == 3) continue; s += i } s",
      "var i = 0; do { i += 2 } while (i < 7); i",
      "var k = 0; for (;;) { if (++k > 4) break } k",
      "function strict() { 'use strict'; return this === undefined } strict()",
      "function f(n) { return n < 2 ? n : f(n - 1) + f(n - 2) } f(10)",
      "var o = { get twice() { return 2 * this.v }, v: 4 }; o.twice",
      "eval('var m = 0; while (m < 3) m++; m')",
      "new Function('a', 'b', 'var t = 0; for (var i = a; i < b; i++) t += i; return t')(1, 5)",
      "var a = [], w = 0; while ((w += 1) < 4) a.push(w); a.join('/')",
      "var r = /[/]+/g; 'a//b'.replace(r, '-') + (8 / 2 / 2)",
      "var x = 10\n/2/1; x",
  };
  // With a null allocator mujs uses its default allocator, so this state is not counted on any kit
  // heap.
  js_State* J = js_newstate(nullptr, nullptr, 0);
  ASSERT_NE(J, nullptr);
  // Both hooks are defined on Number.prototype, so `(0).__nfStep()` resolves on a number literal.
  // The step hook returns true, so `true&&(cond)` gives the condition's own value. The code hook
  // returns its argument, so eval sees the same text.
  ASSERT_EQ(js_dostring(J,
                        "Object.defineProperty(Number.prototype, '__nfStep', {value: function() {"
                        " return true }});"
                        "Object.defineProperty(Number.prototype, '__nfCode', {value: function(s) {"
                        " return s }});"),
            0);
  // The lambda gives "compile: <message>" when loading fails, "error" when the call throws, and
  // otherwise the value as text. It pops one slot on each path, so the stack does not grow from
  // snippet to snippet.
  const auto value = [J](const std::string& code) {
    if (js_ploadstring(J, "[test]", code.c_str()) != 0) {
      std::string error = js_tostring(J, -1);
      js_pop(J, 1);
      return "compile: " + error;
    }
    js_pushundefined(J);
    std::string result = js_pcall(J, 0) == 0 ? js_tostring(J, -1) : "error";
    js_pop(J, 1);
    return result;
  };
  for (const char* snippet : snippets) {
    const std::string original = value(snippet);
    EXPECT_EQ(value(InsertCheckpoints(snippet)), original) << snippet;
    // This guards against a false pass: if the original failed to compile, the rewrite could fail
    // the same way and the two values would still compare equal.
    EXPECT_EQ(original.find("compile"), std::string::npos) << snippet;
  }
  js_freestate(J);
}

}  // namespace
}  // namespace nfkit::script
