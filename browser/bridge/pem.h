// Certificates as PEM text for Java: the DER bytes in standard Base64 on one line between the
// BEGIN and END lines.
//
//   std::string text;
//   nfbridge::AppendPemCertificate(text, der, length);   // may throw std::bad_alloc
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace nfbridge {

// Standard Base64 ("A-Z a-z 0-9 + /", "=" padding, no line breaks) of `length` bytes.
std::string Base64(const uint8_t* data, size_t length);

// Appends "-----BEGIN CERTIFICATE-----\n", the Base64 of the bytes as one line, and
// "\n-----END CERTIFICATE-----\n".
void AppendPemCertificate(std::string& out, const uint8_t* der, size_t length);

}  // namespace nfbridge
