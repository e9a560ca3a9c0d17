/*
 * Maps character-set names to the numbers in a fixed table and back, decodes single UTF-8
 * characters, and converts UTF-8 text into one of the table's sets through iconv. NumberOf accepts
 * a few aliases and any capitalization before searching the table, and NameOf gives the iconv name
 * that FromUtf8 opens its Converter with. FromUtf8 walks the text with DecodeOne and copies ASCII
 * and malformed bytes through unchanged. It converts every other character on its own and writes a
 * numeric reference for any character the target set cannot hold.
 */
#include "platform/netfront/base/charsets.h"

#include <errno.h>
#include <iconv.h>

#include <cctype>

namespace nfkit::charsets {
namespace {

struct Known {
  int32_t number;
  const char* name;  // iconv's
};
// The character sets pages are written in, by the names the page decoder gives them.
constexpr Known kKnown[] = {
    {3, "US-ASCII"},        {4, "ISO-8859-1"},     {5, "ISO-8859-2"},     {6, "ISO-8859-3"},
    {7, "ISO-8859-4"},      {8, "ISO-8859-5"},     {9, "ISO-8859-6"},     {10, "ISO-8859-7"},
    {11, "ISO-8859-8"},     {12, "ISO-8859-9"},    {13, "ISO-8859-10"},   {17, "SHIFT_JIS"},
    {18, "EUC-JP"},         {36, "KS_C_5601-1987"}, {38, "EUC-KR"},       {39, "ISO-2022-JP"},
    {106, "UTF-8"},         {109, "ISO-8859-13"},  {110, "ISO-8859-14"},  {111, "ISO-8859-15"},
    {112, "ISO-8859-16"},   {113, "GBK"},          {114, "GB18030"},      {1013, "UTF-16BE"},
    {1014, "UTF-16LE"},     {1015, "UTF-16"},      {2025, "GB2312"},      {2026, "BIG5"},
    {2084, "KOI8-R"},       {2088, "KOI8-U"},      {2250, "WINDOWS-1250"}, {2251, "WINDOWS-1251"},
    {2252, "WINDOWS-1252"}, {2253, "WINDOWS-1253"}, {2254, "WINDOWS-1254"}, {2255, "WINDOWS-1255"},
    {2256, "WINDOWS-1256"}, {2257, "WINDOWS-1257"}, {2258, "WINDOWS-1258"}, {2259, "TIS-620"},
};

std::string Upper(std::string_view name) {
  std::string upper;
  // Each byte is cast to unsigned char before toupper, because passing a negative char value is
  // undefined.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// One iconv conversion from UTF-8, closed when the object goes.
class Converter {
 public:
  // iconv_open signals failure with (iconv_t)-1, which ok() tests, so the destructor closes only a
  // descriptor that was opened.
  explicit Converter(const char* to) : cd_(iconv_open(to, "UTF-8")) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Appends one character's bytes; false when the set cannot hold it.
  bool Convert(std::string_view character, std::string* out) {
    char buffer[16];
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* at = buffer;
    size_t outLeft = sizeof buffer;
    // The second call, with null input, flushes any pending shift sequence into the buffer so each
    // converted character ends complete. If either call fails, the descriptor's state is reset so
    // the next character starts from the initial state.
    if (iconv(cd_, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd_, nullptr, nullptr, &at, &outLeft) == static_cast<size_t>(-1)) {
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return false;
    }
    out->append(buffer, static_cast<size_t>(at - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

uint32_t DecodeOne(std::string_view text, size_t at, size_t* length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(at);
  // The lead byte sets the length: below 0x80 gives 1, C2 to DF gives 2, E0 to EF gives 3, and F0
  // to F4 gives 4. C0, C1, F5 to FF and continuation bytes give 0; for example, 0xE2 gives 3.
  size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
           : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  *length = 0;
  if (n == 0 || at + n > text.size()) return 0;
  // The lead byte keeps its low 7-n bits and each continuation adds 6 bits; for example, E2 82 AC
  // builds 0x2, then 0x82, then 0x20AC.
  uint32_t code = n == 1 ? c : c & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values above 0x10FFFF and surrogates are rejected with length 0, just like
  // truncated or badly continued sequences.
  if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *length = n;
  return code;
}

int32_t NumberOf(std::string_view name) {
  std::string upper = Upper(name);
  // These aliases are matched before the table, so "utf8" and "UTF-8" both give 106.
  if (upper == "UTF8") return 106;
  if (upper == "LATIN1" || upper == "ISO8859-1") return 4;
  if (upper == "ASCII") return 3;
  if (upper == "CP1252") return 2252;
  if (upper == "SJIS" || upper == "SHIFT-JIS" || upper == "MS_KANJI") return 17;
  for (const Known& known : kKnown) {
    if (upper == known.name) return known.number;
  }
  return 0;
}

std::string_view NameOf(int32_t number) {
  for (const Known& known : kKnown) {
    if (known.number == number) return known.name;
  }
  // An unknown number gives an empty view, which FromUtf8 treats as a reason to return the text
  // unchanged.
  return {};
}

std::string FromUtf8(std::string_view text, int32_t number, Unmappable unmappable) {
  std::string_view name = NameOf(number);
  // Unknown numbers and the table's UTF-8 and UTF-16 entries return the text as given.
  if (name.empty() || number == 106 || number == 1013 || number == 1014 || number == 1015)
    return std::string(text);
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // All-ASCII text is returned before any converter is opened.
  if (ascii) return std::string(text);
  Converter converter(std::string(name).c_str());
  if (!converter.ok()) return std::string(text);
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t length = 0;
    uint32_t code = DecodeOne(text, at, &length);
    // A byte DecodeOne rejects is copied as it is, and the walk moves on by one byte.
    if (length == 0) {
      out += text[at++];
      continue;
    }
    if (length == 1) {
      out += text[at];
    } else if (!converter.Convert(text.substr(at, length), &out)) {
      // A character the set cannot hold becomes a decimal reference; for example, U+20AC becomes
      // "&#8364;", or "%26%238364%3B" when the reference form is not chosen.
      out += unmappable == Unmappable::kReference
                 ? "&#" + std::to_string(code) + ";"
                 : "%26%23" + std::to_string(code) + "%3B";
    }
    at += length;
  }
  return out;
}

}  // namespace nfkit::charsets
