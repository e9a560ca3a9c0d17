#include "platform/netfront/net/http_request.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/netfront/base/url.h"
#include "platform/netfront/http/text.h"

namespace nfkit::net {
namespace {

constexpr const char* kDefaultUserAgent = "Mozilla/5.0 (compatible; NetFront/3.5)";
// Request lines and headers beyond this are refused rather than sent.
constexpr size_t kMaxRequestHead = 64 * 1024;

// The header names of the kit's header tokens.
const char* TokenName(int32_t token) {
  switch (token) {
    case THTTP_HEADER_ACCEPT_ENCODING: return "Accept-Encoding";
    case THTTP_HEADER_CONTENT_DISPOSITION: return "Content-Disposition";
    default: return nullptr;
  }
}

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

bool IsTokenCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Bytes a request line cannot carry as they are (blanks, controls, bytes beyond ASCII) escaped.
std::string EscapedTarget(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// The text of a kit string, or empty.
std::string TextOf(TString* text) {
  std::string out;
  if (text == nullptr) return out;
  if (const char* bytes = String_Lock(text)) {
    out.assign(bytes, static_cast<size_t>(String_Length(text)));
  }
  String_Unlock(text);
  return out;
}

// Shows the header lines (and the CONNECT request of a tunnel) to the browser's request-header
// hook; they come back as it left them.
int32_t CallRequestHeaderHook(TBrowser* browser, const std::string& url, bool secure,
                              std::string* headers, std::string* connect) {
  if (browser == nullptr || browser->requestHeaderHook == nullptr) return 0;
  THTTPRequest record{};
  record.scheme = secure ? "https:" : "http:";
  record.address = url.c_str();
  record.headers = String_NewCSLength(headers->data(), static_cast<int32_t>(headers->size()));
  if (!connect->empty()) {
    record.connect = String_NewCSLength(connect->data(), static_cast<int32_t>(connect->size()));
  }
  if (record.headers == nullptr || (!connect->empty() && record.connect == nullptr)) {
    String_Delete(record.headers);
    String_Delete(record.connect);
    return kErrorNoMemory;
  }
  browser->requestHeaderHook(&record, browser->requestHeaderHookData);
  // The hook may have put strings of its own in place of the kit's (deleting the kit's).
  *headers = TextOf(record.headers);
  String_Delete(record.headers);
  // A tunnel needs its CONNECT request: one the hook took away or emptied is the kit's again.
  if (std::string edited = TextOf(record.connect); !edited.empty()) *connect = std::move(edited);
  String_Delete(record.connect);
  if (!headers->empty() && !headers->ends_with("\r\n")) *headers += "\r\n";
  return 0;
}

bool IsValidHost(const std::string& host) {
  return !host.empty() && host.size() <= 254 &&
         std::all_of(host.begin(), host.end(), IsHostCharacter);
}

}  // namespace

std::string HttpTarget::HostHeader() const {
  return port == (secure ? 443 : 80) ? host : Authority();
}

std::string HttpTarget::Authority() const { return host + ":" + std::to_string(port); }

std::string HttpTarget::AbsoluteForm() const {
  return (secure ? "https://" : "http://") + HostHeader() + path;
}

int32_t SplitHttpAddress(const std::string& url, HttpTarget* target) {
  const std::optional<url::Parts> parts = url::Split(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return kErrorGeneric;
  if (!IsValidHost(parts->host)) return kErrorBadHostName;
  if (parts->port == 0 || parts->port > 65535) return kErrorGeneric;
  target->secure = parts->scheme == "https";
  target->host = parts->host;
  target->port = parts->port >= 0 ? parts->port : target->secure ? 443 : 80;
  std::string path = parts->path.empty() ? "/" : parts->path;
  if (parts->hasQuery) path += "?" + parts->query;
  target->path = EscapedTarget(path);
  return 0;
}

int32_t RouteFor(const HttpTarget& target, const ProxySettings& proxy, HttpRoute* route) {
  const std::string scheme = target.secure ? "https://" : "http://";
  if (!proxy.enabled || proxy.host.empty()) {
    *route = HttpRoute{target.host, target.port, false, false, scheme + target.Authority()};
    return 0;
  }
  const std::string host = LowerCase(proxy.host);
  const int32_t port = target.secure ? proxy.httpsPort : proxy.httpPort;
  if (!IsValidHost(host)) return kErrorBadHostName;
  if (port <= 0 || port > 65535) return kErrorGeneric;
  const std::string proxyKey = " via " + host + ":" + std::to_string(port);
  // Plain requests to any server share the proxy's connections; a tunnel serves one server.
  *route = HttpRoute{host, port, true, target.secure,
                     target.secure ? scheme + target.Authority() + proxyKey : "http:" + proxyKey};
  return 0;
}

int32_t BuildHttpRequest(TBrowser* browser, const FetchRequest& request, const HttpTarget& target,
                         const HttpRoute& route, const std::string& userAgent,
                         const HeaderList& extra, HttpRequestText* text) {
  if (request.method.empty() ||
      !std::all_of(request.method.begin(), request.method.end(), IsTokenCharacter)) {
    return kErrorGeneric;
  }
  const std::string agent =
      userAgent.empty() || HasLineBreak(userAgent) ? std::string(kDefaultUserAgent) : userAgent;
  std::string headers = "Host: " + target.HostHeader() + "\r\n";
  headers += "User-Agent: " + agent + "\r\n";
  headers += "Accept: */*\r\n";
  headers += "Accept-Encoding: gzip, deflate\r\n";
  headers += "Connection: keep-alive\r\n";
  for (const HeaderList* list : {&request.headers, &extra}) {
    for (const Header& header : *list) {
      // A header that would break the request's lines (page text can reach these) is left out.
      if (header.name.empty() ||
          !std::all_of(header.name.begin(), header.name.end(), IsTokenCharacter) ||
          HasLineBreak(header.value)) {
        continue;
      }
      headers += header.name + ": " + header.value + "\r\n";
    }
  }
  std::string connect;
  if (route.tunnel) {
    connect = "CONNECT " + target.Authority() + " HTTP/1.1\r\nHost: " + target.Authority() +
              "\r\nUser-Agent: " + agent + "\r\n\r\n";
  }
  if (headers.size() + target.path.size() > kMaxRequestHead) return kErrorRequestHeaderTooBig;
  if (const int32_t hooked =
          CallRequestHeaderHook(browser, request.url, target.secure, &headers, &connect);
      hooked != 0) {
    return hooked;
  }
  if (headers.size() > kMaxRequestHead || connect.size() > kMaxRequestHead) {
    return kErrorRequestHeaderTooBig;
  }
  // The body's length is the kit's to say: it frames the request.
  if (!request.body.empty() || request.method == "POST") {
    headers += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  }
  const std::string line = route.viaProxy && !route.tunnel ? target.AbsoluteForm() : target.path;
  text->bytes = request.method + " " + line + " HTTP/1.1\r\n" + headers + "\r\n" + request.body;
  text->connect = std::move(connect);
  return 0;
}

}  // namespace nfkit::net

extern "C" {

int32_t THTTPStream_AddHeaderLineSS(THTTPRequest* request, const TString* line) {
  if (request == nullptr || request->headers == nullptr || line == nullptr) return NF_E_FAILED;
  TString* source = const_cast<TString*>(line);  // locking reads it; it does not change it
  const char* text = String_Lock(source);
  std::string_view value(text == nullptr ? "" : text, static_cast<size_t>(String_Length(line)));
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
  // One line only: a line break inside would start a header, or the body, of its own.
  int32_t result = NF_E_FAILED;
  if (!value.empty() && !nfkit::net::HasLineBreak(value)) {
    result = String_AppendCSLength(request->headers, value.data(),
                                   static_cast<int32_t>(value.size()));
    if (result == NF_OK) result = String_AppendCS(request->headers, "\r\n");
  }
  String_Unlock(source);
  return result;
}

const char* slim_inet_find_http_headerX(const char* headers, int32_t token, int32_t* length) {
  if (length != nullptr) *length = 0;
  const char* name = nfkit::net::TokenName(token);
  if (headers == nullptr || name == nullptr) return nullptr;
  const size_t nameLength = strlen(name);
  for (const char* line = headers; *line != '\0';) {
    const char* end = strchr(line, '\n');
    const char* next = end == nullptr ? line + strlen(line) : end + 1;
    if (end == nullptr) end = next;
    if (end > line && end[-1] == '\r') --end;
    std::string_view text(line, static_cast<size_t>(end - line));
    if (nfkit::net::StartsWithNoCase(text, name) &&
        nfkit::net::TrimBlanks(text.substr(nameLength)).starts_with(':')) {
      if (length != nullptr) *length = static_cast<int32_t>(text.size());
      return line;
    }
    line = next;
  }
  return nullptr;
}

}  // extern "C"
