// Array.prototype.sort over what pages give it: holes past a flat array's items (Array(10), a
// length set past them), undefined values, arrays kept as property tables, objects that only
// look like arrays, comparators that answer nonsense or change the array. The defined values
// come first in order, then the undefined ones, then the holes; a comparator is called with
// defined values only; nothing is read or written outside the array (the sanitizer build stops
// on any such access).
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/script/tests/mujs_interpreter.h"

namespace nfkit::script {
namespace {

using testing::Interpreter;

// show(a): the array's items, a hole as '_' (a run of them as _*count), undefined as 'u', and
// its length after '/'. `called` records each argument that a comparator made with `recording`
// is given; `calledOk()` says whether every one was a defined value.
constexpr char kHelpers[] =
    "function show(a) {"
    "  var out = [], holes = 0;"
    "  for (var i = 0; i < a.length; i++) {"
    "    if (!(i in a)) { holes++; continue }"
    "    if (holes) { out.push(holes > 1 ? '_*' + holes : '_'); holes = 0 }"
    "    out.push(a[i] === undefined ? 'u' : String(a[i]));"
    "  }"
    "  if (holes) out.push(holes > 1 ? '_*' + holes : '_');"
    "  return out.join(',') + ' /' + a.length;"
    "}"
    "var called = [];"
    "function recording(order) {"
    "  return function(x, y) { called.push(x, y); return order(x, y) };"
    "}"
    "function byValue(x, y) { return x < y ? -1 : x > y ? 1 : 0 }"
    "function calledOk() {"
    "  for (var i = 0; i < called.length; i++)"
    "    if (called[i] === undefined) return 'called with undefined';"
    "  return called.length ? 'called ok' : 'not called';"
    "}";

struct SortCase {
  const char* name;
  const char* code;  // its last value is the case's result
  const char* expected;
};

const SortCase kCases[] = {
    // A flat array whose length runs past its items.
    {"Array(10)", "show(Array(10).sort())", "_*10 /10"},
    {"length set past three items", "var a = [3, 2, 1]; a.length = 50; a.sort(); show(a)",
     "1,2,3,_*47 /50"},
    {"length set past three items, with a comparator",
     "var a = [3, 2, 1]; a.length = 50; a.sort(recording(byValue)); show(a) + ' ' + calledOk()",
     "1,2,3,_*47 /50 called ok"},
    {"Array(10), with a comparator", "show(Array(10).sort(recording(byValue))) + ' ' + calledOk()",
     "_*10 /10 not called"},
    // Undefined values after the defined ones, before the holes; never given to a comparator.
    {"undefined and a hole", "show([3, undefined, 1, , 2, undefined].sort())", "1,2,3,u,u,_ /6"},
    {"undefined and a hole, with a comparator",
     "var a = [3, undefined, 1, , 2, undefined]; a.sort(recording(byValue));"
     "show(a) + ' ' + calledOk()",
     "1,2,3,u,u,_ /6 called ok"},
    {"only undefined", "show([undefined, undefined].sort(recording(byValue))) + ' ' + calledOk()",
     "u,u /2 not called"},
    // Arrays kept as property tables, with the same values as flat ones: the same order.
    {"sparse",
     "var a = []; a[40] = 'b'; a[7] = undefined; a[3] = 'c'; a[20] = 'a';"
     "a.sort(recording(byValue)); show(a) + ' ' + calledOk()",
     "a,b,c,u,_*37 /41 called ok"},
    {"flat, defined values", "show(['b', 'c', 'a', undefined].sort())", "a,b,c,u /4"},
    {"property table, defined values",
     "var a = ['b', 'c', 'a', undefined]; a[1000] = 0; delete a[1000]; a.length = 4;"
     "show(a.sort())",
     "a,b,c,u /4"},
    {"dense, text order", "show([10, 9, 1, 100, 25].sort())", "1,10,100,25,9 /5"},
    {"dense, numeric order", "show([10, 9, 1, 100, 25].sort(function(x, y) { return x - y }))",
     "1,9,10,25,100 /5"},
    {"dense, descending",
     "var a = []; for (var i = 0; i < 1000; i++) a.push((i * 7919) % 1000);"
     "a.sort(function(x, y) { return y - x });"
     "var ok = true; for (var i = 0; i < 1000; i++) ok = ok && a[i] === 999 - i; ok",
     "true"},
    // Objects that only look like arrays.
    {"array-like object",
     "var o = {length: 5, 0: 'z', 2: 'a', 4: undefined}; Array.prototype.sort.call(o);"
     "show(o)",
     "a,z,u,_*2 /5"},
    {"a function", "typeof Array.prototype.sort.call(function(a, b, c) {})", "function"},
    {"a text", "String(Array.prototype.sort.call('cba'))", "cba"},
    // Comparators that do not order: the items are kept, only moved.
    {"comparator always 1", "[3, 1, 2].sort(function() { return 1 }).slice().sort().join()",
     "1,2,3"},
    {"comparator always -1", "[3, 1, 2].sort(function() { return -1 }).slice().sort().join()",
     "1,2,3"},
    {"comparator NaN", "[3, 1, 2].sort(function() { return NaN }).slice().sort().join()", "1,2,3"},
    // Comparators that change the array under the sort.
    {"comparator that empties the array",
     "var a = [5, 1, 4, 2, 3]; a.sort(function(x, y) { a.length = 0; return x - y }); a.length",
     "0"},
    {"comparator that makes the array a property table",
     "var a = [5, 1, 4, 2, 3]; a.sort(function(x, y) { a[100] = 1; return x - y });"
     "a.length + ' ' + a[100]",
     "101 1"},
};

TEST(ArraySortTest, DefinedValuesComeFirstThenUndefinedThenHoles) {
  for (const SortCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Interpreter interpreter;
    ASSERT_EQ(interpreter.Run(std::string(kHelpers) + "'ready'"), "ready");
    EXPECT_EQ(interpreter.Run(c.code), c.expected);
    EXPECT_EQ(interpreter.BlocksLeftWhenFreed(), 0);
  }
}

}  // namespace
}  // namespace nfkit::script
