// javascript: addresses. The scheme is matched without regard to case and after leading blanks
// (control characters and spaces), so that "JavaScript:" and " javascript:" are recognised, and
// not run, wherever such addresses are refused.
#include <uriparser/Uri.h>

#include <string>
#include <string_view>

#include "platform/netfront/script/script_page.h"
#include "platform/netfront/script/script_state.h"

namespace nfkit::script {
namespace {

constexpr std::string_view kScheme = "javascript:";

std::string_view AfterBlanks(std::string_view address) {
  size_t at = 0;
  while (at < address.size() && static_cast<unsigned char>(address[at]) <= 0x20) ++at;
  return address.substr(at);
}

}  // namespace

bool IsJavaScriptAddress(std::string_view address) {
  const std::string_view rest = AfterBlanks(address);
  if (rest.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = rest[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

std::string JavaScriptAddressCode(std::string_view address) {
  std::string code(AfterBlanks(address).substr(kScheme.size()));
  // Decodes %XX in place (a %00 ends the text there, as mujs would); '+' stays.
  const char* end = uriUnescapeInPlaceExA(code.data(), URI_FALSE, URI_BR_DONT_TOUCH);
  code.resize(static_cast<size_t>(end - code.data()));
  return code;
}

}  // namespace nfkit::script
