/*
 * Drives ScriptPage through a RecordingHost and a shared DialogGate. Jobs are queued with
 * RunScript, RunHandler or RunAddress, run by Pump, and their results read back from the host. The
 * tests cover dialogs that hold a script until answered, jobs queued behind a waiting script,
 * handler cancellation, javascript: addresses, the document, location and element objects, errors,
 * step and time budgets, a slice shared between pages, stack and heap limits, and freeing a page
 * in the middle of a wait. Several tests change static or kit-wide state (TestClock::step, the kit
 * heap limit) and set it back before they end.
 */
#include "platform/netfront/script/script_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/script/tests/script_test_support.h"

namespace nfkit::script {
namespace {

using testing::RecordingHost;
using testing::TestClock;

// Members are destroyed in reverse order, so page_ goes before the host and gate it points to.
class ScriptPageTest : public ::testing::Test {
 protected:
  ScriptPageTest() {
    settings_.sliceMs = 0;  // a loaded machine must not make a script yield where a test waits
    page_ = std::make_unique<ScriptPage>(&host_, &gate_, settings_);
  }

  // The new page is built before the assignment destroys the old one. For a short time both exist
  // and share the host and gate.
  void Reset(const ScriptSettings& settings) {
    page_ = std::make_unique<ScriptPage>(&host_, &gate_, settings);
  }
  // Queues a page script and runs what can run now.
  JobId Run(const std::string& source) {
    const JobId job = page_->RunScript(source, "test.js");
    // A refused job gets id 0, as the address test shows, so each script queued here must be
    // accepted.
    EXPECT_GT(job, 0);
    page_->Pump();
    return job;
  }
  // With the default empty errorPart, find("") returns 0, so only the outcome is checked.
  void ExpectEnd(JobId job, JobOutcome outcome, const std::string& errorPart = "") {
    const JobResult& result = host_.ResultOf(job);
    EXPECT_EQ(result.outcome, outcome) << result.error;
    EXPECT_NE(result.error.find(errorPart), std::string::npos) << result.error;
  }
  // The cap of 1000 passes makes a job that never ends fail the test instead of hanging it.
  void PumpAll() {
    for (int passes = 0; page_->HasWork() && passes < 1000; ++passes) page_->Pump();
  }

