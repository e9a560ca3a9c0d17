#include "platform/netfront/app/downloads.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/base/file_name.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/nf_viewport.h"
#include "platform/netfront/include/slim_file_peers.h"

namespace nfkit::app {
namespace {

// The largest piece handed to the application at a time.
constexpr size_t kPieceBytes = 32 * 1024;

int32_t NextKey() {
  static int32_t key = 0;
  key = key == INT32_MAX ? 1 : key + 1;
  return key;
}

KitPtr<Download>& OfferOf(TBrowserLib* lib) { return LibImpl(lib)->offer; }
KitPtr<Download>& ActiveOf(TBrowserLib* lib) { return LibImpl(lib)->download; }

void CancelFetchOf(Download& download) {
  if (download.fetch && !download.fetch->finished) {
    CancelFetch(download.lib, download.fetch->id);
    download.fetch->finished = true;
  }
}

// Takes the library's helper command off it, when it is the offer's.
void ReleaseCommand(TBrowserLib* lib) {
  CommandRecord* command = static_cast<CommandRecord*>(lib->currentCommand);
  if (command == nullptr || !command->helper) return;
  DropHeldCommand(lib);
}

// Tells the application the download ended, at the next pass (never inside the loader).
void TellEnd(Download& download, bool whole) {
  if (download.ended) return;
  download.ended = true;
  TBrowserLib* lib = download.lib;
  int32_t success = whole ? 1 : 0;
  Defer(lib, [lib, success] {
    Download* active = ActiveOf(lib).get();
    if (active == nullptr) return;
    KitPtr<PendingRequest> request =
        MakeRequest(TBROWSERLIB_SLOT_HELPER_DONE, active->window, [lib](const RequestAnswer&) {
          // Acknowledged: the download and its information go.
          KitPtr<Download> gone = std::move(ActiveOf(lib));
          if (gone) CancelFetchOf(*gone);
        });
    if (!request) {
      // No room to tell it: the download goes untold rather than block every later one.
      KitPtr<Download> gone = std::move(ActiveOf(lib));
      CancelFetchOf(*gone);
      return;
    }
    request->number = active->id;
    request->number2 = success;
    request->FillRecord();
    RaiseRequest(lib, std::move(request));
  });
}

}  // namespace

size_t Download::TakeBody(const char* data, size_t length) {
  if (!accepted || ended) return 0;  // an offer still undecided holds the body back
  if (pieceTaken > 0) {
    size_t taken = std::min(pieceTaken, length);
    pieceTaken = 0;
    return taken;
  }
  if (pieceRaised || length == 0) return 0;
  size_t piece = std::min(length, kPieceBytes);
  // The reply consumes the whole piece (what it counts is the application's business); the
  // loader hears so at its next offer.
  KitPtr<PendingRequest> request = MakeRequest(
      TBROWSERLIB_SLOT_HELPER_DATA, window, [lib = lib, piece](const RequestAnswer&) {
        Download* active = LibImpl(lib)->download.get();
        if (active == nullptr) return;
        active->pieceRaised = false;
        active->pieceTaken = piece;
        active->info.received += static_cast<int64_t>(piece);
        MarkWorkPending(lib);
      });
  if (!request) return 0;
  try {
    request->data.assign(data, data + piece);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  request->number = id;
  request->FillRecord();
  pieceRaised = true;
  RaiseRequest(lib, std::move(request));
  return 0;
}

void Download::End(bool cameWhole) {
  stream.status = cameWhole ? 0 : TCONTENT_ERROR_GENERIC;
  fetchEnded = true;
  whole = cameWhole;
  // An offer still undecided tells its end once it is accepted.
  if (accepted) TellEnd(*this, whole);
}

bool HelperTakes(TBrowserLib* lib, const net::FetchResponse& response) {
  TBrowserLibImpl* impl = LibImpl(lib);
  const TBrowserImpl& browser = impl->browserImpl;
  std::string address = response.url;
  int32_t declared = FindMimeType(browser.mime, response.mimeType);
  TContent content{nullptr, address.c_str(), nullptr};
  TContentDeterminer determiner{&content, declared, 0, declared};
  int32_t type = declared;
  if (TContentDeterminerAdoptMIMETypeProc adopt = impl->browser.adoptMIMETypeProc) {
    adopt(&determiner, 0, 1);
    type = determiner.adoptedType;
  }
  if (type >= 0 && browser.helper.types.count(type) != 0) return true;
  std::optional<url::Parts> parts = url::Split(response.url);
  if (parts) {
    const std::string& path = parts->path;
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      std::string extension = path.substr(dot + 1);
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (browser.helper.extensions.count(extension) != 0) return true;
    }
  }
  if (type == TCONTENT_KIND_TEXT) return browser.removedContentKinds.count(TCONTENT_KIND_TEXT) != 0;
  return type == TCONTENT_KIND_OCTET_STREAM;
}

namespace {

// The free space of the file system downloads are written to (the root when no folder was set,
// as the download's path then begins with "/"). A body that inflates past it cannot be kept.
int64_t DownloadRoom() {
  const char* folder = NF_GetDirectory(NF_DIR_DOWNLOADS);
  return slimFileFreeSpacePeer(folder != nullptr && folder[0] != '\0' ? folder : "/");
}

}  // namespace

void OfferDownload(TBrowserLib* lib, TBrowserWindow window, KitPtr<DocumentFetch> fetch,
                   const net::FetchResponse& response) {
  TBrowserLibImpl* impl = LibImpl(lib);
  KitPtr<Download> download(New<Download>());
  bool made = download != nullptr;
  if (made) {
    try {
      download->url = response.url;
      download->mimeType = response.mimeType;
      for (const net::Header& header : response.headers)
        download->headers += header.name + ": " + header.value + "\r\n";
    } catch (const std::bad_alloc&) {
      made = false;
    }
  }
  // One offer waits at a time: another is declined.
  if (!made || impl->offer) {
    fetch->refused = true;
    CancelFetch(lib, fetch->id);
    fetch->finished = true;
    return;
  }
  Download& d = *download;
  d.lib = lib;
  d.window = window;
  d.fetch = std::move(fetch);
  d.fetch->download = &d;
  d.spec = TContentSpec{d.url.c_str(), d.mimeType.c_str(), response.contentLength, 0};
  d.content = TContent{&d.stream, d.url.c_str(), &d.spec};
  d.info = DownloadInfo{NextKey(), 0};
  d.room = DownloadRoom();
  impl->offer = std::move(download);

  Defer(lib, [lib] {
    Download* offer = OfferOf(lib).get();
    if (offer == nullptr) return;
    // The library holds the helper command while the offer waits.
    CommandRecord* command = New<CommandRecord>();
    TBrowserReply* reply = command == nullptr ? nullptr : New<TBrowserReply>();
    KitPtr<PendingRequest> request =
        MakeRequest(TBROWSERLIB_SLOT_HELPER, offer->window, [](const RequestAnswer&) {});
    if (reply == nullptr || !request || !HoldCommand(lib, command, reply)) {
      Delete(command);
      Delete(reply);
      KitPtr<Download> gone = std::move(OfferOf(lib));
      CancelFetchOf(*gone);
      return;
    }
    command->helper = true;
    command->window = offer->window;
    try {
      request->url = offer->url;
      request->text = offer->headers;
    } catch (const std::bad_alloc&) {
    }
    request->FillRecord();
    request->record.helper.key = offer->info.key;
    request->record.helper.command = command;
    RaiseRequest(lib, std::move(request));
  });
}

void DropOffer(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !impl->offer) return;
  KitPtr<Download> gone = std::move(impl->offer);
  CancelFetchOf(*gone);
  // Its request is forgotten: a late reply finds nothing.
  DropRequestsOfSlot(lib, TBROWSERLIB_SLOT_HELPER);
}

