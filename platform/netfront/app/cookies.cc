// The cookie file's entry points. The kit keeps no cookies yet, so there is nothing to read into
// a store and nothing to write: a save must not replace a cookie file whose cookies were never
// read, so it writes nothing and says so (0), with or without a cookie file.
#include "platform/netfront/app/records.h"

extern "C" {

int32_t TBrowserLib_SaveCookieEntries(TBrowserLib*) { return 0; }

void TBrowserLib_LoadCookieEntries(TBrowserLib*) {}

}  // extern "C"
