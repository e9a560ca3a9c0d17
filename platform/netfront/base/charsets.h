// Character sets by their IANA numbers (the kit's TCHARSET_* values), and text turned from UTF-8
// into one of them.
//
//   int32_t number = nfkit::charsets::NumberOf("SHIFT_JIS");                  // 17
//   std::string bytes = nfkit::charsets::FromUtf8("\xE6\x97\xA5", number);    // "\x93\xFA"
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace nfkit::charsets {

// The IANA number of a character set named as iconv names it ("UTF-8", "WINDOWS-1252", case and
// the usual aliases aside); 0 when the kit does not know it.
int32_t NumberOf(std::string_view name);
// The iconv name of an IANA number; empty when the kit does not know it.
std::string_view NameOf(int32_t number);
// What a character that the set cannot hold becomes: "&#N;" (its code point in decimal), as
// browsers send it in a form, or that reference percent-escaped ("%26%23N%3B"), as in the query
// of an address.
enum class Unmappable { kReference, kEscapedReference };
// `text` (UTF-8) in the character set `number`; bytes that are not UTF-8 stay as they are. For
// UTF-8, an unknown number, or a set of two-byte units (which never serve addresses or forms) the
// text comes back unchanged.
std::string FromUtf8(std::string_view text, int32_t number, Unmappable unmappable);
// The code point of the UTF-8 sequence at text[at] and, through `length`, its length in bytes;
// length 0 when none starts there (a stray or overlong byte, a surrogate, past U+10FFFF, cut
// short).
uint32_t DecodeOne(std::string_view text, size_t at, size_t* length);

}  // namespace nfkit::charsets
