#include "browser/bridge/downloads.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/error_notices.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/kit_text.h"
#include "common/jni/utf.h"
#include "platform/netfront/include/app/nf_requests.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/include/port/slim_file_peers.h"

extern "C" {
int32_t gDownloadText = 1;
char* gDownloadExts = nullptr;
char* gDownloadMimeTypes = nullptr;
int32_t gDownloadFile = -1;
int32_t gDownloadLength = -1;
int32_t gDownloadError = 0;
}

namespace {

// Every MIME type of the blank-separated `list` is downloaded; types the kit does not know are
// registered first and remembered in gDownloadMimeTypes.
void RegisterDownloadTypes(TBrowser* browser, std::string_view list) {
  free(gDownloadMimeTypes);
  // The names are shorter than the list together with their terminators.
  gDownloadMimeTypes = static_cast<char*>(calloc(list.size() + 2, 1));
  if (gDownloadMimeTypes == nullptr) return;
  char* next = gDownloadMimeTypes;
  while (!list.empty()) {
    const size_t blank = list.find(' ');
    const std::string name(list.substr(0, blank));
    list.remove_prefix(blank == std::string_view::npos ? list.size() : blank + 1);
    if (name.empty()) continue;
    int32_t type = MIMEInfo_IDFindByX(browser->mimeTable, name.c_str());
    if (type == -1) {
      memcpy(next, name.c_str(), name.size() + 1);
      next += name.size() + 1;
      type = MIMEInfo_RegisterX(browser->mimeTable, name.c_str(), 0, 11000, 0, 1);
      if (type == -1) continue;
    }
    TBrowser_HelperAppRegisterCommandTypeAvail(browser, type, ".");
  }
}

}  // namespace

void NF_RegisterDownloads(TBrowser* browser) {
  if (NF_IniInt("dltext", 1) != 0) {
    TBrowser_RemoveContentHandler(browser, TCONTENT_KIND_TEXT);
    gDownloadText = 1;
  } else {
    gDownloadText = 0;
  }
  free(gDownloadExts);
  gDownloadExts = strdup(NF_IniStr("dlexts", "prc vrel txt"));
  if (gDownloadExts != nullptr) {
    TBrowser_HelperAppRegisterCommandTypeAvail(browser, -2, gDownloadExts);
  }
  const char* types = NF_IniStr("dlmimes", "");
  if (types[0] != '\0') RegisterDownloadTypes(browser, types);
}

void NF_ReleaseDownloadSettings(void) {
  free(gDownloadExts);
  free(gDownloadMimeTypes);
  gDownloadExts = gDownloadMimeTypes = nullptr;
}

