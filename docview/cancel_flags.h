// The two process-wide stop flags. libdocview defines them; the document kit polls them while it
// paints (PDFCloseBook) and searches (PDFCloseSearch). Another thread may store 1 at any time, so
// every read and write goes through std::atomic_ref.
#pragma once

extern "C" {
extern int PDFCloseBook;
extern int PDFCloseSearch;
}
