/*
 * Answers an about: address in one Advance. The text after the first colon, up to any query or
 * fragment, picks the page: an empty name gives a page listing the http-parser and zlib versions,
 * "blank" gives an empty body, and anything else fails. Later calls do nothing.
 */
#include "platform/netfront/net/about_channel.h"

#include <http_parser.h>
#include <zlib.h>

#include "platform/netfront/http/text.h"

namespace nfkit::net {
namespace {

std::string VersionPage() {
  const unsigned long parser = http_parser_version();
  // http_parser_version packs major, minor and patch into bits 16, 8 and 0.
  return "<!DOCTYPE html>\n<html><head><title>About NetFront</title></head><body>\n"
         "<h1>NetFront</h1>\n<p>The browser kit of this reader.</p>\n<ul>\n"
         "<li>http-parser " + std::to_string((parser >> 16) & 255) + "." +
         std::to_string((parser >> 8) & 255) + "." + std::to_string(parser & 255) + "</li>\n" +
         "<li>zlib " + zlibVersion() + "</li>\n</ul>\n</body></html>\n";
}

}  // namespace

ChannelStep AboutChannel::Advance(int32_t /*nowMs*/) {
  ChannelStep step;
  if (over_) return step;
  step.moved = true;
  over_ = true;
  // With no colon, npos + 1 wraps to 0 and the whole address becomes the page name.
  std::string_view page = std::string_view(url_).substr(url_.find(':') + 1);
  page = page.substr(0, page.find_first_of("?#"));
  std::string body;
  if (EqualsNoCase(page, "")) {
    body = VersionPage();
  } else if (!EqualsNoCase(page, "blank")) {
    events_.Fail(kErrorGeneric);
    return step;
  }
  FetchResponse response;
  response.url = url_;
  response.status = 200;
  response.reason = "OK";
  response.mimeType = "text/html";
  response.charset = "utf-8";
  response.contentLength = static_cast<int64_t>(body.size());
  events_.SetProgress(0, response.contentLength);
  // A receiver that turns down the head or the body ends the channel without completing it.
  if (!events_.Response(response)) return step;
  events_.SetProgress(response.contentLength, response.contentLength);
  if (!body.empty() && !events_.Body(body.data(), body.size())) return step;
  events_.Complete();
  return step;
}

}  // namespace nfkit::net
