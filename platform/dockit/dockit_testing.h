// Test hooks of the document kit stand-in. Product code never includes this.
#pragma once

#include <functional>

namespace dockit_testing {

// After `marks` more marking operations of any paint, the kit stores 1 into PDFCloseBook itself,
// as another thread calling the stop would. A negative count turns the hook off (the default).
void RaiseCloseBookAfterMarks(long marks);

// Marking operations drawn (not skipped) since the last call of ResetMarkCount.
long MarksDrawn();
void ResetMarkCount();

// The same for PDFCloseSearch: raised after the search has examined `pages` more pages.
void RaiseCloseSearchAfterPages(long pages);

// Runs `action` once, on the thread that paints, right before the kit polls PDFCloseBook for its
// `mark`-th marking operation from now on (1: the next one), whether it records the page or
// draws it. A test lets a thread of its own raise the flag there and waits until it has. A count
// of 0 or less turns the hook off.
void BeforeMarkPoll(long mark, std::function<void()> action);

// Likewise right before the search polls PDFCloseSearch for its `page`-th page from now on.
void BeforeSearchPagePoll(long page, std::function<void()> action);

}  // namespace dockit_testing
