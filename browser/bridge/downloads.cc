#include "browser/bridge/downloads.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include "browser/bridge/bridge_state.h"
#include "browser/port/netfront_config.h"

extern "C" {
int32_t gDownloadText = 1;
char* gDownloadExts = nullptr;
char* gDownloadMimeTypes = nullptr;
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

// Offers, data and ends of downloads are answered with the kit's helper replies, which come with
// the download natives; until then the kit raises none, and should it, the request is not taken.
int32_t NF_Helper(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_HelperData(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_HelperDone(TBrowserLib*, void*) { return NF_E_FAILED; }

// Which contents become downloads (by file name extension and first bytes) comes with the
// download natives; until then the kit decides every type itself.
int32_t NF_AdoptMIMEType(TContentDeterminer* determiner, int32_t value, int32_t final) {
  TContentDeterminerAdoptMIMETypeProc kit = gNFBridge.savedAdoptMIMETypeProc;
  return kit != nullptr ? kit(determiner, value, final) : 0;
}
