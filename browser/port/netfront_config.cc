#include "platform/netfront/include/port/nf_config.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/netfront/include/port/nf_viewport.h"

namespace {

NFCfgEntry NFCfg[NF_CFG_ENTRIES];

// Copies at most `max` bytes of [begin, begin + length) into `field` (max + 1 bytes), terminated.
void StoreCut(char* field, size_t max, const char* begin, size_t length) {
  if (length > max) length = max;
  memcpy(field, begin, length);
  field[length] = '\0';
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Splits one line into a key and a value and stores them in `entry`; false for a line that holds
// no entry. Nothing is trimmed: blanks around the "=" belong to the key and the value.
bool ParseLine(const char* line, NFCfgEntry* entry) {
  const char* equals = strchr(line, '=');
  if (equals == nullptr || equals == line) return false;
  const char* value = equals + 1;
  const char* value_end = strchr(value, '=');
  if (value_end == nullptr) value_end = value + strlen(value);
  size_t value_length = static_cast<size_t>(value_end - value);
  if (value_length == 0) return false;
  if (line[0] == '#') return false;

  // LF and CR LF endings both leave the bare value; the line's own newline made "key=" usable.
  const size_t read_length = value_length;
  if (IsLineEnd(value[value_length - 1])) --value_length;
  if (read_length >= 2 && IsLineEnd(value[value_length - 1])) --value_length;

  StoreCut(entry->key, NF_CFG_KEY_MAX, line, static_cast<size_t>(equals - line));
  StoreCut(entry->value, NF_CFG_VALUE_MAX, value, value_length);
  return true;
}

}  // namespace

extern "C" {

int32_t NF_ReadConfigLines(FILE* file) {
  char line[NF_CFG_LINE_MAX + 1];
  int32_t stored = 0;
  while (stored < NF_CFG_ENTRIES && fgets(line, sizeof line, file) != nullptr) {
    NFCfgEntry entry{};
    if (ParseLine(line, &entry)) NFCfg[stored++] = entry;
  }
  return stored;
}

int32_t InitializeMarloNFCfg(void) {
  const char* directory = NF_GetDirectory(NF_DIR_PREFS);
  const std::string path = std::string(directory != nullptr ? directory : "") + "/netfront.ini";
  FILE* file = fopen(path.c_str(), "re");
  if (file == nullptr) {
    fputs("InitializeMarloNFCfg() file open fail\n", stdout);
    fflush(stdout);
    return -1;
  }
  NF_ReadConfigLines(file);
  fclose(file);
  return 1;
}

int32_t FinalizeMarloNFCfg(void) { return 0; }

const char* getNFCfg(const char* key) {
  if (key == nullptr) return nullptr;
  for (const NFCfgEntry& entry : NFCfg) {
    if (strcmp(entry.key, key) == 0) return entry.value;
  }
  return nullptr;
}

const char* NF_IniStr(const char* key, const char* default_value) {
  const char* value = getNFCfg(key);
  return value != nullptr ? value : default_value;
}

int32_t NF_IniInt(const char* key, int32_t default_value) {
  const char* text = getNFCfg(key);
  if (text == nullptr) return default_value;
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // Accumulated as a magnitude that stops growing once it is past every 32-bit value.
  constexpr int64_t kPastRange = int64_t{INT32_MAX} + 2;
  int64_t magnitude = 0;
  for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
    if (magnitude < kPastRange) magnitude = magnitude * 10 + (*text - '0');
  }
  const int64_t number = negative ? -magnitude : magnitude;
  if (number > INT32_MAX) return INT32_MAX;
  if (number < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(number);
}

}  // extern "C"