void WithdrawOffer(TBrowserLib* lib) {
  const auto* command =
      lib != nullptr ? static_cast<const CommandRecord*>(lib->currentCommand) : nullptr;
  if (command == nullptr || !command->helper) return;
  DropHeldCommand(lib);  // the offer goes with it
  KitPtr<PendingRequest> request =
      MakeRequest(TBROWSERLIB_SLOT_HELPER_DONE, 0, [](const RequestAnswer&) {});
  // Without room to tell it, the offer goes untold, as it did before the application was asked.
  if (!request) return;
  request->number = THELPER_OFFER_ID;
  request->number2 = 0;
  request->FillRecord();
  RaiseRequest(lib, std::move(request));
}

void DropDownloads(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return;
  for (KitPtr<Download>* download : {&impl->offer, &impl->download}) {
    if (*download) CancelFetchOf(**download);
    download->reset();
  }
}

}  // namespace nfkit::app

using nfkit::app::Download;
using nfkit::app::LibImpl;

extern "C" {

int32_t TBrowserLib_ReplyHelper(TBrowserLib* lib, int32_t accept) {
  TBrowserLibImpl* impl = LibImpl(lib);
  PendingRequest* raised = nfkit::app::RaisedRequest(lib, TBROWSERLIB_SLOT_HELPER);
  if (raised != nullptr && raised->external != nullptr) {
    return nfkit::app::Reply(lib, TBROWSERLIB_SLOT_HELPER, {});  // a test's own offer
  }
  if (impl == nullptr || !impl->offer || raised == nullptr) return NF_E_FAILED;
  nfkit::app::Reply(lib, TBROWSERLIB_SLOT_HELPER, {});
  nfkit::KitPtr<Download> offer = std::move(impl->offer);
  nfkit::app::ReleaseCommand(lib);
  // Declined, or a download is open already: the content is dropped.
  if (accept != 1 || impl->download) {
    nfkit::app::CancelFetchOf(*offer);
    return accept != 1 ? NF_OK : NF_E_FAILED;
  }
  offer->accepted = true;
  offer->id = THELPER_DOWNLOAD_ID;
  // A fetch that already ended brought its whole body before the answer: the loader still
  // offers it, and its end follows the last piece.
  impl->download = std::move(offer);
  Download& download = *impl->download;
  if (download.fetchEnded) nfkit::app::TellEnd(download, download.whole);
  nfkit::app::MarkWorkPending(lib);
  return NF_OK;
}

int32_t TBrowserLib_ReplyHelperData(TBrowserLib* lib, int32_t id, int32_t) {
  PendingRequest* request =
      nfkit::app::RaisedRequest(lib, TBROWSERLIB_SLOT_HELPER_DATA);
  if (request == nullptr || request->number != id) return NF_E_FAILED;
  return nfkit::app::Reply(lib, TBROWSERLIB_SLOT_HELPER_DATA, {});
}

int32_t TBrowserLib_ReplyHelperDone(TBrowserLib* lib, int32_t id) {
  PendingRequest* request =
      nfkit::app::RaisedRequest(lib, TBROWSERLIB_SLOT_HELPER_DONE);
  if (request == nullptr || request->number != id) return NF_E_FAILED;
  return nfkit::app::Reply(lib, TBROWSERLIB_SLOT_HELPER_DONE, {});
}

int32_t TBrowserLib_AbortHelper(TBrowserLib* lib, int32_t id) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !impl->download || impl->download->id != id) return NF_E_FAILED;
  Download& download = *impl->download;
  nfkit::app::CancelFetchOf(download);
  download.End(false);
  return NF_OK;
}

