/*
 * Turns bytes into standard Base64 text and wraps certificate DER bytes in PEM BEGIN and END lines
 * as one unbroken line; the only state is the string the caller passes in.
 */
#include "browser/bridge/pem.h"

namespace nfbridge {

std::string Base64(const uint8_t* data, size_t length) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters are reserved for each started group of three bytes; 5 bytes give 8.
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const uint32_t v = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // With one byte left (length 4, say) the last group yields two characters and "=="; with two
  // left, three characters and one "=".
  if (i < length) {
    const bool two = i + 1 < length;
    const uint32_t v = uint32_t{data[i]} << 16 | (two ? uint32_t{data[i + 1]} << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += two ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void AppendPemCertificate(std::string& out, const uint8_t* der, size_t length) {
  out += "-----BEGIN CERTIFICATE-----\n";
  out += Base64(der, length);
  out += "\n-----END CERTIFICATE-----\n";
}

}  // namespace nfbridge
