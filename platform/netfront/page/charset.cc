/*
 * Picks a document's character set and converts between it and UTF-8. ChooseCharset tries a
 * byte-order mark, then the declared label, then a <meta> found by MetaCharset, then whether the
 * head is valid UTF-8, and normalizes labels to names iconv takes. Utf8Decoder converts piece by
 * piece, by hand for UTF-8 and through iconv otherwise, holding a character cut at a piece's end
 * in pending_ for the next Decode; Open must come before Decode. FormCharset and Utf8Encoder go
 * the other way for form data, writing characters the target set lacks as numeric references.
 */
#include "platform/netfront/page/charset.h"

#include <errno.h>
#include <iconv.h>
#include <string.h>
#include <strings.h>

#include "platform/netfront/page/tag_scanner.h"

namespace nfkit::page {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
// The value iconv_open returns on failure.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// The length of the valid UTF-8 sequence at s[0], 0 when it is not valid, -1 when it is cut
// short by the end of the text (and could still be valid).
int Utf8SequenceLength(const unsigned char* s, size_t available) {
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  int length;
  uint32_t min;
  // 0xC0 and 0xC1 are excluded because they only begin overlong two-byte forms, and leads above
  // 0xF4 would pass U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  uint32_t code = c & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= available) return -1;
    if ((s[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (s[i] & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogates fail: E0 80 80 decodes to 0, below min
  // 0x800, so it gives 0.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    int n = Utf8SequenceLength(s + i, text.size() - i);
    // A head cut in the middle of a character still counts as valid.
    if (n < 0) return true;  // cut at the end of what has come
    if (n == 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

// `inPage`: the name comes from a <meta> of the page itself, not from the server's header.
std::string Normalize(std::string_view name, bool inPage) {
  std::string lower;
  for (char c : name) {
    // Spaces and quotes are dropped, so a quoted " UTF-8" normalizes like utf-8.
    if (c != ' ' && c != '"' && c != '\'') lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  }
  if (lower == "utf8" || lower == "utf-8" || lower == "unicode-1-1-utf-8") return "UTF-8";
  // HTML reads these labels as Windows-1252, which they are in practice.
  if (lower == "iso-8859-1" || lower == "iso8859-1" || lower == "latin1" || lower == "l1" ||
      lower == "us-ascii" || lower == "ascii" || lower == "windows-1252" || lower == "cp1252" ||
      lower == "x-cp1252") {
    return "WINDOWS-1252";
  }
  if (lower.rfind("utf-16", 0) == 0) {
    // A page cannot declare UTF-16 in its own ASCII bytes; such a declaration means UTF-8. The
    // server's header can, and its plain "utf-16" is read as browsers read it: little-endian.
    if (inPage) return "UTF-8";
    if (lower == "utf-16") return "UTF-16LE";
  }
  std::string upper;
  for (char c : lower) upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // Any other label goes to iconv uppercased, so shift_jis becomes SHIFT_JIS.
  return upper;
}

}  // namespace

// One to four bytes by range: U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ChooseCharset(std::string_view declared, std::string_view head) {
  // A UTF-8 mark wins over every declaration.
  if (head.size() >= 3 && head.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
  // iconv's UTF-16 reads the mark and drops it.
  if (head.size() >= 2 && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")) {
    return "UTF-16";
  }
  if (!declared.empty()) return Normalize(declared, false);
  std::string meta = MetaCharset(head);
  if (!meta.empty()) return Normalize(meta, true);
  // With no label the bytes decide, and pure ASCII counts as valid UTF-8.
  return IsValidUtf8(head) ? "UTF-8" : "WINDOWS-1252";
}

Utf8Decoder::~Utf8Decoder() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

// Every call resets all state, so one decoder can be reused; UTF-8 needs no iconv.
void Utf8Decoder::Open(const std::string& charset) {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
  iconv_ = nullptr;
  pending_.clear();
  skipBom_ = true;
  charset_ = charset;
  if (strcasecmp(charset.c_str(), "UTF-8") == 0) return;
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == kNoIconv) {
    charset_ = "WINDOWS-1252";
    cd = iconv_open("UTF-8", charset_.c_str());
  }
  if (cd != kNoIconv) iconv_ = cd;
  else charset_ = "UTF-8";  // no iconv at all: read the bytes as UTF-8, replacing what is bad
}

void Utf8Decoder::Decode(const char* data, size_t length, bool final, std::string* out) {
  std::string joined;
  std::string_view bytes(data, length);
  // Held bytes go in front of the new ones, so a character split across pieces decodes whole.
  if (!pending_.empty()) {
    joined = pending_;
    joined.append(data, length);
    pending_.clear();
    bytes = joined;
  }
  if (iconv_ == nullptr) DecodeUtf8(bytes, final, out);
  else DecodeIconv(bytes, final, out);
}

void Utf8Decoder::DecodeUtf8(std::string_view bytes, bool final, std::string* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  if (skipBom_) {
    constexpr std::string_view kBom("\xEF\xBB\xBF");
    // A piece shorter than the mark that could still begin it waits for more, unless final.
    if (bytes.size() < kBom.size() && !final && kBom.substr(0, bytes.size()) == bytes) {
      pending_.assign(bytes);
      return;
    }
    if (bytes.substr(0, kBom.size()) == kBom) i = kBom.size();
  }
  skipBom_ = false;
  out->reserve(out->size() + bytes.size());
  size_t runStart = i;
  while (i < bytes.size()) {
    // ASCII bytes other than NUL stay in the current run and are appended in one piece.
    if (s[i] >= 0x01 && s[i] < 0x80) {
      ++i;
      continue;
    }
    // NUL is sent down the replacement path.
    int n = s[i] == 0 ? 0 : Utf8SequenceLength(s + i, bytes.size() - i);
    if (n > 0) {
      i += static_cast<size_t>(n);
      continue;
    }
    out->append(bytes.substr(runStart, i - runStart));
    // An incomplete sequence at the end waits in pending_ for the next piece.
    if (n < 0 && !final) {
      pending_.assign(bytes.substr(i));
      return;
    }
    out->append(kReplacement);
    // One bad byte is replaced and skipped: C3 28 gives the replacement, then "(".
    ++i;
    if (n < 0) i = bytes.size();  // the cut character ends the text
    runStart = i;
  }
  out->append(bytes.substr(runStart, i - runStart));
}

void Utf8Decoder::DecodeIconv(std::string_view bytes, bool final, std::string* out) {
  auto cd = static_cast<iconv_t>(iconv_);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // iconv converts as much as fits in buffer, advancing in and inLeft, and stops at a bad or cut
    // byte.
    size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    int error = result == static_cast<size_t>(-1) ? errno : 0;
    // NUL would end the text for the layout engine.
    const char* start = buffer;
    for (const char* p = buffer; p < outPtr; ++p) {
      if (*p != '\0') continue;
      out->append(start, static_cast<size_t>(p - start));
      out->append(kReplacement);
      start = p + 1;
    }
    out->append(start, static_cast<size_t>(outPtr - start));
    // The buffer filled; its content is already appended, so loop for the rest.
    if (error == E2BIG) continue;
    if (error == EINVAL) {  // a character cut at the end
      if (final) {
        out->append(kReplacement);
        inLeft = 0;
      } else {
        // The next Decode prepends these bytes.
        pending_.assign(in, inLeft);
      }
      break;
    }
    if (error == EILSEQ) {
      out->append(kReplacement);
      // Skips one byte per invalid sequence; iconv resumes after it.
      ++in;
      --inLeft;
      continue;
    }
    // Any other error stops this piece, and its remaining bytes are dropped.
    if (error != 0) break;
  }
  if (final) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // A null input flushes iconv's shift state, ending a stateful encoding properly.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out->append(buffer, static_cast<size_t>(outPtr - buffer));
  }
}

namespace {

iconv_t OpenEncoder(const std::string& charset) {
  if (charset.empty() || strcasecmp(charset.c_str(), "UTF-8") == 0) return kNoIconv;
  return iconv_open(charset.c_str(), "UTF-8");
}

}  // namespace

// Labels split at blanks and commas; empty ones between separators fail in writable. Each label is
// normalized as a page label, so UTF-16 becomes UTF-8, and it is taken when iconv can open an
// encoder to it.
std::string FormCharset(std::string_view acceptCharset, std::string_view pageCharset) {
  auto writable = [](std::string_view label, std::string* name) {
    if (label.empty()) return false;
    *name = Normalize(label, true);
    if (name->rfind("UTF-16", 0) == 0 || name->rfind("UTF-32", 0) == 0) *name = "UTF-8";
    if (*name == "UTF-8") return true;
    iconv_t cd = OpenEncoder(*name);
    if (cd == kNoIconv) return false;
    iconv_close(cd);
    return true;
  };
  std::string name;
  size_t at = 0;
  while (at < acceptCharset.size()) {
    size_t end = acceptCharset.find_first_of(" \t\r\n\f,", at);
    if (end == std::string_view::npos) end = acceptCharset.size();
    if (writable(acceptCharset.substr(at, end - at), &name)) return name;
    at = end + 1;
  }
  // With no writable label the page's set is tried, then UTF-8.
  return writable(pageCharset, &name) ? name : "UTF-8";
}

Utf8Encoder::Utf8Encoder(const std::string& charset) {
  iconv_t cd = OpenEncoder(charset);
  // When iconv cannot open the target, iconv_ stays null and text passes through as UTF-8.
  if (cd != kNoIconv) iconv_ = cd;
}

Utf8Encoder::~Utf8Encoder() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

void Utf8Encoder::Encode(std::string_view text, std::string* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    int n = Utf8SequenceLength(s + i, text.size() - i);
    // Invalid or cut bytes become the replacement character, consuming one byte each.
    std::string_view character = n > 0 ? text.substr(i, static_cast<size_t>(n)) : kReplacement;
    i += n > 0 ? static_cast<size_t>(n) : 1;
    // One-byte characters are ASCII and are copied unconverted.
    if (iconv_ == nullptr || character.size() == 1) {
      out->append(character);
      continue;
    }
    auto cd = static_cast<iconv_t>(iconv_);
    char buffer[16];
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* at = buffer;
    size_t outLeft = sizeof buffer;
    // Each character is converted and flushed alone, so a failure affects only that character.
    if (iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1) &&
        iconv(cd, nullptr, nullptr, &at, &outLeft) != static_cast<size_t>(-1)) {
      out->append(buffer, static_cast<size_t>(at - buffer));
      continue;
    }
    // Resets the conversion state after the failed character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    uint32_t code = 0;
    const auto* c = reinterpret_cast<const unsigned char*>(character.data());
    // Rebuilds the code point: C3 A9 gives (0x03 << 6) | 0x29 = 233, written "&#233;".
    code = c[0] & (0x3F >> (character.size() - 1));
    for (size_t k = 1; k < character.size(); ++k) code = (code << 6) | (c[k] & 0x3F);
    *out += "&#" + std::to_string(code) + ";";
  }
}

}  // namespace nfkit::page
