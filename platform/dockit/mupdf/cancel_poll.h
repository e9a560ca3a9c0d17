// The stop flags that the host process defines (libdocview exports them) and another thread may
// raise at any time. Every access is atomic.
#pragma once

extern "C" {
extern int PDFCloseBook;
extern int PDFCloseSearch;
}

namespace dockit {

// True when the host asks the paint under way to stop. Called before each marking operation that
// is recorded or drawn.
bool CloseBookRaised();
// True when a paint that is about to begin finds the host asking it to stop.
bool CloseBookRaisedAlready();
// Counts one marking operation that is about to be drawn (for the test hook).
void CountMark();

// Clears PDFCloseSearch; called when a search starts.
void ClearCloseSearch();
// Called before each page a search examines: true (and the flag cleared) when the search must stop.
bool TakeCloseSearch();

}  // namespace dockit
