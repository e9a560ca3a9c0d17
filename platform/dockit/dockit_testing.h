// Test hooks of the document kit stand-in. Product code never includes this.
#pragma once

namespace dockit_testing {

// After `marks` more marking operations of any paint, the kit stores 1 into PDFCloseBook itself,
// as another thread calling the stop would. A negative count turns the hook off (the default).
void RaiseCloseBookAfterMarks(long marks);

// Marking operations drawn (not skipped) since the last call of ResetMarkCount.
long MarksDrawn();
void ResetMarkCount();

// The same for PDFCloseSearch: raised after the search has examined `pages` more pages.
void RaiseCloseSearchAfterPages(long pages);

}  // namespace dockit_testing
