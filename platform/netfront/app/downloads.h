// Contents the browser does not show go to the download helper: the offer (slot 11) waits for
// TBrowserLib_ReplyHelper while the library holds the helper command; an accepted content
// becomes download 1, whose body goes to the application a piece at a time (slot 12, the next
// piece only after the reply: the loader reads no further meanwhile), and whose end (slot 13)
// says whether it came whole. One download runs at a time.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::app {

class DocumentFetch;

struct Download {
  TBrowserLib* lib = nullptr;
  TBrowserWindow window = 0;
  KitPtr<DocumentFetch> fetch;  // the fetch that brings it
  std::string url;
  std::string mimeType;
  std::string headers;
  TStream stream{};
  TContentSpec spec{};
  TContent content{};
  DownloadInfo info{};
  int32_t id = 0;            // THELPER_DOWNLOAD_ID once accepted
  bool accepted = false;
  bool pieceRaised = false;  // a piece waits for its reply
  size_t pieceTaken = 0;     // the reply came: bytes the loader may count as taken
  bool fetchEnded = false;   // the fetch is over (whole when `whole`)
  bool whole = false;
  bool ended = false;        // its end is told (or about to be)
  int64_t room = -1;         // the most it may bring: the free space where downloads go (-1
                             // unknown, no bound)

  // The fetch's side.
  size_t TakeBody(const char* data, size_t length);
  void End(bool cameWhole);
};

// Whether the helper takes a response of this type and address instead of the browser showing
// it (the browser's content determiner has the final word on the type).
bool HelperTakes(TBrowserLib* lib, const net::FetchResponse& response);
// Offers the content `fetch` brings to the helper; the library takes the fetch over.
void OfferDownload(TBrowserLib* lib, TBrowserWindow window, KitPtr<DocumentFetch> fetch,
                   const net::FetchResponse& response);
// The helper command the library holds for an offer was dropped by the application.
void DropOffer(TBrowserLib* lib);
// The kit drops the offer the application was asked about and has not answered (a navigation
// replaces it): the application hears so by the end of the content with THELPER_OFFER_ID and
// success 0, at once, so before any later offer.
void WithdrawOffer(TBrowserLib* lib);
// Ends every download and offer (the library goes).
void DropDownloads(TBrowserLib* lib);

}  // namespace nfkit::app
