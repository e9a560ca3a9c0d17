// Browser commands: the hooks the application puts on them, and set-location commands that a hook
// holds until the application carries them out or drops them.
#include <unordered_set>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/downloads.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/url.h"

namespace nfkit::app {
namespace {

// Commands and replies the kit has handed out and not yet finalised: the application hands them
// back by pointer, and only these are taken.
std::unordered_set<const void*>& Live() {
  // Created on first use and shared by every library in the process.
  static std::unordered_set<const void*> live;
  return live;
}

// Only a pointer still in the live set is turned back into its record, so a stale or foreign
// pointer yields nullptr.
CommandRecord* LiveCommand(TBrowserCommand* command) {
  return command != nullptr && Live().count(command) != 0 ? static_cast<CommandRecord*>(command)
                                                          : nullptr;
}

// Leaves the live set before deletion, so a later Abort or Finalize on the same pointer does
// nothing.
void DeleteCommand(CommandRecord* command) {
  Live().erase(static_cast<TBrowserCommand*>(command));
  Delete(command);
}

Navigation NavigationOf(const CommandRecord& command) {
  return Navigation{command.addressText, command.kind,       command.documentFlags,
                    command.target,      command.unreadable, command.cache,
                    command.post};
}

void DeleteReply(TBrowserReply* reply) {
  Live().erase(reply);
  Delete(reply);
}

// A javascript: address goes to the application first; unless it takes it, the page of the
// window runs it at the next pass. No navigation starts.
int32_t RequestScriptAddress(TBrowserLib* lib, Window* window, const std::string& address) {
  // The window's id is captured rather than the window, and the window is looked up again when the
  // deferred work runs, so a window closed meanwhile is skipped.
  TBrowserWindow id = window->id;
  KitPtr<PendingRequest> request = MakeRequest(
      TBROWSERLIB_SLOT_REQUEST_EX_SCHEME, id, [lib, id, address](const RequestAnswer& answer) {
        // An answer of 1 means the application took the address; the page does not run it.
        if (answer.value == 1) {
          LibImpl(lib)->addressTaken = true;
          return;
        }
        Defer(lib, [lib, id, address] {
          Window* w = FindWindow(lib, id);
          if (w != nullptr && w->pane->current) w->pane->current->RunAddress(address);
        });
      });
  // Covers a failed MakeRequest.
  if (!request) return NF_E_NOMEMORY;
  try {
    request->url = address;
  } catch (const std::bad_alloc&) {
    return NF_E_NOMEMORY;
  }
  request->FillRecord();
  RaiseRequest(lib, std::move(request));
  return NF_OK;
}

}  // namespace

// A command proceeds with no hook for its number, or when the hook answers anything but
// TBROWSER_HOOK_HOLD. It does not proceed without a library record.
bool CommandProceeds(TBrowserLib* lib, TBrowserCommand* command) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  TBrowserCommandHook hook = impl->hooks[command->command];
  return hook == nullptr || hook(lib, command) != TBROWSER_HOOK_HOLD;
}

// Built on the stack and never entered in the live set, so nothing can keep it past this call.
void IssuePaneCommand(TBrowserLib* lib, Window* window, int32_t number, int32_t paneState) {
  TBrowserCommand command{};
  command.command = number;
  command.window = window->id;
  command.pane = &window->paneRecord;
  command.paneState = paneState;
  // Repaints and pane states are not held: the kit carries them out whatever the hook says.
  CommandProceeds(lib, &command);
}

int32_t RequestNavigation(TBrowserLib* lib, Window* window, const std::string& address,
                          int32_t kind, const TBrowserHistory::Target& target,
                          net::CacheUse cache, const PostData* post) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || window == nullptr) return NF_E_FAILED;
  // javascript: addresses leave here and never become a set-location command.
  if (script::IsJavaScriptAddress(address)) return RequestScriptAddress(lib, window, address);
  // With no current page, the address is resolved against itself.
  const std::string& base = window->pane->current ? window->pane->current->url : address;
  // When resolution fails, the raw address is kept and the command is marked unreadable.
  std::optional<std::string> url = url::Resolve(base, address);

  // A new navigation replaces one that waits for the application, or an offer that does.
  WithdrawOffer(lib);
  DropHeldCommand(lib);
  CommandRecord* command = New<CommandRecord>();
  if (command == nullptr) return NF_E_NOMEMORY;
  try {
    command->addressText = url.value_or(address);
    if (post != nullptr) command->post = *post;
    // Entered in the live set before the hook sees it, so the hook may Abort or Finalize it. A
    // failed insert deletes the command.
    Live().insert(static_cast<TBrowserCommand*>(command));
  } catch (const std::bad_alloc&) {
    Delete(command);
    return NF_E_NOMEMORY;
  }
  command->lib = lib;
  command->unreadable = !url;
  command->command = TBROWSER_COMMAND_SET_LOCATION;
  command->kind = kind;
  command->window = window->id;
  command->pane = &window->paneRecord;
  command->address = command->addressText.c_str();
  command->target = target;
  command->cache = cache;
  // A history navigation marks the document with the history mask.
  if (kind == TBROWSER_SETLOCATION_HISTORY) command->documentFlags = TDOCUMENT_HISTORY_MASK;

  // If the command proceeds, it navigates at once, and the command is deleted whether or not
  // Navigate threw.
  if (CommandProceeds(lib, command)) {
    int32_t result = NF_OK;
    try {
      window->pane->Navigate(NavigationOf(*command));
    } catch (const std::bad_alloc&) {
      result = NF_E_NOMEMORY;
    }
    DeleteCommand(command);
    return result;
  }
  // If the hook held the command, a reply is made, and the library keeps both until
  // TBrowserLib_ProcessSetLocation or DropHeldCommand.
  TBrowserReply* reply = New<TBrowserReply>();
  if (reply == nullptr) {
    DeleteCommand(command);
    return NF_E_NOMEMORY;
  }
  reply->lib = lib;
  reply->command = command;
  Live().insert(reply);
  lib->currentCommand = command;
  lib->currentReply = reply;
  lib->commandHeld = 1;
  return NF_OK;
}

