// Texts of the kit's error list. Every entry is "<severity> <code> <details>", the severity being
// "F" for a fatal error and "W" for a warning; callers look for the codes inside the text.
#pragma once

namespace embed {

// The document needs a user password: it cannot be opened.
inline constexpr const char kErrorPasswordRequired[] = "E_PDF_STD_SECURITY_PASSWORD";
// The document is encrypted by a handler the kit does not know.
inline constexpr const char kErrorUnknownSecurityHandler[] = "E_PDF_UNKNOWN_SECURITY_HANDLER";
// An image of a page could not be drawn. Its entry carries the details "0, 1, 2".
inline constexpr const char kErrorRenderingEvent[] = "E_PDF_T3_RENDERING_EVENT";
inline constexpr const char kMissingImageDetails[] = "0, 1, 2";
// Any other trouble while reading the document (a warning from the reader), or a file that could
// not be read at all (fatal).
inline constexpr const char kErrorDocumentWarning[] = "W_PDF_DOCUMENT_WARNING";
inline constexpr const char kErrorCannotOpen[] = "E_PDF_CANNOT_OPEN";

}  // namespace embed