// ---------------------------------------------------------------- offers
namespace {

// The name the response gives the content, or the one the kit makes from its address; null when
// there is none (the caller deletes it).
TString* FindFileName(TBrowserLib* lib, const HelperRequest& request) {
  if (NF_IniInt("dlusefname", 1) == 0) return nullptr;
  TString* name = nullptr;
  if (request.header != nullptr) {
    int32_t length = 0;
    const char* line =
        slim_inet_find_http_headerX(request.header, THTTP_HEADER_CONTENT_DISPOSITION, &length);
    if (line != nullptr) {
      // A header that names nothing leaves the content without a name: the address is not used.
      if (slim_inet_read_content_disposition(line, length, &name) <= 0 || name == nullptr ||
          String_Length(name) <= 0) {
        String_Delete(name);
        return nullptr;
      }
      return name;
    }
  }
  if (request.url == nullptr || lib == nullptr) return nullptr;
  TBrowser* browser = TBrowserLib_Browser(lib);
  TContent* content =
      browser != nullptr ? THelperApp_StreamContent(browser->helperApp, request.key) : nullptr;
  TContentSpec* spec = content != nullptr ? content->spec : nullptr;
  if (spec == nullptr) return nullptr;
  // The kit made a name when it gave a string.
  TContentSpec_SuffixMIMETypeOrMakeFileNameX(spec, &name, 0, 5);
  return name;
}

// The kit drops the offered content: through the helper command that raised `request` when the
// library holds it, else (the kit keeps the offer only as a request) by declining the offer, so
// that no refused content waits in the kit for an answer that will not come.
void DropOffer(TBrowserLib* lib, const HelperRequest& request) {
  if (lib == nullptr) return;
  if (lib->currentCommand == nullptr || lib->currentCommand != request.command) {
    TBrowserLib_ReplyHelper(lib, -1);
    return;
  }
  lib->commandHeld = 0;
  TBrowserReply_Finalize(lib->currentReply);
  TBrowserCommand_Abort(lib->currentCommand);
  TBrowserCommand_Finalize(lib->currentCommand);
  lib->currentCommand = nullptr;
  lib->currentReply = nullptr;
}

// The offer Java was shown and has not answered, under the name Java got (through UTF-16: a byte
// that is no UTF-8 arrives as U+FFFD); saveFile takes only that name for it.
struct ShownOffer {
  bool waiting = false;
  std::string name;
};
ShownOffer gShownOffer;

bool RememberOffer(std::string_view name) {
  try {
    gShownOffer.name = tessar::jni::Utf16ToUtf8(tessar::jni::Utf8ToUtf16(name));
    gShownOffer.waiting = true;
  } catch (const std::bad_alloc&) {
    gShownOffer = ShownOffer{};
  }
  return gShownOffer.waiting;
}

// The kit dropped the offer Java was shown before it answered: Java hears so as a download that
// ended without success, so that a question still showing the offer can close.
void TellOfferGone() {
  if (!gShownOffer.waiting) return;
  gShownOffer = ShownOffer{};
  NF_PostDownloadError(15);
}

void PostRefusal(std::string_view name, const char* url) {
  try {
    std::string text;
    int32_t code;
    if (!name.empty() && name.find('.') != std::string_view::npos) {
      code = 16;
      text = "Download aborted. Unregistered download filename extension for file: ";
      text += name;
    } else {
      code = 17;
      text = "Download ignored. Filename has no extension: ";
      text += !name.empty() ? name : std::string_view(url != nullptr ? url : "");
    }
    NF_PostEvent(NF_EVENT_ERROR, code, 0, text.c_str());
  } catch (const std::bad_alloc&) {
    // Without its message the refusal is not reported.
  }
}

}  // namespace

bool nfbridge::IsDownloadName(std::string_view name, std::string_view extensions) {
  while (!extensions.empty()) {
    const size_t blank = extensions.find(' ');
    const std::string_view entry = extensions.substr(0, blank);
    extensions.remove_prefix(blank == std::string_view::npos ? extensions.size() : blank + 1);
    if (entry.empty() || name.size() <= entry.size()) continue;
    if (strncasecmp(name.data() + name.size() - entry.size(), entry.data(), entry.size()) == 0) {
      return true;
    }
  }
  return false;
}

int32_t NF_Helper(TBrowserLib* lib, void* record) {
  const auto* request = static_cast<const HelperRequest*>(record);
  if (request == nullptr) return NF_E_FAILED;
  TString* name = FindFileName(lib, *request);
  {
    nfbridge::LockedText text(name);
    if (name != nullptr &&
        nfbridge::IsDownloadName(text.view(), NF_IniStr("dlexts", "prc vrel txt qvx"))) {
      if (RememberOffer(text.view())) {
        // The kit holds the offer until saveFile answers it.
        NF_PostEvent(NF_EVENT_DOWNLOAD, 0, 0, text.view().data());  // NUL-terminated
      } else {
        // An offer that could not be answered is not made: the download failed.
        DropOffer(lib, *request);
        NF_PostDownloadError(15);
      }
    } else {
      // Told first: dropping the offer may end the kit's record of it.
      PostRefusal(text.view(), request->url);
      DropOffer(lib, *request);
    }
  }
  String_Delete(name);
  return NF_OK;
}