// Refuses while another command or reply is held. If the reply's insert fails, the command's entry
// is removed again, so neither is left live.
bool HoldCommand(TBrowserLib* lib, CommandRecord* command, TBrowserReply* reply) {
  if (lib->currentCommand != nullptr || lib->currentReply != nullptr) return false;
  try {
    Live().insert(static_cast<TBrowserCommand*>(command));
    Live().insert(reply);
  } catch (const std::bad_alloc&) {
    Live().erase(static_cast<TBrowserCommand*>(command));
    return false;
  }
  command->lib = lib;
  reply->lib = lib;
  reply->command = command;
  lib->currentCommand = command;
  lib->currentReply = reply;
  lib->commandHeld = 1;
  return true;
}

// Finalizes the reply, then aborts and finalizes the command. Each call checks the live set, so
// pointers already finalized are ignored.
void DropHeldCommand(TBrowserLib* lib) {
  if (lib == nullptr) return;
  TBrowserReply_Finalize(lib->currentReply);
  if (lib->currentCommand != nullptr) {
    TBrowserCommand_Abort(lib->currentCommand);
    TBrowserCommand_Finalize(lib->currentCommand);
  }
  lib->currentReply = nullptr;
  lib->currentCommand = nullptr;
  lib->commandHeld = 0;
}

}  // namespace nfkit::app

using nfkit::app::LiveCommand;

extern "C" {

// The six trailing arguments are ignored, and an empty address fails.
int32_t TBrowserLib_WindowSetLocation(TBrowserLib* lib, const char* address, TBrowserWindow window,
                                      int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || address == nullptr || address[0] == '\0') return NF_E_FAILED;
  return nfkit::app::RequestNavigation(lib, w, address, TBROWSER_SETLOCATION_PLAIN);
}

// Reloads the current page's URL, bypassing the cache only when fromServer is non-zero.
int32_t TBrowser_WindowReload(TBrowser* browser, TBrowserWindow window, int32_t fromServer) {
  TBrowserLib* lib = nfkit::app::LibOf(browser);
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || !w->pane->current) return NF_E_FAILED;
  return nfkit::app::RequestNavigation(
      lib, w, w->pane->current->url, TBROWSER_SETLOCATION_RELOAD, {},
      fromServer != 0 ? nfkit::net::CacheUse::kReload : nfkit::net::CacheUse::kNormal);
}

int32_t TBrowserLib_WindowAbort(TBrowserLib* lib, TBrowserWindow window) {
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr) return NF_E_FAILED;
  w->pane->Abort();
  return NF_OK;
}

// Carries out a held set-location command; any other held command fails with NF_E_FAILED.
int32_t TBrowserLib_ProcessSetLocation(TBrowserLib* lib) {
  if (lib == nullptr) return NF_E_FAILED;
  CommandRecord* command = LiveCommand(lib->currentCommand);
  if (command == nullptr || command->command != TBROWSER_COMMAND_SET_LOCATION) return NF_E_FAILED;
  // Cleared before Navigate, so a DropHeldCommand reached from a later RequestNavigation cannot
  // finalize this command while it is in use.
  lib->currentCommand = nullptr;
  lib->commandHeld = 0;
  TBrowserReply_Finalize(lib->currentReply);
  int32_t result = NF_OK;
  // Navigation is skipped when the window has gone or the command was aborted, but the command is
  // still deleted.
  if (nfkit::app::Window* w = nfkit::app::FindWindow(lib, command->window);
      w != nullptr && !command->aborted) {
    try {
      w->pane->Navigate(nfkit::app::NavigationOf(*command));
    } catch (const std::bad_alloc&) {
      result = NF_E_NOMEMORY;
    }
  }
  nfkit::app::DeleteCommand(command);
  return result;
}

void TBrowserReply_Finalize(TBrowserReply* reply) {
  // A reply that is not live is ignored; the library's current reply is cleared only when it is
  // this one.
  if (reply == nullptr || nfkit::app::Live().count(reply) == 0) return;
  if (reply->lib != nullptr && reply->lib->currentReply == reply)
    reply->lib->currentReply = nullptr;
  nfkit::app::DeleteReply(reply);
}

void TBrowserCommand_Abort(TBrowserCommand* command) {
  // Only marks the command; TBrowserLib_ProcessSetLocation then skips the navigation.
  if (CommandRecord* record = LiveCommand(command)) record->aborted = true;
}

void TBrowserCommand_Finalize(TBrowserCommand* command) {
  CommandRecord* record = LiveCommand(command);
  if (record == nullptr) return;
  // lib and helper are read before the record is deleted.
  TBrowserLib* lib = record->lib;
  bool helper = record->helper;
  if (lib != nullptr && lib->currentCommand == command) {
    lib->currentCommand = nullptr;
    lib->commandHeld = 0;
  }
  nfkit::app::DeleteCommand(record);
  // The application dropped the helper command: the offer goes with it.
  if (helper && lib != nullptr) nfkit::app::DropOffer(lib);
}

// Always returns 0.
int32_t TBrowserLib_DefaultRequestStartScript(TBrowserLib*, void*) { return 0; }

}  // extern "C"
