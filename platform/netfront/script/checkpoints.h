// Budget checkpoints in a script's text. mujs offers no hook inside its interpreter loop, so a
// page script that loops for ever could never be stopped. Before the kit compiles any code it
// writes a call of the step checkpoint into the text wherever execution can come round again:
//
//   while (c) ...           ->  while ((0).__nfStep()&&(c)) ...      (and the while of do-while)
//   for (i; c; u) ...       ->  for (i; (0).__nfStep()&&(c); u) ...  (for (;;): the call alone)
//   function f(a) { ...     ->  function f(a) {(0).__nfStep(); ...   (after a "use strict" prologue)
//   eval(s)                 ->  eval((0).__nfCode(s))                (the evaluated text gets them too)
//
// Loops inside mujs's built-ins never see these: the interpreter calls the same step checkpoint
// for their work through its budget (the matcher, the array, string and JSON methods; see
// third_party/mujs/LOCAL_CHANGES.md), and the array methods refuse a length no array could have
// (page_globals.cc).
//
// The checkpoints are reached through a number literal, on properties of Number.prototype that
// scripts can neither replace nor shadow. The step checkpoint answers true, so conditions keep
// their meaning. A for-in loop walks a list of names taken when it starts, so it needs none.
//
// The text is read the way mujs's own lexer reads it: the same white space and line ends,
// identifiers with \u escapes (so that "wh\u0069le" is found), and the same rule for telling a
// regular expression from a division, so that no loop can hide from the rewriting inside what
// this reader wrongly takes for a string, comment or expression. Text after a NUL byte is
// dropped, as mujs stops there too.
#pragma once

#include <string>
#include <string_view>

namespace nfkit::script {

inline constexpr char kStepCheckpoint[] = "__nfStep";
inline constexpr char kCodeCheckpoint[] = "__nfCode";

// `source` with its checkpoints. Text that is not valid JavaScript comes back with checkpoints
// wherever they fit; mujs then reports the error. May throw std::bad_alloc.
std::string InsertCheckpoints(std::string_view source);

}  // namespace nfkit::script
