// The name a downloaded file is given on the device, made from what a server or an address
// proposes. The reader sees the name before the file is written (the offer) and in the library
// afterwards, so it must show what the file is:
//  - format characters (Unicode category Cf: the bidirectional embeddings, overrides and isolates,
//    zero-width spaces and joiners, the byte order mark, the soft hyphen, ...) and C1 control
//    characters become "_": "book\u202Etxt.prc" would show as "bookcrp.txt", a name that lies
//    about its type, and an invisible character makes two names look alike;
//  - a name does not start with a dot: such a file is hidden from the library and from most
//    listings. The leading dots go ("..book.prc" is "book.prc").
// Bytes that are not UTF-8 are left as they are (whoever shows the name shows them as U+FFFD).
//
//   std::string name = nfkit::SafeFileName(proposed);   // may be empty: no usable name
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace nfkit {

// `name` (UTF-8) made safe as above; empty when nothing is left of it.
std::string SafeFileName(std::string_view name);

// Whether `code` is a format character (Unicode 15 category Cf).
bool IsFormatCharacter(uint32_t code);

}  // namespace nfkit
