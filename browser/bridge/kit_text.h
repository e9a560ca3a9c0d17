// A kit string's text for the length of a scope: locked when made, unlocked when it goes.
//
//   nfbridge::LockedText text(gHTTPSUrl);
//   if (text.view() == address) ...        // valid while `text` lives and the string is unchanged
#pragma once

#include <string_view>

#include "platform/netfront/include/app/nf_base.h"

namespace nfbridge {

class LockedText {
 public:
  explicit LockedText(TString* s) : string_(s) {
    const char* chars = s != nullptr ? String_Lock(s) : nullptr;
    if (chars != nullptr) view_ = std::string_view(chars, static_cast<size_t>(String_Length(s)));
  }
  ~LockedText() {
    if (string_ != nullptr) String_Unlock(string_);
  }
  LockedText(const LockedText&) = delete;
  LockedText& operator=(const LockedText&) = delete;

  // The text; empty for a null string.
  std::string_view view() const { return view_; }

 private:
  TString* string_;
  std::string_view view_;
};

}  // namespace nfbridge
