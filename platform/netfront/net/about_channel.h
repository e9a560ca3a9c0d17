// The about-page channel: "about:blank", an empty page, and "about:", the kit's own page with
// the versions of the engines it runs on.
#pragma once

#include <string>

#include "platform/netfront/net/channel.h"

namespace nfkit::net {

class AboutChannel : public Channel {
 public:
  AboutChannel(std::string url, FetchEvents& events) : url_(std::move(url)), events_(events) {}

  ChannelStep Advance(int32_t nowMs) override;

 private:
  std::string url_;
  FetchEvents& events_;
  bool over_ = false;
};

}  // namespace nfkit::net
