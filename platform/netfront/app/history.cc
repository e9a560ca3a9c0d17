/*
 * Keeps a window's history as a deque of entries with one current index and a version number. The
 * version goes up on each Commit and Clear and with every entry Trim or Account drops. A Target
 * taken by TargetAt is honoured by Commit only while the version is unchanged.
 * TBrowserLib_WindowHistoryBackForw only asks for a navigation to the target; the entries change
 * later, in Commit, when the page shows. After each change Account reserves the entries' bytes on
 * the kit heap, dropping the oldest entries while the reservation fails.
 */
#include "platform/netfront/app/history.h"

#include <algorithm>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/window.h"

namespace {

// A per-entry charge on top of the strings' capacities, so an entry with an empty address and
// title still counts.
constexpr int64_t kEntryOverhead = static_cast<int64_t>(sizeof(TBrowserHistory::Entry));

}  // namespace

TBrowserHistory::Entry* TBrowserHistory::At(int32_t offset) {
  // Computed in 64 bits so that current_ plus a large offset cannot overflow. With current 3,
  // offset -1 gives entry 2, while offset -4 gives index -1 and so null.
  int64_t index = int64_t{current_} + offset;
  if (current_ < 0 || index < 0 || index >= Size()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

TBrowserHistory::Target TBrowserHistory::TargetAt(int32_t offset) const {
  int64_t index = int64_t{current_} + offset;
  // Offset 0 gives no target even though At(0) is the current entry, because a move must go
  // somewhere else.
  if (offset == 0 || current_ < 0 || index < 0 || index >= Size()) return Target{};
  return Target{static_cast<int32_t>(index), version_};
}

void TBrowserHistory::SaveState(const TBrowserHistorySavedState& state) {
  if (Entry* entry = At(0)) entry->saved = state;
}

std::optional<TBrowserHistorySavedState> TBrowserHistory::Commit(int32_t kind,
                                                                  const std::string& address,
                                                                  const Target& target) {
  std::optional<TBrowserHistorySavedState> restored;
  // A history move is honoured only while the version matches. After any Commit, Clear, Trim or
  // Account drop since TargetAt, the check fails, and the page falls through to Append as a new
  // entry.
  bool moved = kind == TBROWSER_SETLOCATION_HISTORY && target.version == version_ &&
               target.index >= 0 && target.index < Size();
  try {
    if (moved) {
      current_ = target.index;
      Entry& entry = entries_[static_cast<size_t>(current_)];
      // The saved state is handed back once and cleared, so it is never restored twice.
      restored = entry.saved;
      entry.saved.reset();
      entry.address = address;  // a redirect may have taken it elsewhere this time
    } else if (current_ >= 0 &&
               (kind == TBROWSER_SETLOCATION_PULL || kind == TBROWSER_SETLOCATION_RELOAD ||
                (kind == TBROWSER_SETLOCATION_PLAIN &&
                 entries_[static_cast<size_t>(current_)].address == address))) {
      // The page takes its own entry's place: a pull, a reload, the page shown asked for again.
      Entry& entry = entries_[static_cast<size_t>(current_)];
      // The title is cleared only when the address really changes, so a reload keeps its title.
      if (entry.address != address) {
        entry.address = address;
        entry.title.clear();
      }
      entry.saved.reset();
    } else {
      Append(address);
    }
  } catch (const std::bad_alloc&) {
    // The entry keeps what it had; the history stays as it was.
  }
  // The version moves on every Commit, even a reload, so any target taken before it goes stale.
  ++version_;
  Account();
  return restored;
}

void TBrowserHistory::Append(const std::string& address) {
  // Drops the forward entries past the current one; with current_ at -1 this erases everything
  // from begin().
  entries_.erase(entries_.begin() + (current_ + 1), entries_.end());
  entries_.push_back(Entry{address, {}, std::nullopt, {}});
  current_ = Size() - 1;
  Trim();
}

void TBrowserHistory::SetTitle(const std::string& title) {
  if (Entry* entry = At(0)) {
    try {
      entry->title = title;
    } catch (const std::bad_alloc&) {
      // On a failed copy the title is left empty rather than half-set.
      entry->title.clear();
    }
    Account();
  }
}

void TBrowserHistory::Clear(bool keepCurrent) {
  if (keepCurrent && current_ >= 0) {
    // Only the current entry survives, now at index 0.
    Entry kept = std::move(entries_[static_cast<size_t>(current_)]);
    entries_.clear();
    entries_.push_back(std::move(kept));
    current_ = 0;
  } else {
    entries_.clear();
    current_ = -1;
  }
  ++version_;
  Account();
}

void TBrowserHistory::SetMaxLength(int32_t length) {
  // At least 1, so the current entry always fits.
  maxLength_ = std::max(length, 1);
  Trim();
  Account();
}

void TBrowserHistory::Trim() {
  // The current entry is never trimmed. Once current_ reaches 0 the loop stops, even if the
  // history is still longer than maxLength_.
  while (Size() > maxLength_ && current_ > 0) {
    entries_.pop_front();
    --current_;
    ++version_;
  }
}

int64_t TBrowserHistory::Bytes() const {
  int64_t bytes = 0;
  for (const Entry& entry : entries_) {
    // Capacity rather than size is counted, since that is what the strings hold on the heap.
    bytes += kEntryOverhead + static_cast<int64_t>(entry.address.capacity() + entry.title.capacity());
  }
  return bytes;
}

void TBrowserHistory::Account() {
  // Past the kit heap's limit the oldest pages are forgotten first; the page shown never.
  while (!memory_.Resize(Bytes()) && current_ > 0) {
    entries_.pop_front();
    --current_;
    ++version_;
  }
}

using nfkit::app::FindWindow;

extern "C" {

TBrowserHistory* TBrowserLib_WindowHistory(TBrowserLib* lib, TBrowserWindow window) {
  nfkit::app::Window* w = FindWindow(lib, window);
  return w == nullptr ? nullptr : &w->history;
}

TBrowserHistoryEntry* TBrowserHistory_BackForwPix(TBrowserHistory* history, int32_t offset) {
  if (history == nullptr) return nullptr;
  TBrowserHistory::Entry* entry = history->At(offset);
  if (entry == nullptr) return nullptr;
  // These pointers point into the entry's own strings, so they are good only until that entry
  // changes or is dropped.
  entry->record.address = entry->address.c_str();
  entry->record.title = entry->title.empty() ? nullptr : entry->title.c_str();
  entry->record.savedState = entry->saved ? &*entry->saved : nullptr;
  return &entry->record;
}

int32_t TBrowserLib_WindowHistoryCanBackForw(TBrowserLib* lib, TBrowserWindow window,
                                             int32_t offset, TFixedString** address,
                                             TString** title, int32_t) {
  if (address != nullptr) *address = nullptr;
  if (title != nullptr) *title = nullptr;
  nfkit::app::Window* w = FindWindow(lib, window);
  TBrowserHistory::Entry* entry = w == nullptr ? nullptr : w->history.At(offset);
  if (entry == nullptr) return 0;
  if (address != nullptr) {
    *address = TFixedString_New(entry->address.data(), static_cast<int32_t>(entry->address.size()));
  }
  if (title != nullptr && !entry->title.empty()) {
    *title = String_NewCSLength(entry->title.data(), static_cast<int32_t>(entry->title.size()));
  }
  return 1;
}

int32_t TBrowserLib_WindowHistoryBackForw(TBrowserLib* lib, TBrowserWindow window, int32_t offset) {
  nfkit::app::Window* w = FindWindow(lib, window);
  if (w == nullptr) return NF_E_FAILED;
  TBrowserHistory::Target target = w->history.TargetAt(offset);
  // A missing target (offset 0 or out of range) fails here, so `entry` below is never null.
  if (target.index < 0) return NF_E_FAILED;
  TBrowserHistory::Entry* entry = w->history.At(offset);
  // The history itself is not moved here. Commit moves it when the navigation's page shows, and
  // only if target's version still matches.
  return nfkit::app::RequestNavigation(lib, w, entry->address, TBROWSER_SETLOCATION_HISTORY,
                                       target, nfkit::net::CacheUse::kHistory);
}

int32_t TBrowserLib_WindowClearHistory(TBrowserLib* lib, TBrowserWindow window,
                                       int32_t keepCurrent, int32_t) {
  nfkit::app::Window* w = FindWindow(lib, window);
  if (w == nullptr) return NF_E_FAILED;
  w->history.Clear(keepCurrent != 0);
  return NF_OK;
}

}  // extern "C"