  RecordingHost host_;
  DialogGate gate_;
  ScriptSettings settings_;
  std::unique_ptr<ScriptPage> page_;
};

// Each dialog is raised with its text, holds the script until its answer, refuses a reply of
// another kind, and the script goes on with the answer it was given.
TEST_F(ScriptPageTest, EachDialogWaitsForItsAnswerAndTheScriptSeesIt) {
  struct Case {
    const char* script;
    DialogKind kind;
    const char* message;
    const char* defaultText;
    // Each reply returns 0 when accepted and -1 when refused. The captureless lambdas below
    // convert to these function pointers.
    int32_t (*reply)(DialogGate&);
    int32_t (*wrongReply)(DialogGate&);
    const char* title;
  };
  const auto alert = [](DialogGate& g) { return g.ReplyAlert(); };
  const auto ok = [](DialogGate& g) { return g.ReplyConfirm(1); };
  const auto cancel = [](DialogGate& g) { return g.ReplyConfirm(0); };
  const auto ann = [](DialogGate& g) { return g.ReplyPrompt(1, "Ann"); };
  const auto nullText = [](DialogGate& g) { return g.ReplyPrompt(1, nullptr); };
  const auto cancelPrompt = [](DialogGate& g) { return g.ReplyPrompt(0, "ignored"); };
  // wrongReply is a reply of another kind than the raised dialog. Replying to a prompt with null
  // text gives an empty string ("[]"), and cancelling a prompt gives null, whatever text came with
  // it.
  const Case cases[] = {
      {"alert('Hello ' + 1); document.title = 'after'", DialogKind::Alert, "Hello 1", "", alert,
       ok, "after"},
      {"document.title = confirm('Go on?')", DialogKind::Confirm, "Go on?", "", ok, alert, "true"},
      {"document.title = confirm('Go on?')", DialogKind::Confirm, "Go on?", "", cancel, ann,
       "false"},
      {"document.title = prompt('Name?', 'guest')", DialogKind::Prompt, "Name?", "guest", ann,
       cancel, "Ann"},
      {"document.title = '[' + prompt('Name?') + ']'", DialogKind::Prompt, "Name?", "", nullText,
       alert, "[]"},
      {"document.title = prompt('Name?', 'guest')", DialogKind::Prompt, "Name?", "guest",
       cancelPrompt, ok, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh host per case empties the dialog list. Its title starts as "start", so the unchanged
    // title below shows the script stopped before its assignment.
    host_ = RecordingHost();
    const JobId job = Run(c.script);
    ASSERT_EQ(host_.dialogs.size(), 1u);
    EXPECT_EQ(host_.dialogs[0].kind, c.kind);
    EXPECT_EQ(host_.dialogs[0].message, c.message);
    EXPECT_EQ(host_.dialogs[0].defaultText, c.defaultText);
    EXPECT_TRUE(page_->WaitingForDialog());
    EXPECT_EQ(host_.title, "start");

    // The refused reply leaves the dialog open, so a pump still cannot finish the job.
    EXPECT_EQ(c.wrongReply(gate_), -1);
    page_->Pump();
    EXPECT_FALSE(host_.Done(job));
    EXPECT_EQ(c.reply(gate_), 0);
    EXPECT_EQ(c.reply(gate_), -1);  // answered already
    // Once answered, the script is runnable again, so the page reports work until the next pump
    // ends it.
    EXPECT_TRUE(page_->HasWork());
    page_->Pump();
    EXPECT_TRUE(host_.Done(job));
    EXPECT_EQ(host_.ResultOf(job).outcome, JobOutcome::Completed);
    EXPECT_EQ(host_.title, c.title);
    EXPECT_FALSE(page_->Busy());
  }
}

TEST_F(ScriptPageTest, AnAnswerGivenWhileTheDialogIsRaisedLetsTheScriptGoOnAtOnce) {
  // The host answers from inside the raise. Both confirms then return within this one Pump,
  // without a second pass.
  host_.answerAtOnce = [this](const DialogRequest&) { EXPECT_EQ(gate_.ReplyConfirm(1), 0); };
  const JobId job = Run("document.title = confirm('a') + ',' + confirm('b')");
  EXPECT_TRUE(host_.Done(job));
  EXPECT_EQ(host_.title, "true,true");
  EXPECT_EQ(host_.dialogs.size(), 2u);
}

// One dialog waits at a time in the whole kit: another page's dialog is refused without asking.
TEST_F(ScriptPageTest, ADialogOfAnotherPageIsRefusedWhileOneWaits) {
  Run("alert('first')");
  ASSERT_TRUE(gate_.Waiting());

  RecordingHost otherHost;
  ScriptPage other(&otherHost, &gate_, settings_);
  // The first page's alert holds the gate. Each dialog here returns at once without reaching the
  // host: alert gives undefined, confirm false, prompt null, and join turns the first and last
  // into empty text.
  const JobId job = other.RunScript(
      "document.title = [alert('x'), confirm('y'), prompt('z', 'd')].join(',') + '|'", "b.js");
  other.Pump();
  EXPECT_TRUE(otherHost.Done(job));
  EXPECT_EQ(otherHost.title, ",false,|");  // undefined and null join as empty
  EXPECT_TRUE(otherHost.dialogs.empty());

  // Answering the first page's alert lets its script end, so its page is no longer busy.
  EXPECT_EQ(gate_.ReplyAlert(), 0);
  PumpAll();
  EXPECT_FALSE(page_->Busy());
}

// While a script waits, the page's other jobs wait behind it and then run in their order.
TEST_F(ScriptPageTest, JobsQueueBehindAWaitingScriptAndRunInOrder) {
  host_.elements[7] = {{"id", "link"}};
  const JobId first = Run("document.title = 'a'; alert('wait'); document.title += 'b'");
  const JobId second = page_->RunScript("document.title += 'c'", "second.js");
  const JobId handler = page_->RunHandler(7, "document.title += 'd'", "onclick");
  const JobId address = page_->RunAddress("javascript:void(document.title += 'e')");
  // All four jobs wait behind the alert. The page is busy, yet it has nothing it can run, so
  // HasWork is false.
  page_->Pump();
  EXPECT_EQ(host_.title, "a");
  EXPECT_TRUE(host_.finished.empty());
  EXPECT_TRUE(page_->Busy());
  EXPECT_FALSE(page_->HasWork());

  ASSERT_EQ(gate_.ReplyAlert(), 0);
  // One pump after the answer runs the rest of the first script and then the three queued jobs, in
  // the order they were queued.
  page_->Pump();
  EXPECT_EQ(host_.title, "abcde");
  ASSERT_EQ(host_.finished.size(), 4u);
  EXPECT_EQ(host_.finished[0].job, first);
  EXPECT_EQ(host_.finished[1].job, second);
  EXPECT_EQ(host_.finished[2].job, handler);
  EXPECT_EQ(host_.finished[3].job, address);
}

TEST_F(ScriptPageTest, HandlersRunWithTheElementAsThisAndReturnFalseCancels) {
  host_.elements[3] = {{"id", "next"}, {"href", "http://example.org/next.html"}};
  struct Case {
    const char* body;
    bool cancel;
  };
  const Case cases[] = {
      {"document.title = this.href + ' ' + this.id; return false", true},
      {"return true", false},
      {"document.title = 'no return'", false},
      {"return 0", false},  // only false itself cancels
  };
  for (const Case& c : cases) {
    const JobId job = page_->RunHandler(3, c.body, "onclick");
    page_->Pump();
    EXPECT_EQ(host_.ResultOf(job).outcome, JobOutcome::Completed) << c.body;
    EXPECT_EQ(host_.ResultOf(job).cancelDefault, c.cancel) << c.body;
  }
  // Only the third case set the title, and no later case changed it.
  EXPECT_EQ(host_.title, "no return");

  // A handler that asks first: cancelled by the answer.
  for (int answer : {0, 1}) {
    const JobId job = page_->RunHandler(3, "return confirm('Leave?')", "onsubmit");
    page_->Pump();
    ASSERT_EQ(gate_.ReplyConfirm(answer), 0);
    page_->Pump();
    EXPECT_EQ(host_.ResultOf(job).cancelDefault, answer == 0);
  }
}

TEST_F(ScriptPageTest, AJavaScriptAddressReplacesThePageOnlyWithAStringValue) {
  struct Case {
    const char* address;
    bool replaces;
    const char* html;
  };
  // Only a string value replaces the page, and it does so after percent-decoding ("%3C" becomes
  // "<"). The scheme is matched after leading blanks and in any case. A number value or void
  // leaves the page alone, though void's side effect on the title still happens.
  const Case cases[] = {
      {"javascript:'<p>' + (1 + 1) + '</p>'", true, "<p>2</p>"},
      {"  JavaScript:'%3Cb%3Ex%20y%3C/b%3E'", true, "<b>x y</b>"},
      {"javascript:1 + 1", false, ""},
      {"JAVASCRIPT:void(document.title = 'set')", false, ""},
  };
  for (const Case& c : cases) {
    const JobId job = page_->RunAddress(c.address);
    ASSERT_GT(job, 0) << c.address;
    page_->Pump();
    EXPECT_EQ(host_.ResultOf(job).outcome, JobOutcome::Completed) << c.address;
    EXPECT_EQ(host_.ResultOf(job).replacesPage, c.replaces) << c.address;
    EXPECT_EQ(host_.ResultOf(job).pageHtml, c.html) << c.address;
  }
  EXPECT_EQ(host_.title, "set");
  // Other schemes and a misspelled scheme are refused with id 0. IsJavaScriptAddress also skips
  // tabs but does not accept a space inside the word.
  EXPECT_EQ(page_->RunAddress("http://example.org/"), 0);
  EXPECT_EQ(page_->RunAddress("javascrip:1"), 0);
  EXPECT_TRUE(IsJavaScriptAddress("\t jAvAsCrIpT:x"));
  EXPECT_FALSE(IsJavaScriptAddress("java script:x"));
}

TEST_F(ScriptPageTest, DocumentWriteHandsItsTextToTheHost) {
  // write joins its arguments into one text, with 6 * 7 written as "42". writeln adds "\n".
  Run("document.write('<b>', 6 * 7, '</b>'); document.writeln('line')");
  EXPECT_EQ(host_.written, (std::vector<std::string>{"<b>42</b>", "line\n"}));
}

TEST_F(ScriptPageTest, LocationAndWindowOpenReachTheHost) {
  // Every way of reading the location gives the host's location. Every way of assigning it
  // navigates, in order. window.open returns null, and open() with no arguments records an empty
  // address and name joined by a space.
  const JobId job = Run(
      "document.title = location.href + ' ' + document.location + ' ' + window.location.href;"
      "location.href = 'next.html'; window.location = 'b.html'; document.location = 'c.html';"
      "location = 'd.html';"
      "var w = window.open('pop.html', 'side'); open();"
      "if (w !== null) throw new Error('a window object')");
  EXPECT_EQ(host_.ResultOf(job).outcome, JobOutcome::Completed) << host_.ResultOf(job).error;
  const std::string here = host_.location;
  EXPECT_EQ(host_.title, here + " " + here + " " + here);
  EXPECT_EQ(host_.navigations,
            (std::vector<std::string>{"next.html", "b.html", "c.html", "d.html"}));
  EXPECT_EQ(host_.windows, (std::vector<std::string>{"pop.html side", " "}));
}

TEST_F(ScriptPageTest, ElementsAreFoundByIdAndTheirPropertiesKeptByThePage) {
  // Assigning value reaches the host's element as the text "42". The expando mine stays on the
  // page's object as a number. A missing id gives null, which joins as empty. Two lookups of one
  // id return the same object.
  host_.elements[5] = {{"id", "field"}, {"value", "old"}};
  const JobId job = Run(
      "var e = document.getElementById('field');"
      "e.value = 42; e.mine = 7;"
      "document.title = [e.value, e.id, e.mine, typeof e.mine,"
      "  document.getElementById('none'), e === document.getElementById('field')].join(',')");
  EXPECT_EQ(host_.ResultOf(job).outcome, JobOutcome::Completed) << host_.ResultOf(job).error;
  EXPECT_EQ(host_.title, "42,field,7,number,,true");
  EXPECT_EQ(host_.elements[5]["value"], "42");
}

TEST_F(ScriptPageTest, ErrorsEndTheJobAndThePageGoesOn) {
  // Each Run pumps at once, so the failures are already recorded when the next job is queued, and
  // a failure does not stop the jobs after it.
  const JobId syntax = Run("var = ;");
  const JobId thrown = Run("document.title = 'before'; throw new TypeError('bad')");
  const JobId after = Run("document.title += ' after'");
  ExpectEnd(syntax, JobOutcome::Failed, "SyntaxError");
  ExpectEnd(thrown, JobOutcome::Failed, "TypeError: bad");
  ExpectEnd(after, JobOutcome::Completed);
  EXPECT_EQ(host_.title, "before after");
}

// Loops in every form, also in code made at run time and in code that catches the stop, are
// stopped at the step budget, and so is the work inside built-ins (a backtracking match, a sort
// or a concat of holes), also when the script catches the stop and calls again. A walk longer
// than any array could be is refused at once. The page's next script runs as usual.
TEST_F(ScriptPageTest, ARunawayScriptIsStopped) {
  ScriptSettings settings = settings_;
  // A budget of 20,000 steps stops each runaway below well before a test would wait noticeably.
  settings.stepBudget = 20000;
  Reset(settings);
  struct Case {
    const char* source;
    JobOutcome outcome;
  };
  // Stopped jobs end with an error containing "too long". Array-like walks whose length could not
  // belong to an array are refused at once as Failed, with "array too long".
  const JobOutcome stopped = JobOutcome::Stopped;
  const JobOutcome refused = JobOutcome::Failed;
  const Case runaways[] = {
      {"while (true) {}", stopped},
      {"for (;;);", stopped},
      {"var i = 0; do { i++ } while (i > 0)", stopped},
      {"for (var i = 0; i >= 0; i++) {}", stopped},
      {"wh\\u0069le (1);", stopped},
      {"eval('while (1);')", stopped},
      {"eval(\"eval('for (;;);')\")", stopped},
      {"new Function('a', 'while (a) {}')(1)", stopped},
      {"(function(){}).constructor('while (1);')()", stopped},
      {"try { while (1) {} } catch (e) {} for (;;) { try { while (1); } catch (e) {} }", stopped},
      {"function f(n) { try { f(n + 1) } catch (e) { f(n + 1) } } f(0)", stopped},
      {"var o = { get x() { try { return this.x } catch (e) { return this.x } } }; o.x", stopped},
      {"[1, 2].forEach(function again() { try { [1, 2].forEach(again) } catch (e) {} })", stopped},
      {"/(a+)+$/.test(Array(45).join('a') + '!')", stopped},
      {"var r = /(a|aa)+$/, s = Array(45).join('a') + '!';"
       "try { r.exec(s) } catch (e) {} try { s.replace(r, 'x') } catch (e) {} s.split(r)", stopped},
      {"var a = []; a[5e6] = 1; a.sort()", stopped},
      {"var a = []; a[5e6] = 1; [].concat(a)", stopped},
      {"var a = []; a[5e6] = 1; a.concat([1])", stopped},
      {"Array.prototype.indexOf.call({length: 4e9}, 1)", refused},
      {"[].forEach.call({length: 1e10}, function() {})", refused},
      {"Array.prototype.reverse.call({length: 3e9})", refused},
      {"[].join.call({length: Infinity})", refused},
  };
  for (const Case& c : runaways) {
    SCOPED_TRACE(c.source);
    ExpectEnd(Run(c.source), c.outcome, c.outcome == stopped ? "too long" : "array too long");
  }
  // The same state still works after the stops. A nested match on 44 'a's with nothing after them
  // succeeds quickly, so it gives true within the budget.
  JobId next = Run(
      "var a = [3, 1, 2]; a.push(4); a.sort(); document.title = a.concat([5]).join('-') +"
      "  ' ' + a.indexOf(2) + ' ' + Array.prototype.slice.call({length: 1, 0: 'x'}, 0) +"
      "  ' ' + /^(a+)+$/.test(Array(45).join('a')) + ' ' + 'x-y'.replace(/-/g, '+')");
  ExpectEnd(next, JobOutcome::Completed);
  EXPECT_EQ(host_.title, "1-2-3-4-5 1 x true x+y");
}

TEST_F(ScriptPageTest, AScriptYieldsAfterItsSliceAndIsStoppedAtItsTimeBudget) {
  // TestClock::step is static, so this test sets it back to 0 at its end to keep other tests on a
  // still clock.
  TestClock::step = 1;  // each look at the clock costs a millisecond
  ScriptSettings settings;
  settings.clock = &TestClock::Read;
  settings.sliceMs = 20;
  // With runBudgetMs 0, this test expects a long script to finish across many slices and an
  // endless match to keep going, so no overall stop applies here.
  settings.runBudgetMs = 0;
  Reset(settings);
  const JobId finite = Run("var n = 0; while (n < 200000) n++; document.title = 'counted ' + n");
  int passes = 1;
  while (page_->HasWork()) {
    EXPECT_FALSE(host_.Done(finite));
    EXPECT_TRUE(page_->Busy());
    page_->Pump();
    ++passes;
  }
  // More than two passes means the count yielded at least once before it ended.
  EXPECT_GT(passes, 2);
  EXPECT_EQ(host_.ResultOf(finite).outcome, JobOutcome::Completed);
  EXPECT_EQ(host_.title, "counted 200000");

  // A match that backtracks for ever yields between slices in the middle of the match.
  passes = 1;
  const JobId backtracking = Run("/(a+)+$/.test(Array(45).join('a') + '!')");
  // The match must still be running after four more pumps, so passes reaches 5 with the job
  // unfinished.
  for (; page_->HasWork() && passes < 5; ++passes) {
    EXPECT_FALSE(host_.Done(backtracking));
    page_->Pump();
  }
  EXPECT_EQ(passes, 5);
  EXPECT_FALSE(host_.Done(backtracking));

  // A fresh page with a 100 ms budget drops the unfinished match left from above.
  settings.runBudgetMs = 100;
  Reset(settings);
  host_ = RecordingHost();
  const JobId endless = Run("for (;;) {}");
  const JobId endlessMatch = Run("/(a+)+$/.test(Array(45).join('a') + '!')");
  const JobId after = Run("document.title = 'after'");
  PumpAll();
  EXPECT_EQ(host_.ResultOf(endless).outcome, JobOutcome::Stopped);
  EXPECT_EQ(host_.ResultOf(endlessMatch).outcome, JobOutcome::Stopped);
  EXPECT_EQ(host_.ResultOf(after).outcome, JobOutcome::Completed);
  EXPECT_EQ(host_.title, "after");
  TestClock::step = 0;
}

// Pages that share a pass share its slice: while one page's long script has it, another page's
// script waits for a later pass; no pass runs scripts for much longer than one slice (the test
// clock moves a millisecond at each look); and both pages' scripts reach their end.
TEST_F(ScriptPageTest, PagesThatShareAPassShareItsSlice) {
  TestClock::step = 1;
  // One PassSlice shared by both pages makes them draw on a single slice in each pass. Start opens
  // that slice at the top of each loop.
  PassSlice pass;
  ScriptSettings settings;
  settings.clock = &TestClock::Read;
  settings.sliceMs = 20;
  settings.runBudgetMs = 100;
  settings.pass = &pass;
  Reset(settings);
  RecordingHost otherHost;
  ScriptPage other(&otherHost, &gate_, settings);
  const JobId endless = page_->RunScript("for (;;) {}", "endless.js");
  const JobId counting = other.RunScript(
      "var n = 0; while (n < 10000) n++; document.title = 'counted ' + n", "counting.js");
  const JobId quick = other.RunScript("document.title += ' then quick'", "quick.js");

  int passes = 0;
  for (; (page_->Busy() || other.Busy()) && passes < 100; ++passes) {
    pass.Start();
    page_->Pump();
    other.Pump();
    // Each clock read costs 1 ms, so a pass may overrun the 20 ms slice by a read or two, but by
    // no more than 2 ms.
    EXPECT_LE(pass.UsedMs(), settings.sliceMs + 2) << "pass " << passes;
    // The endless script is first in every pass: the other page gets no time until it stops.
    if (!host_.Done(endless)) {
      EXPECT_FALSE(otherHost.Done(counting));
    }
  }
  EXPECT_EQ(host_.ResultOf(endless).outcome, JobOutcome::Stopped);
  EXPECT_EQ(otherHost.ResultOf(counting).outcome, JobOutcome::Completed);
  EXPECT_EQ(otherHost.ResultOf(quick).outcome, JobOutcome::Completed);
  EXPECT_EQ(otherHost.title, "counted 10000 then quick");
  // A 100 ms budget in slices of 20 ms needs more than 100 / 20 = 5 passes before the endless
  // script stops.
  EXPECT_GT(passes, 100 / 20);  // the endless script alone needed its budget's worth of slices
  TestClock::step = 0;
}

TEST_F(ScriptPageTest, RunawayRecursionIsStoppedWithinTheScriptStack) {
  const JobId plain = Run("function f() { return f() } f()");
  // Assigning o to the title calls its toString, which assigns this again. The recursion runs
  // through native conversion rather than plain script calls.
  const JobId throughNatives =
      Run("var o = { toString: function() { return document.title = this } };"
          "document.title = o");
  // The matcher recurses once for each character that a repeated group takes.
  const JobId deepMatch = Run("/^(?:a|b)*c/.test(Array(5000).join('ab'))");
  // The text nests 4,999 arrays, which the parser should refuse with an overflow, while the 199
  // levels of the next job parse and stringify.
  const JobId deepJson = Run("JSON.parse(Array(5000).join('[') + Array(5000).join(']'))");
  const JobId deepText = Run("JSON.stringify(JSON.parse(Array(200).join('[') + Array(200).join(']')))");
  ExpectEnd(plain, JobOutcome::Failed, "overflow");
  ExpectEnd(throughNatives, JobOutcome::Failed, "overflow");
  ExpectEnd(deepMatch, JobOutcome::Failed, "regexec");
  ExpectEnd(deepJson, JobOutcome::Failed, "overflow");
  ExpectEnd(deepText, JobOutcome::Completed);
  // Whatever the nesting, the script stack these jobs used stays below 200 KB.
  EXPECT_LT(page_->StackHighWater(), 200u * 1024);
}

// HeapLimit sets the kit heap's limit relative to what is in use now. On leaving its scope it sets
// the limit back to 0, the value these tests use to lift it.
class HeapLimit {
 public:
  explicit HeapLimit(int64_t bytes) { Heap::Kit().SetLimit(Heap::Kit().InUse() + bytes); }
  ~HeapLimit() { Heap::Kit().SetLimit(0); }
};

TEST_F(ScriptPageTest, TheHeapLimitRefusesAHugeAllocationAndThePageIsFreedWhole) {
  // The fixture's page is freed first, so `before` does not count it.
  page_.reset();
  const int64_t before = Heap::Kit().InUse();
  {
    HeapLimit limit(4 << 20);
    page_ = std::make_unique<ScriptPage>(&host_, &gate_, settings_);
    // Every way a built-in grows memory ends in the script's error, never past the limit.
    const char* const growing[] = {
        "var s = 'x'; for (;;) s += s;",
        "Array(1e6).join('0123456789')",
        "var a = [], b; for (var i = 0; i < 16; i++) { b = [a, a, 'xxxxxxxx']; a = b }"
        "JSON.stringify(a)",
        "JSON.stringify(Array(2e5).join('ab'), null, 10).split('')",
        "Array(5e5).join('0123456789').replace(/\\d/g, 'xy')",
        "Array(5e5).join('ab').match(/a/g)",
        "JSON.parse('[' + Array(3e5).join('\"abcdef\",') + '1]')",
        "var a = []; for (;;) a.push(a.length, 'x')",
        "var a = []; for (var i = 0; i < 1e5; i++) a.push(i); a[2e5] = 1",
        "var s = Array(3e5).join('ab'); s.replace(/a/g, function(m) { return m + m })",
    };
    for (const char* script : growing) {
      SCOPED_TRACE(script);
      // The appended title assignment would run only if the growth ended without an error. A
      // script that fit the limit would then complete and fail the expectation.
      ExpectEnd(Run(std::string(script) + "; document.title = 'done'"), JobOutcome::Failed,
                "out of memory");
    }
    const JobId next = Run("document.title = 'small ' + [1, 2, 3].join('')");
    ExpectEnd(next, JobOutcome::Completed);
    EXPECT_EQ(host_.title, "small 123");
    // The live page's state and script stack are charged to the kit heap, so use stays above the
    // baseline until the page is freed.
    EXPECT_GT(Heap::Kit().InUse(), before);  // the state and its stack are accounted
    // The page is freed while the limit still holds. The check after the scope then shows every
    // block came back.
    page_.reset();
  }
  EXPECT_EQ(Heap::Kit().InUse(), before);
}

// A page that goes away while its script waits, in the middle of built-ins that hold memory of
// their own: everything is given back, and the dialog's reply finds nothing to answer.
TEST_F(ScriptPageTest, APageFreedWhileItsScriptWaitsGivesEverythingBack) {
  page_.reset();
  const int64_t before = Heap::Kit().InUse();
  // Each script ends up waiting on a dialog raised from inside a built-in (a sort comparator,
  // toJSON, a replace callback, a join separator's toString), or after filling an array.
  const char* waiting[] = {
      "var big = []; for (var i = 0; i < 1000; i++) big.push('x' + i); alert('never answered')",
      "[3, 1, 2].sort(function(a, b) { alert('sorting'); return a - b })",
      "JSON.stringify({ toJSON: function() { return confirm('?') } })",
      "'abc'.replace(/b/, function() { return prompt('b?') })",
      "[1, 2].join(String({ toString: function() { alert('joining'); return ',' } }))",
  };
  for (const char* source : waiting) {
    // Each pass builds a new page. The one before it was freed at the end of the pass, so the heap
    // starts at `before` each time.
    page_ = std::make_unique<ScriptPage>(&host_, &gate_, settings_);
    page_->RunScript(source, "wait.js");
    page_->RunScript("document.title = 'never runs'", "after.js");
    page_->Pump();
    ASSERT_TRUE(page_->WaitingForDialog()) << source;
    // Freeing the page while it waits releases the gate, so the reply that follows is refused.
    // Every block the script and the built-in held returns to the kit heap.
    page_.reset();
    EXPECT_FALSE(gate_.Waiting());
    EXPECT_EQ(gate_.ReplyAlert(), -1);
    EXPECT_EQ(Heap::Kit().InUse(), before) << source;
  }
  // The second script of each page never ran, so the title set at the host's start is unchanged.
  EXPECT_EQ(host_.title, "start");
}

}  // namespace
}  // namespace nfkit::script
