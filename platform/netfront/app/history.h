// A window's history: the pages it showed, oldest first, with the entry of the page shown as the
// current one, and for each page left what it looked like (its saved state).
//
// Entries change only when a page shows (Commit): a new address drops the entries after the
// current one and adds its own, a move in the history makes its target current, a client pull
// and the address of the page shown asked for again take the current entry's place, a reload
// changes nothing. What the entries hold is accounted on
// the kit heap; when it runs out, the oldest entries go first.
#pragma once

#include <stdint.h>

#include <deque>
#include <optional>
#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_browser.h"

struct TBrowserHistory {
  struct Entry {
    std::string address;
    std::string title;
    std::optional<TBrowserHistorySavedState> saved;
    TBrowserHistoryEntry record{};  // the view the application reads, made when asked for
  };

  // Where a move in the history goes: an entry of one version of the history.
  struct Target {
    int32_t index = -1;
    uint64_t version = 0;
  };

  // The entry at `offset` from the current one, or null.
  Entry* At(int32_t offset);
  // The target of a move by `offset`; index -1 when there is no entry there (or offset is 0).
  Target TargetAt(int32_t offset) const;
  // The page shown is being left: what it looked like goes into its entry.
  void SaveState(const TBrowserHistorySavedState& state);
  // A page of `address` shows, reached by a navigation of `kind` (TBROWSER_SETLOCATION_*) going to
  // `target` (moves in the history only). The state the page's entry kept, when it had one; it is
  // taken out of the entry.
  std::optional<TBrowserHistorySavedState> Commit(int32_t kind, const std::string& address,
                                                  const Target& target);
  void SetTitle(const std::string& title);
  void Clear(bool keepCurrent);
  // The most entries kept (at least 1); older ones go at once.
  void SetMaxLength(int32_t length);
  int32_t Size() const { return static_cast<int32_t>(entries_.size()); }

 private:
  void Append(const std::string& address);
  void Trim();
  int64_t Bytes() const;
  void Account();

  std::deque<Entry> entries_;
  int32_t current_ = -1;
  int32_t maxLength_ = 50;
  uint64_t version_ = 1;  // changes whenever entries move or go
  nfkit::Reservation memory_;
};
