/*
 * Implements the two hosts the document kit calls back into. The document host hands out local
 * file streams, turns loading states and document-error texts into flags the library reads back,
 * and logs only fixed texts. The renderer host reports the resolution it was built with and logs
 * renderer errors. Every other callback is a no-op.
 */
#include "docview/kit_hosts.h"

#include <cstring>

#include "docview/file_stream.h"
#include "docview/pdf_log.h"
#include "platform/dockit/embed/version_info.h"

using docview::kPdfLog;

namespace {

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

}  // namespace

int MyDocumentHost::getInterfaceVersion() { return 1; }

void* MyDocumentHost::getOptionalInterface(const char*) { return nullptr; }

void MyDocumentHost::requestProcessing(int) {}

bool MyDocumentHost::canContinueProcessing(int) { return true; }

embed::Stream* MyDocumentHost::getResourceStream(const char* url, unsigned) {
  if (url == nullptr) return nullptr;
  if (std::strncmp(url, "file://", 7) != 0 && std::strncmp(url, "res://", 6) != 0) return nullptr;
  return embed::getLocalStream(url, nullptr);
}

embed::Stream* MyDocumentHost::getExternalResourceStream(const char*, unsigned) { return nullptr; }

// State 2 sets loaded, state 3 sets failed and clears loaded, and other states change nothing.
// Nothing here clears failed.
void MyDocumentHost::reportLoadingState(int state) {
  if (state == 2) {
    loaded = true;
  } else if (state == 3) {
    failed = true;
    loaded = false;
    kPdfLog.Notice("pdf:err:err=%s:document error", "");
  }
}

void MyDocumentHost::reportDocumentError(const char* text) {
  if (text == nullptr) return;
  // Only a Type 3 rendering event with these codes sets missingImage, which stays set until
  // resetMissingImageError. Texts with "0, 3, 0" are dropped silently.
  if (Contains(text, "E_PDF_T3_RENDERING_EVENT") && Contains(text, "0, 1, 2")) {
    missingImage = true;
  } else if (!Contains(text, "0, 3, 0")) {
    // The kit's text may carry document content; only a fixed text is logged.
    kPdfLog.Notice("pdf:err:err=%s:document", "document error");
  }
}

void MyDocumentHost::reportErrorListChange() { kPdfLog.Notice("pdf:err:err:reportErrorListChange"); }

const char* MyDocumentHost::getVersionInfo(const char* key) { return embed::getVersionInfo(key); }

int MyRendererHost::getInterfaceVersion() { return 1; }

void* MyRendererHost::getOptionalInterface(const char*) { return nullptr; }

// Returns the dpi given to the constructor.
double MyRendererHost::getUnitsPerInch() { return dpi; }

void MyRendererHost::requestRepaint(int, int, int, int) {}

void MyRendererHost::navigateToURL(const char*, const char*) {}

void MyRendererHost::reportMouseLocationInfo(const embed::MouseLocationInfo*) {}

void MyRendererHost::reportInternalNavigation() {}

void MyRendererHost::reportDocumentSizeChange() {}

void MyRendererHost::reportHighlightChange(int) {}

void MyRendererHost::reportRendererError(const char*) {
  kPdfLog.Notice("pdf:err:err=%s:renderer error", "rendering process");
}

void MyRendererHost::finishedPlaying() {}