// ---------------------------------------------------------------- the download file
namespace {

// The book being written: its name in the download directory and the file written meanwhile,
// "<name>.part", which becomes the book only once every byte has come.
struct DownloadFiles {
  bool running = false;  // an accepted download has not ended yet
  std::string book;
  std::string part;
};
DownloadFiles gFiles;

// Anything under that name counts, also a file nobody may read or a link that leads nowhere:
// only a name that is surely free may become the book.
bool FileExists(const std::string& path) {
  struct stat entry;
  return lstat(path.c_str(), &entry) == 0 || errno != ENOENT;
}

void CloseDownloadFile() {
  if (gDownloadFile != -1) slimFileClosePeer(gDownloadFile);
  gDownloadFile = -1;
}

// The download ended: the part file becomes the book when every byte came, else it goes. The
// download's error code, or 0.
int32_t FinishFiles(bool whole) {
  CloseDownloadFile();
  int32_t error = gDownloadError;
  if (!gFiles.part.empty()) {
    // A book that appeared meanwhile, even at the last moment, is kept: this copy goes instead.
    if (error == 0 && whole &&
        slimFileRenameNoReplacePeer(gFiles.part.c_str(), gFiles.book.c_str()) != 0) {
      error = 13;
    }
    if (error != 0 || !whole) slimFileDeletePeer(gFiles.part.c_str());
  }
  gFiles = DownloadFiles{};
  return error;
}

bool IsPathLike(const char* name) {
  return name == nullptr || name[0] == '\0' || strchr(name, '/') != nullptr ||
         strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

}  // namespace

int32_t NF_SaveFile(const char* name) {
  TBrowserLib* lib = gNFBridge.lib;
  if (lib == nullptr) return -1;
  // An answer that names another offer than the one waiting (one that went meanwhile) is not
  // taken for it; with no offer waiting there is nothing the kit could be asked.
  if (!gShownOffer.waiting || (!IsPathLike(name) && gShownOffer.name != name)) return -1;
  gShownOffer = ShownOffer{};
  const char* directory = NF_GetDirectory(NF_DIR_DOWNLOADS);
  // A second download while one runs, a name that is a path, or nowhere to put the book: the kit
  // drops the offered content.
  if (gFiles.running || IsPathLike(name) || directory == nullptr || directory[0] == '\0') {
    TBrowserLib_ReplyHelper(lib, -1);
    return -1;
  }
  if (TBrowserLib_ReplyHelper(lib, 1) != 0) return -1;
  gFiles.running = true;
  gDownloadLength = -1;
  gDownloadError = 0;
  try {
    gFiles.book = directory;
    if (gFiles.book.back() != '/') gFiles.book += '/';
    gFiles.book += name;
    gFiles.part = gFiles.book + ".part";
  } catch (const std::bad_alloc&) {
    gFiles.book.clear();
    gFiles.part.clear();
    gDownloadError = 13;
    return -1;
  }
  // A book already there is never replaced; a part file left by an earlier attempt is.
  if (FileExists(gFiles.book)) {
    gFiles.part.clear();
    gDownloadError = 13;
    return -1;
  }
  slimFileDeletePeer(gFiles.part.c_str());
  gDownloadFile = slimFileOpenPeer(gFiles.part.c_str(),
                                   SLIM_FILE_WRITE | SLIM_FILE_CREATE | SLIM_FILE_EXCLUSIVE);
  if (gDownloadFile < 0) {
    gDownloadFile = -1;
    gFiles.part.clear();
    gDownloadError = 13;
    return -1;
  }
  return 1;
}

int32_t NF_SaveFileProgress(int32_t id) {
  TBrowserLib* lib = gNFBridge.lib;
  if (id != 1 || lib == nullptr) return -1;
  return TBrowserLib_FindDownloadInfo(lib, 1) != nullptr ? 1 : -1;
}

// ---------------------------------------------------------------- data and end
namespace {

TContentSpec* DownloadSpec(TBrowserLib* lib, const DownloadInfo* info) {
  TBrowser* browser = lib != nullptr ? TBrowserLib_Browser(lib) : nullptr;
  if (info == nullptr || browser == nullptr) return nullptr;
  TContent* content = THelperApp_StreamContent(browser->helperApp, info->key);
  return content != nullptr ? content->spec : nullptr;
}

void StopDownload(TBrowserLib* lib, int32_t id, int32_t length, int32_t error) {
  gDownloadError = error;
  TBrowserLib_AbortHelper(lib, id);
  TBrowserLib_ReplyHelperData(lib, id, length);
}

}  // namespace

// The kit's records live until their reply: what is needed afterwards is copied first.
int32_t NF_HelperData(TBrowserLib* lib, void* record) {
  const auto* piece = static_cast<const HelperDataRequest*>(record);
  if (piece == nullptr) return NF_E_FAILED;
  const int32_t id = piece->id;
  const int32_t length = piece->length;
  if (id != 1) return TBrowserLib_ReplyHelperData(lib, id, length);
  if (gDownloadFile == -1) {
    StopDownload(lib, id, length, 13);
    return NF_OK;
  }
  const int32_t written = length > 0 && piece->data != nullptr
                              ? slimFileWritePeer(gDownloadFile, piece->data, length)
                              : 0;
  if (written < length || written < 0) {
    StopDownload(lib, id, length, 14);
    return NF_OK;
  }
  if (TBrowserLib_ReplyHelperData(lib, 1, written) != 0) {
    StopDownload(lib, id, length, 15);
    return NF_OK;
  }
  const DownloadInfo* info = TBrowserLib_FindDownloadInfo(lib, 1);
  if (info == nullptr) return NF_OK;
  if (gDownloadLength == -1) {
    const TContentSpec* spec = DownloadSpec(lib, info);
    // A length beyond what an int holds is reported as unknown.
    if (spec != nullptr) gDownloadLength = spec->length <= INT32_MAX ? int32_t(spec->length) : -1;
  }
  const int64_t received = std::min<int64_t>(info->received, INT32_MAX);
  NF_PostEvent(NF_EVENT_DOWNLOAD, static_cast<int32_t>(received), gDownloadLength, nullptr);
  return NF_OK;
}

int32_t NF_HelperDone(TBrowserLib* lib, void* record) {
  const auto* end = static_cast<const HelperDoneRequest*>(record);
  if (end == nullptr) return NF_E_FAILED;
  const int32_t id = end->id;
  const bool whole = end->success != 0;
  TContentSpec* spec = DownloadSpec(lib, TBrowserLib_FindDownloadInfo(lib, id));
  if (spec != nullptr) TContentSpec_DoNotCache(spec);
  const int32_t result = TBrowserLib_ReplyHelperDone(lib, id);
  if (id == THELPER_OFFER_ID) TellOfferGone();
  if (id != THELPER_DOWNLOAD_ID) return result;
  const int32_t error = FinishFiles(whole);
  if (error != 0) {
    NF_PostDownloadError(error);
  } else if (whole) {
    NF_PostEvent(NF_EVENT_DOWNLOAD, -1, gDownloadLength, nullptr);
  } else {
    NF_PostDownloadError(15);
  }
  return result;
}

void NF_AbandonDownload(void) {
  FinishFiles(false);
  gShownOffer = ShownOffer{};
}

// ---------------------------------------------------------------- content types
// A listed e-book sent as plain text or as a generic binary keeps the type it was sent with,
// whatever its first bytes suggest, and so reaches the download helper.
int32_t NF_AdoptMIMEType(TContentDeterminer* determiner, int32_t value, int32_t final) {
  const TContentSpec* spec =
      determiner != nullptr && determiner->content != nullptr ? determiner->content->spec : nullptr;
  if (final != 0 && gDownloadExts != nullptr && spec != nullptr && spec->url != nullptr) {
    const char* url = spec->url;
    const int32_t length = static_cast<int32_t>(strnlen(url, INT32_MAX));
    const int32_t declared = determiner->declaredType;
    if (declared == TCONTENT_KIND_TEXT && determiner->guessedType > 0 && gDownloadText != 0 &&
        slim_inet_check_suffix(url, length, gDownloadExts) != 0) {
      determiner->guessedType = TCONTENT_KIND_TEXT;
    } else if (declared == TCONTENT_KIND_OCTET_STREAM && determiner->guessedType > 0 &&
               slim_inet_check_suffix(url, length, gDownloadExts) != 0) {
      determiner->guessedType = TCONTENT_KIND_OCTET_STREAM;
    }
  }
  TContentDeterminerAdoptMIMETypeProc kit = gNFBridge.savedAdoptMIMETypeProc;
  return kit != nullptr ? kit(determiner, value, final) : 0;
}
