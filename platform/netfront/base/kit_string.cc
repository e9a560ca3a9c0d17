// Kit strings and fixed strings, held on the kit heap.
#include <string.h>

#include <algorithm>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_base.h"

// The text is one kit block of capacity + 1 bytes, so there is always room for the terminator
// after length characters; every string returned by String_NewCSLength has passed Grow and so has
// a block.
struct TString {
  char* text;  // NUL-terminated, `capacity` + 1 bytes
  int32_t length;
  int32_t capacity;
};

namespace {

// Lengths stop one short of INT32_MAX, so a length plus its terminator never passes INT32_MAX.
constexpr int32_t kMaxLength = INT32_MAX - 1;

// Makes room for `extra` more bytes: false when the length would pass 31 bits or memory runs out.
bool Grow(TString* s, int64_t extra) {
  int64_t wanted = int64_t{s->length} + extra;
  if (wanted > kMaxLength) return false;
  if (s->text != nullptr && wanted <= s->capacity) return true;
  // Capacity at least doubles, up to kMaxLength, and never drops below 15: a new empty string gets
  // 15 characters (a 16-byte block), and appending 20 to a full 15-character string gives max(35,
  // 30) = 35.
  int64_t capacity =
      std::max<int64_t>(wanted, std::min<int64_t>(int64_t{s->capacity} * 2, kMaxLength));
  capacity = std::max<int64_t>(capacity, 15);
  // Reallocate leaves the old block valid when it fails, so the string is unchanged when Grow
  // returns false.
  void* text = nfkit::Reallocate(s->text, static_cast<size_t>(capacity) + 1);
  if (text == nullptr) return false;
  s->text = static_cast<char*>(text);
  s->capacity = static_cast<int32_t>(capacity);
  return true;
}

}  // namespace

extern "C" {

TString* String_New(void) { return String_NewCSLength("", 0); }

TString* String_NewCS(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = strlen(text);
  if (length > static_cast<size_t>(kMaxLength)) return nullptr;
  return String_NewCSLength(text, static_cast<int32_t>(length));
}

TString* String_NewCSLength(const char* text, int32_t length) {
  if (length < 0 || (text == nullptr && length > 0)) return nullptr;
  auto* s = static_cast<TString*>(nfkit::Allocate(sizeof(TString)));
  if (s == nullptr) return nullptr;
  *s = TString{nullptr, 0, 0};
  if (!Grow(s, length)) {
    nfkit::Free(s);
    return nullptr;
  }
  if (length > 0) memcpy(s->text, text, static_cast<size_t>(length));
  s->text[length] = '\0';
  s->length = length;
  return s;
}

TString* String_Copy(const TString* s) {
  return s == nullptr ? nullptr : String_NewCSLength(s->text, s->length);
}

void String_Delete(TString* s) {
  if (s == nullptr) return;
  nfkit::Free(s->text);
  nfkit::Free(s);
}

int32_t String_AppendCSLength(TString* s, const char* text, int32_t length) {
  if (s == nullptr || length < 0 || (text == nullptr && length > 0)) return NF_E_FAILED;
  // The text may be part of the string itself, which growing can move.
  bool own = s->text != nullptr && text >= s->text && text <= s->text + s->length;
  // Appending the string to itself, with text == s->text and length s->length, reads from the
  // moved block through this offset; memmove is used because source and destination lie in one
  // block.
  ptrdiff_t offset = own ? text - s->text : 0;
  if (!Grow(s, length)) return NF_E_NOMEMORY;
  if (own) text = s->text + offset;
  if (length > 0) memmove(s->text + s->length, text, static_cast<size_t>(length));
  s->length += length;
  s->text[s->length] = '\0';
  return NF_OK;
}

int32_t String_AppendCS(TString* s, const char* text) {
  if (text == nullptr) return NF_E_FAILED;
  size_t length = strlen(text);
  if (length > static_cast<size_t>(kMaxLength)) return NF_E_NOMEMORY;
  return String_AppendCSLength(s, text, static_cast<int32_t>(length));
}

int32_t String_AppendInt(TString* s, int32_t value) {
  char digits[16];
  // Widened to 64 bits so that negating INT32_MIN does not overflow; 16 bytes hold its 10 digits
  // and the sign.
  int64_t v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  int32_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) digits[--at] = '-';
  // Digits are written from the end backward: for -305, at falls from 16 to 12 and "-305" is
  // appended.
  return String_AppendCSLength(s, digits + at, static_cast<int32_t>(sizeof digits) - at);
}

int32_t String_Length(const TString* s) { return s == nullptr ? 0 : s->length; }

const char* String_Lock(TString* s) { return s == nullptr ? nullptr : s->text; }

void String_Unlock(TString*) {}

TFixedString* TFixedString_New(const char* text, int32_t length) {
  if (length < 0 || (text == nullptr && length > 0)) return nullptr;
  static_assert(sizeof(TFixedString) == 16, "the characters follow a 16-byte header");
  auto* s = static_cast<TFixedString*>(
      nfkit::Allocate(sizeof(TFixedString) + static_cast<size_t>(length) + 1));
  if (s == nullptr) return nullptr;
  *s = TFixedString{1, length, {0, 0}};
  char* chars = reinterpret_cast<char*>(s + 1);
  if (length > 0) memcpy(chars, text, static_cast<size_t>(length));
  chars[length] = '\0';
  return s;
}

void TFixedString_Use(TFixedString* s, int32_t delta) {
  if (s == nullptr) return;
  s->uses += delta;
  // The block is freed once uses falls to 0 or below, so TFixedString_Use(s, -1) on a new string
  // frees it.
  if (s->uses <= 0) nfkit::Free(s);
}

}  // extern "C"
