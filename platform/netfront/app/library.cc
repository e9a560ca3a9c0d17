// The browser library: its making and deletion, its properties and the procedures and hooks the
// application installs in it.
#include "platform/netfront/app/downloads.h"
#include "platform/netfront/app/focus_procs.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/progress.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/include/app/nf_page.h"

namespace nfkit::app {

// Null for a null browser or for one not bound to an implementation.
TBrowserLib* LibOf(TBrowser* browser) {
  return browser == nullptr || browser->impl == nullptr ? nullptr : browser->impl->lib;
}

// Makes the loader on first use and wires it to the library's cookie, cache, certificate and login
// stores, then applies the network settings. If New fails, null is returned and the next call
// tries again.
nfkit::net::Loader* LoaderOf(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return nullptr;
  // The application sets the browser's cookie rules directly in its record.
  impl->cookies.SetRules(static_cast<uint32_t>(impl->browser.cookieFlags));
  if (!impl->loader) {
    impl->loader.reset(nfkit::New<nfkit::net::Loader>(&impl->browser));
    if (impl->loader) {
      impl->loader->SetStores(&impl->cookies, &impl->cache);
      impl->loader->SetTrustedRoots(&impl->certs);
      impl->loader->SetLoginStore(&impl->logins);
      ApplyNetSettings(lib);
    }
  }
  return impl->loader.get();
}

void MarkWorkPending(TBrowserLib* lib) {
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->workPending = true;
}

void NotifyState(TBrowserLib* lib, TBrowserWindow window, int32_t kind, int32_t value) {
  if (lib == nullptr || lib->notifyStateChangeProc == nullptr) return;
  TBrowserStateNotice notice{window, kind, value};
  lib->notifyStateChangeProc(lib, &notice);
}

}  // namespace nfkit::app

using nfkit::app::LibImpl;

