/*
 * Reads netfront.ini for the kit's start-up. It builds a nine-entry font size table and a browser
 * preference set. ApplyStartPreferences fills a TBrowserPrefSet field by field, marks each group
 * it filled in isSet, and hands the set to the browser. The set is finalized only after the
 * browser has taken it.
 */
#include "browser/bridge/startup_settings.h"

#include <arpa/inet.h>
#include <string.h>

#include "platform/netfront/include/port/nf_config.h"

namespace nfbridge {

FontSizeTable ConfiguredFontSizes() {
  const int32_t map1 = NF_IniInt("fontmap1", 12);
  const int32_t map2 = NF_IniInt("fontmap2", 14);
  // The sum is taken in 64 bits, so two large ini values cannot overflow before halving. For
  // example, 12 and 14 give 13, while 12 and 15 give 13 after truncation.
  const int32_t mean = static_cast<int32_t>((int64_t{map1} + map2) / 2);
  // The entries run largest first. The last one is a fixed 12, whatever fontmap1 says.
  return {NF_IniInt("fontmap7", 48), NF_IniInt("fontmap6", 32), NF_IniInt("fontmap5", 24),
          NF_IniInt("fontmap4", 18), NF_IniInt("fontmap3", 16), map2, mean, map1, 12};
}

namespace {

int32_t ConfiguredMedia() {
  // Any value other than the four listed media falls back to screen. For example, a default_media
  // of 99 gives TPREF_MEDIA_SCREEN.
  const int32_t media = NF_IniInt("default_media", TPREF_MEDIA_SCREEN);
  switch (media) {
    case TPREF_MEDIA_HANDHELD:
    case TPREF_MEDIA_PRINT:
    case TPREF_MEDIA_PROJECTION:
    case TPREF_MEDIA_SCREEN:
      return media;
    default:
      return TPREF_MEDIA_SCREEN;
  }
}

// The kit wants two name servers; the port resolves names through the system and ignores them.
void SetNameServers(TSlimIPAddress (&servers)[2]) {
  const char* const kAddresses[2] = {"127.0.0.53", "127.0.0.1"};
  for (int i = 0; i < 2; ++i) {
    // Each entry is reset to an all-zero IPv4 address first. If inet_pton rejects a string, that
    // entry keeps the zero address.
    servers[i] = TSlimIPAddress{SLIM_IP_V4, {}};
    inet_pton(AF_INET, kAddresses[i], servers[i].address);
  }
}

}  // namespace

void ApplyStartPreferences(TBrowser* browser, const TRect& viewport) {
  TBrowserPrefSet set;
  // The set must be initialized before any field is written, and Finalize must follow SetPref.
  TBrowserPrefSet_Initialize(&set, 0);
  set.media = ConfiguredMedia();
  SetNameServers(set.nameServers);
  set.userAgent =
      String_NewCS(NF_IniStr("ua", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 4.0) NetFront/3.4"));
  set.proxyEnabled = 0;
  set.proxyHost = nullptr;
  set.proxyPort = set.proxySecondPort = 0;
  set.cacheSize = set.cacheSize2 = NF_IniInt("cachesize", 0x500000);
  set.cacheEntries = NF_IniInt("cacheentries", 500);
  set.cacheLimits[0] = set.cacheLimits[1] = set.cacheLimits[2] = 0;
  set.cookieMode = TPREF_COOKIE_MODE_ACCEPT;
  set.cookieTotal = 20480;
  set.displayWidth = viewport.width;
  set.displayHeight = viewport.height;
  set.connectTimeout = NF_IniInt("conntimeout", 30000);
  set.requestTimeout = NF_IniInt("reqtimeout", 30000);
  set.responseTimeout = NF_IniInt("rsptimeout", 30000);
  const char* const kStayKeys[6] = {"ebgstay", "efgstay", "pmstay", "cpstay", "scriptstay",
                                    "imagedecodestay"};
  const int32_t kStayDefaults[6] = {1000, 1000, 1000, 1000, 200, 150};
  // Keys and defaults pair up by index. For example, index 4 reads scriptstay with a default of
  // 200.
  for (int i = 0; i < 6; ++i) set.stays[i] = NF_IniInt(kStayKeys[i], kStayDefaults[i]);
  set.maxStreams = NF_IniInt("maxstreams", 4);
  set.imageBound = NF_IniInt("imagebound", -1);

  set.isSet = TPREF_BIT(TPREF_MEDIA) | TPREF_BIT(TPREF_NAME_SERVERS) | TPREF_BIT(TPREF_PROXY) |
              TPREF_BIT(TPREF_CACHE_LIMITS) | TPREF_BIT(TPREF_COOKIE_MODE) |
              TPREF_BIT(TPREF_COOKIE_TOTAL) | TPREF_BIT(TPREF_DISPLAY_SIZE) |
              TPREF_BIT(TPREF_TIMEOUTS) | TPREF_BIT(TPREF_STAYS) | TPREF_BIT(TPREF_MAX_STREAMS) |
              TPREF_BIT(TPREF_IMAGE_BOUND);
  // The user agent group is marked only when String_NewCS returned a string. Every other group is
  // always marked.
  if (set.userAgent != nullptr) set.isSet |= TPREF_BIT(TPREF_USER_AGENT);
  TBrowser_SetPref(browser, &set, 1);
  TBrowserPrefSet_Finalize(&set);
}

}  // namespace nfbridge
