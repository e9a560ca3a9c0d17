// Readers of header values that carry parameters, as servers send them: the file name of a
// Content-Disposition, the realm of a Basic challenge in WWW-Authenticate, and the extension of
// an address's file name.
//
//   ContentDispositionFileName("attachment; filename=\"book.prc\"")   // "book.prc"
//   BasicRealm("Digest realm=\"a\", Basic realm=\"Members\"")          // "Members"
//   HasListedSuffix("http://h/Book.PRC?x=1", "prc vrel txt")          // true
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nfkit::net {

// The file name a Content-Disposition value gives: its `filename*` (UTF-8 or ISO-8859-1,
// percent-encoded; the result is UTF-8) when it can be read, else its `filename` (a token or a
// quoted string). Nothing when there is none, it is empty, or it holds a control character (a
// NUL or a line break would change what a file name means further on).
std::optional<std::string> ContentDispositionFileName(std::string_view value);

// The realm of the first Basic challenge of a WWW-Authenticate value (challenges of other schemes
// are passed over); an empty realm when the challenge names none. Nothing when the value holds
// no Basic challenge.
std::optional<std::string> BasicRealm(std::string_view value);

// Whether the extension of the address's file name (after the last "." of its last path segment;
// the query and the fragment do not count) is one of the blank-separated entries of `list`,
// compared without regard to case.
bool HasListedSuffix(std::string_view address, std::string_view list);

}  // namespace nfkit::net
