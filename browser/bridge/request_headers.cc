// The header lines Java adds to the browser's requests, and the request-header hook that puts
// them in (and takes the kit's Accept-Encoding out when compression is off).
//
// Java's lines reach the wire as they stand, so a line is taken only when it is one line: empty
// text or a line break would end the request's headers early or start lines of Java's own.
#include <stdint.h>
#include <string.h>

#include <string>
#include <string_view>

#include "browser/bridge/http_settings.h"
#include "browser/bridge/kit_text.h"

extern "C" {
int32_t gHTTPCompression = 1;
TString* gExtraHTTPHeader = nullptr;
int32_t gExtraHTTPHeaderForProxy = 0;
TString* gHTTPSUrl = nullptr;
TString* gHTTPSHeader = nullptr;
}

namespace {

using nfbridge::LockedText;

bool IsOneHeaderLine(const char* line) {
  return line[0] != '\0' && strpbrk(line, "\r\n") == nullptr;
}

// A kit string of `line` when it is one header line; null otherwise or without memory.
TString* HeaderLineCopy(const char* line) {
  return line != nullptr && IsOneHeaderLine(line) ? String_NewCS(line) : nullptr;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Puts `edited` in the place of `*slot` (the kit sends what the record holds); a string that
// could not be made leaves the kit's as it was.
void Replace(TString** slot, TString* edited) {
  if (edited == nullptr) return;
  String_Delete(*slot);
  *slot = edited;
}

// Takes the header line of the kit's `token` out of the request's header lines.
void RemoveHeaderLine(THTTPRequest* request, int32_t token) {
  TString* edited = nullptr;
  {
    LockedText headers(request->headers);
    const char* text = headers.view().data();  // NUL-terminated, as every kit string
    if (text == nullptr) return;
    int32_t length = 0;
    const char* line = slim_inet_find_http_headerX(text, token, &length);
    if (line == nullptr) return;
    const char* rest = line + length;
    if (*rest == '\r') ++rest;
    if (*rest == '\n') ++rest;
    edited = String_NewCSLength(text, static_cast<int32_t>(line - text));
    if (edited != nullptr && String_AppendCS(edited, rest) != NF_OK) {
      String_Delete(edited);
      edited = nullptr;
    }
  }
  Replace(&request->headers, edited);
}

// The CONNECT request of an HTTPS request through a proxy gets the extra header in place of any
// header of its name: the request line and the other headers as they were, then the extra line,
// then the empty line that ends the request. Null when the text could not be made.
TString* WithHeaderInConnect(std::string_view connect, std::string_view extra) {
  if (!connect.ends_with("\r\n\r\n")) return nullptr;  // not a request the kit could send
  connect.remove_suffix(2);
  // "Name: value" → the name with its colon, and the value; a line without ": " replaces nothing.
  std::string_view name, value = extra;
  if (const size_t split = extra.find(": "); split != std::string_view::npos) {
    name = extra.substr(0, split + 1);
    value = extra.substr(split + 2);
  }
  std::string edited;
  for (bool requestLine = true; !connect.empty(); requestLine = false) {
    const size_t end = connect.find("\r\n");
    const std::string_view line =
        connect.substr(0, end == std::string_view::npos ? connect.size() : end + 2);
    connect.remove_prefix(line.size());
    if (!requestLine && !name.empty() && SameNameNoCase(line.substr(0, name.size()), name)) continue;
    edited += line;
  }
  if (!name.empty()) (edited += name) += ' ';
  (edited += value) += "\r\n\r\n";
  if (edited.size() > INT32_MAX) return nullptr;
  return String_NewCSLength(edited.data(), static_cast<int32_t>(edited.size()));
}

void PutIntoConnectRequest(THTTPRequest* request, TString* extra) {
  TString* edited;
  {
    LockedText connect(request->connect);
    LockedText line(extra);
    edited = WithHeaderInConnect(connect.view(), line.view());
  }
  Replace(&request->connect, edited);
}

}  // namespace

TString* NF_SetExtraHTTPHeader(const char* line, int32_t forProxy) {
  String_Delete(gExtraHTTPHeader);
  gExtraHTTPHeader = HeaderLineCopy(line);
  if (gExtraHTTPHeader != nullptr) gExtraHTTPHeaderForProxy = forProxy;
  return gExtraHTTPHeader;
}

TString* NF_SetHTTPSHeader(const char* address, const char* line) {
  String_Delete(gHTTPSUrl);
  String_Delete(gHTTPSHeader);
  gHTTPSUrl = address != nullptr ? String_NewCS(address) : nullptr;
  gHTTPSHeader = HeaderLineCopy(line);
  return gHTTPSHeader;
}

int32_t NF_OnHTTPRequestHeader(THTTPRequest* request, void*) {
  if (request == nullptr || request->headers == nullptr) return 0;
  if (gHTTPCompression == 0) RemoveHeaderLine(request, THTTP_HEADER_ACCEPT_ENCODING);
  if (gExtraHTTPHeader != nullptr) {
    if (request->connect != nullptr && gExtraHTTPHeaderForProxy != 0) {
      PutIntoConnectRequest(request, gExtraHTTPHeader);
    } else {
      THTTPStream_AddHeaderLineSS(request, gExtraHTTPHeader);
    }
  }
  // The header meant for one HTTPS address goes to that address alone: the whole address must be
  // the same, byte for byte, so that no other host, path or scheme gets it.
  if (gHTTPSHeader != nullptr && gHTTPSUrl != nullptr && request->scheme != nullptr &&
      request->address != nullptr && strcmp(request->scheme, "https:") == 0 &&
      LockedText(gHTTPSUrl).view() == std::string_view(request->address)) {
    THTTPStream_AddHeaderLineSS(request, gHTTPSHeader);
  }
  return 0;
}

void NF_ReleaseHTTPHeaders(void) {
  String_Delete(gExtraHTTPHeader);
  String_Delete(gHTTPSHeader);
  String_Delete(gHTTPSUrl);
  gExtraHTTPHeader = gHTTPSHeader = gHTTPSUrl = nullptr;
}
