// The document's bytes turned into the UTF-8 the layout engine reads. The character set comes
// from a byte-order mark, else the Content-Type, else a <meta> of the first 1024 bytes, else from
// the bytes themselves (UTF-8 when they are valid UTF-8, Windows-1252 otherwise). Bytes that are
// not valid in their character set, and NUL, become U+FFFD.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

namespace nfkit::page {

// The character set to decode `head` (the document's first bytes) with, as iconv names it.
std::string ChooseCharset(std::string_view declared, std::string_view head);

class Utf8Decoder {
 public:
  Utf8Decoder() = default;
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  // Starts over with a character set as ChooseCharset names it; an unknown one decodes as
  // Windows-1252.
  void Open(const std::string& charset);
  // Appends the UTF-8 of `length` more bytes to `out`. A character cut at the end waits for the
  // next bytes; `final` ends it as U+FFFD.
  void Decode(const char* data, size_t length, bool final, std::string* out);
  const std::string& charset() const { return charset_; }

 private:
  void DecodeUtf8(std::string_view bytes, bool final, std::string* out);
  void DecodeIconv(std::string_view bytes, bool final, std::string* out);

  std::string charset_;
  void* iconv_ = nullptr;  // iconv_t to UTF-8, or null for UTF-8 itself
  std::string pending_;    // bytes of a character cut at the end of the last piece
  bool skipBom_ = true;
};

// Appends code point `c` as UTF-8.
void AppendUtf8(uint32_t c, std::string* out);

// The character set a form sends its data in, as iconv names it: the first label of the form's
// accept-charset (labels separated by blanks or commas) that can be written, else the page's
// own. Text in UTF-16 or UTF-32 goes as UTF-8, as browsers send it.
std::string FormCharset(std::string_view acceptCharset, std::string_view pageCharset);

// UTF-8 text turned into a character set for sending (a form's names and values). A character
// the set cannot hold becomes "&#N;" (its code point in decimal), as browsers send it; bytes that
// are not UTF-8 are taken as U+FFFD.
class Utf8Encoder {
 public:
  // `charset` as FormCharset gives it; one iconv cannot write is taken as UTF-8.
  explicit Utf8Encoder(const std::string& charset);
  ~Utf8Encoder();
  Utf8Encoder(const Utf8Encoder&) = delete;
  Utf8Encoder& operator=(const Utf8Encoder&) = delete;

  void Encode(std::string_view text, std::string* out);

 private:
  void* iconv_ = nullptr;  // iconv_t from UTF-8, or null for UTF-8 itself
};

}  // namespace nfkit::page
