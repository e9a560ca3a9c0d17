#include "platform/dockit/mupdf/cancel_poll.h"

#include <atomic>
#include <functional>
#include <utility>

#include "platform/dockit/dockit_testing.h"

namespace dockit {
namespace {

std::atomic<long> g_marks_until_stop{-1};
std::atomic<long> g_marks_drawn{0};
std::atomic<long> g_pages_until_stop{-1};

// A test's action, run once when its countdown of polls runs out.
struct PollHook {
  std::atomic<long> countdown{-1};
  std::function<void()> action;
};
PollHook g_before_mark;
PollHook g_before_search_page;

std::atomic_ref<int> CloseBook() { return std::atomic_ref<int>(PDFCloseBook); }
std::atomic_ref<int> CloseSearch() { return std::atomic_ref<int>(PDFCloseSearch); }

// Counts down a test hook that is armed (not negative); true when this call finds it at zero,
// which disarms it.
bool CountDown(std::atomic<long>& counter) {
  long left = counter.load();
  while (left >= 0) {
    if (counter.compare_exchange_weak(left, left - 1)) return left == 0;
  }
  return false;
}

void RunHook(PollHook& hook) {
  if (!CountDown(hook.countdown)) return;
  std::function<void()> action = std::move(hook.action);
  hook.action = nullptr;
  if (action) action();
}

void SetHook(PollHook& hook, long polls, std::function<void()> action) {
  hook.countdown.store(-1);
  hook.action = std::move(action);
  if (polls > 0 && hook.action) hook.countdown.store(polls - 1);
}

}  // namespace

bool CloseBookRaised() {
  RunHook(g_before_mark);
  return CloseBookRaisedAlready();
}

bool CloseBookRaisedAlready() { return CloseBook().load(std::memory_order_relaxed) == 1; }

void CountMark() {
  g_marks_drawn.fetch_add(1, std::memory_order_relaxed);
  // The hook holds the marks still to draw, less one: it fires on the last of them.
  if (CountDown(g_marks_until_stop)) CloseBook().store(1, std::memory_order_relaxed);
}

void ClearCloseSearch() { CloseSearch().store(0, std::memory_order_relaxed); }

bool TakeCloseSearch() {
  RunHook(g_before_search_page);
  if (CountDown(g_pages_until_stop)) CloseSearch().store(1, std::memory_order_relaxed);
  int expected = 1;
  return CloseSearch().compare_exchange_strong(expected, 0, std::memory_order_relaxed);
}

}  // namespace dockit

namespace dockit_testing {

void RaiseCloseBookAfterMarks(long marks) {
  if (marks == 0) std::atomic_ref<int>(PDFCloseBook).store(1);
  dockit::g_marks_until_stop.store(marks <= 0 ? -1 : marks - 1);
}
long MarksDrawn() { return dockit::g_marks_drawn.load(); }
void ResetMarkCount() { dockit::g_marks_drawn.store(0); }
void RaiseCloseSearchAfterPages(long pages) {
  dockit::g_pages_until_stop.store(pages < 0 ? -1 : pages);
}
void BeforeMarkPoll(long mark, std::function<void()> action) {
  dockit::SetHook(dockit::g_before_mark, mark, std::move(action));
}
void BeforeSearchPagePoll(long page, std::function<void()> action) {
  dockit::SetHook(dockit::g_before_search_page, page, std::move(action));
}

}  // namespace dockit_testing
