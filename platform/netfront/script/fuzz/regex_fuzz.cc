// Page scripts with regular expressions in them: a pattern, its flags, a subject and a
// replacement from the input, put through every built-in that matches (test, exec, match,
// search, replace with text and with a function, split), then the input's own script text.
// Every job must end within its step budget, however the pattern backtracks or nests, and the
// page must give back all it held.
//
// Input: one byte of flags (bit 0 g, bit 1 i, bit 2 m), then the pattern, the subject, the
// replacement and a script, separated by 0xFF bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/script/script_page.h"
#include "platform/netfront/script/tests/script_test_support.h"

namespace {

using namespace nfkit::script;

int32_t StillClock() { return 0; }

// `text` as a JavaScript string literal: every byte that is not a letter or digit escaped.
std::string Literal(std::string_view text) {
  std::string out = "'";
  for (const unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out + "'";
}

std::string_view NextPart(std::string_view& rest) {
  const size_t cut = rest.find('\xff');
  const std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  nfkit::Heap& heap = nfkit::Heap::Kit();
  const int64_t before = heap.InUse();
  heap.SetLimit(before + (8 << 20));
  {
    std::string flags;
    if (data[0] & 1) flags += 'g';
    if (data[0] & 2) flags += 'i';
    if (data[0] & 4) flags += 'm';
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string pattern = Literal(NextPart(rest));
    const std::string subject = Literal(NextPart(rest));
    const std::string replacement = Literal(NextPart(rest));
    const std::string_view script = NextPart(rest);

    testing::RecordingHost host;
    DialogGate gate;
    ScriptSettings settings;
    settings.stepBudget = 500;
    settings.sliceMs = 0;
    settings.runBudgetMs = 0;
    settings.clock = &StillClock;
    ScriptPage page(&host, &gate, settings);
    const std::string uses =
        "var r = new RegExp(" + pattern + ", '" + flags + "'), s = " + subject +
        ", t = " + replacement + ", out = [];"
        "function each(f) { try { out.push(String(f())) } catch (e) { out.push(e.message) } }"
        "each(function() { return r.test(s) }); each(function() { return r.exec(s) });"
        "each(function() { return s.match(r) }); each(function() { return s.search(r) });"
        "each(function() { return s.replace(r, t) });"
        "each(function() { return s.replace(r, function(m, a) { return a + m.length }) });"
        "each(function() { return s.split(r, 64) });"
        "document.title = out.join('|').slice(0, 200);";
    const JobId built = page.RunScript(uses, "regex.js");
    const JobId own = page.RunScript(script, "own.js");
    for (int pass = 0; pass < 16 && page.Busy(); ++pass) {
      page.Pump();
      // The input's own script may ask: whichever dialog waits is answered.
      if (page.WaitingForDialog() && gate.ReplyAlert() != 0 && gate.ReplyConfirm(0) != 0) {
        gate.ReplyPrompt(0, nullptr);
      }
    }
    if (page.Busy()) __builtin_trap();  // with no time slices, every job ends within its steps
    if (built <= 0 || !host.Done(built) || (own > 0 && !host.Done(own))) __builtin_trap();
  }
  if (heap.InUse() != before) __builtin_trap();
  heap.SetLimit(0);
  return 0;
}