DownloadInfo* TBrowserLib_FindDownloadInfo(TBrowserLib* lib, int32_t id) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !impl->download || impl->download->id != id) return nullptr;
  return &impl->download->info;
}

TContent* THelperApp_StreamContent(THelperApp* helperApp, int32_t key) {
  if (helperApp == nullptr || helperApp->lib == nullptr) return nullptr;
  TBrowserLibImpl* impl = LibImpl(helperApp->lib);
  for (Download* download : {impl->offer.get(), impl->download.get()}) {
    if (download != nullptr && download->info.key == key) return &download->content;
  }
  return nullptr;
}

int32_t TContentSpec_SuffixMIMETypeOrMakeFileNameX(TContentSpec* spec, TString** name, int32_t,
                                                   int32_t) {
  if (name == nullptr) return NF_E_FAILED;
  *name = nullptr;
  if (spec == nullptr || spec->url == nullptr) return NF_E_FAILED;
  std::optional<nfkit::url::Parts> parts = nfkit::url::Split(spec->url);
  std::string segment;
  if (parts) {
    const std::string& path = parts->path;
    segment = path.substr(path.rfind('/') + 1);
    segment.resize(static_cast<size_t>(
        uriUnescapeInPlaceExA(segment.data(), URI_FALSE, URI_BR_DONT_TOUCH) - segment.data()));
  }
  // Whatever would lead out of the download folder goes.
  segment.erase(std::remove_if(segment.begin(), segment.end(),
                               [](char c) {
                                 return c == '/' || c == '\\' ||
                                        static_cast<unsigned char>(c) < 0x20;
                               }),
                segment.end());
  segment = nfkit::SafeFileName(segment);
  if (segment.empty()) segment = "download";
  *name = String_NewCSLength(segment.data(), static_cast<int32_t>(segment.size()));
  return *name == nullptr ? NF_E_NOMEMORY : NF_OK;
}

void TContentSpec_DoNotCache(TContentSpec* spec) {
  if (spec != nullptr) spec->doNotCache = 1;
}

int32_t TContentDeterminer_Default_AdoptMIMEType(TContentDeterminer* determiner, int32_t,
                                                 int32_t) {
  if (determiner == nullptr) return -1;
  determiner->adoptedType =
      determiner->guessedType > 0 ? determiner->guessedType : determiner->declaredType;
  return determiner->adoptedType;
}

}  // extern "C"