extern "C" {

// Makes the library, its implementation and its component together, and frees all three if any is
// missing. A test switch can force a failure before anything is made. The out component is cleared
// first and set only on success.
TBrowserLib* TNetFront_BrowserLib_New(TNetFront* app, const TRect* viewport,
                                      TBrowserCompo** browserCompo) {
  if (browserCompo != nullptr) *browserCompo = nullptr;
  if (app == nullptr || app->impl == nullptr || viewport == nullptr) return nullptr;
  if (nfkit::app::TakeTestFailure(NETFRONT_FAIL_BROWSERLIB_NEW)) return nullptr;

  TBrowserLib* lib = nfkit::New<TBrowserLib>();
  TBrowserLibImpl* impl = nfkit::New<TBrowserLibImpl>();
  TBrowserCompo* compo = nfkit::New<TBrowserCompo>();
  if (lib == nullptr || impl == nullptr || compo == nullptr) {
    nfkit::Delete(compo);
    nfkit::Delete(impl);
    nfkit::Delete(lib);
    return nullptr;
  }
  *lib = TBrowserLib{};
  lib->impl = impl;
  lib->progressProc = nfkit::app::LibraryProgress;
  // Three smart-focus handler pairs share six handler slots: pair i uses slot 2i as standard and
  // 2i+1 as vertical, so pair 1 uses slots 2 and 3. The odd slots' impls are built with true.
  for (int32_t i = 0; i < 3; ++i) {
    lib->smartFocusHandlers[i].standard = &impl->focusHandlers[2 * i];
    lib->smartFocusHandlers[i].vertical = &impl->focusHandlers[2 * i + 1];
  }
  for (int32_t i = 0; i < 6; ++i) {
    impl->focusHandlerImpls[i] = TFocusHandlerImpl{lib, i % 2 == 1};
    impl->focusHandlers[i] =
        TFocusHandler{TFOCUS_MOVEMENT_NORMAL, 0, 1, 0, 0, &impl->focusHandlerImpls[i]};
  }
  // The key procedures are whatever InstallFocusProcs last stored; they stay null if nothing was
  // installed.
  const nfkit::app::FocusProcs& focus = nfkit::app::InstalledFocusProcs();
  lib->keyPressProc = focus.keyPress;
  lib->keyReleaseProc = focus.keyRelease;
  lib->keyCharProc = focus.keyChar;
  impl->lib = lib;
  impl->app = app;
  impl->browser.impl = &impl->browserImpl;
  impl->browserImpl.lib = lib;
  compo->lib = lib;
  compo->frame = *viewport;
  impl->compo.reset(compo);
  nfkit::app::InstallBrowserDefaults(lib);
  nfkit::app::ApplyNetSettings(lib);
  nfkit::app::ImportTestRoots(&impl->certs);

  // The new library is appended at the end of the app's singly linked list of libraries.
  TBrowserLib** link = &app->libraries;
  while (*link != nullptr) link = &(*link)->next;
  *link = lib;
  if (browserCompo != nullptr) *browserCompo = compo;
  return lib;
}

// Unlinks the library from the app's list, doing nothing there if it is absent, then tears down
// its parts in order.
void TNetFront_BrowserLib_Delete(TNetFront* app, TBrowserLib* lib) {
  if (app == nullptr || lib == nullptr) return;
  for (TBrowserLib** link = &app->libraries; *link != nullptr; link = &(*link)->next) {
    if (*link == lib) {
      *link = lib->next;
      break;
    }
  }
  TBrowserLibImpl* impl = lib->impl;
  if (impl != nullptr) {
    // The held command, downloads and deferred work go before the windows, which still exist while
    // they are dropped.
    nfkit::app::DropHeldCommand(lib);
    nfkit::app::DropDownloads(lib);
    nfkit::app::CancelDeferred(lib);
    // Pages cancel their fetches as they go, so the loader goes last.
    impl->windows.clear();
    impl->loader.reset();
    impl->compo.reset();
    nfkit::Delete(impl);
  }
  // The request table is the application's.
  nfkit::Delete(lib);
}

TBrowser* TBrowserLib_Browser(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  return impl == nullptr ? nullptr : &impl->browser;
}

int32_t TBrowserLib_HookBrowserCommand(TBrowserLib* lib, int32_t command, TBrowserCommandHook hook,
                                       void* data) {
  TBrowserLibImpl* impl = LibImpl(lib);
  // Commands outside 0..kHookedCommands-1 fail rather than index past the two tables.
  if (impl == nullptr || command < 0 || command >= kHookedCommands) return NF_E_FAILED;
  // A null hook is stored like any other.
  impl->hooks[command] = hook;
  impl->hookData[command] = data;
  return NF_OK;
}

void TBrowserLib_SetNotifyFocusMoveProc(TBrowserLib* lib, TBrowserLibFocusMoveProc proc) {
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->focusMoveProc = proc;
}

void TBrowserLib_SetSubstituteUnicodeProc(TBrowserLib* lib, TBrowserLibSubstituteUnicodeProc proc) {
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->substituteProc = proc;
}

int32_t TBrowserLib_SetProperty(TBrowserLib* lib, int32_t property, intptr_t value) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return NF_E_FAILED;
  switch (property) {
    case TBROWSERLIB_PROP_CACHE_DIRECTORY:
    case TBROWSERLIB_PROP_COOKIE_FILE: {
      // The text is copied: the application may change or free its string afterwards.
      auto* text = reinterpret_cast<TString*>(value);
      // The string stays locked only while it is copied, and every way out unlocks it once.
      const char* chars = String_Lock(text);
      std::string copy;
      try {
        // A null text leaves the copy empty, which empties the cookie file name or sets an empty
        // cache directory.
        if (chars != nullptr) copy.assign(chars, static_cast<size_t>(String_Length(text)));
      } catch (const std::bad_alloc&) {
        String_Unlock(text);
        return NF_E_NOMEMORY;
      }
      String_Unlock(text);
      if (property == TBROWSERLIB_PROP_COOKIE_FILE) {
        impl->cookieFile = std::move(copy);
      } else {
        impl->cache.SetDirectory(copy);
      }
      return NF_OK;
    }
    // These are indexed by their distance from PAGE_SCROLL_X, so the four constants must lie
    // consecutively with PAGE_SCROLL_X first.
    case TBROWSERLIB_PROP_PAGE_SCROLL_X:
    case TBROWSERLIB_PROP_LINE_SCROLL_X:
    case TBROWSERLIB_PROP_PAGE_SCROLL_Y:
    case TBROWSERLIB_PROP_LINE_SCROLL_Y:
      impl->scrollProperties[property - TBROWSERLIB_PROP_PAGE_SCROLL_X] =
          static_cast<int32_t>(value);
      return NF_OK;
    case TBROWSERLIB_PROP_SMART_FOCUS_WRAP:
      impl->smartFocusWrap = static_cast<int32_t>(value);
      return NF_OK;
    default:
      return NF_E_FAILED;
  }
}

// A window's own copy of the same four scroll values; any other property fails.
int32_t TBrowserLib_WindowSetProperty(TBrowserLib* lib, TBrowserWindow window, int32_t property,
                                      intptr_t value) {
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || property < TBROWSERLIB_PROP_PAGE_SCROLL_X ||
      property > TBROWSERLIB_PROP_LINE_SCROLL_Y) {
    return NF_E_FAILED;
  }
  w->properties[property - TBROWSERLIB_PROP_PAGE_SCROLL_X] = static_cast<int32_t>(value);
  return NF_OK;
}

void TBrowserLib_EnableSmartFocusHandler(TBrowserLib* lib, int32_t enable) {
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->smartFocusEnabled = enable != 0;
}

int32_t TBrowserLib_IsSmartFocusHandlerEnabled(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  return impl != nullptr && impl->smartFocusEnabled ? 1 : 0;
}

void TBrowserLib_SetTabIndexNavigation(TBrowserLib* lib, int32_t on) {
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->tabIndexNavigation = on != 0;
}

// A null handler is ignored.
void TFocusHandler_SetAdjustScrollAmount(TFocusHandler* handler, int32_t adjust, int32_t x,
                                         int32_t y) {
  if (handler == nullptr) return;
  handler->adjustScroll = adjust;
  handler->adjustX = x;
  handler->adjustY = y;
}

}  // extern "C"
