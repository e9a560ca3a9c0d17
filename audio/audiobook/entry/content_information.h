// What the Java entry reports about an audiobook, gathered through the SDK in one pass: open,
// nine texts, cover, duration, saved position, chapters, file type, close.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/audiobook/platform_hooks.h"

// Title, author, narrator, provider, publication date, description, long description, parent
// title, product identifier.
inline constexpr std::array<uint32_t, 9> kContentTextCodes = {
    0x40746974, 0x40617574, 0x406E6172, 0x4070726F, 0x40706461,
    0x40736465, 0x406C6465, 0x40707469, 0x40706964};
inline constexpr uint32_t kMetadataTextBytes = 2048;

struct ContentInformationData {
  std::array<std::optional<std::string>, 9> texts;  // UTF-8; absent when the query failed
  std::optional<std::vector<int32_t>> chapterStartSeconds;  // absent without chapters
  int32_t chapterCount = 0;
  int32_t durationSeconds = 0;
  std::optional<std::vector<uint8_t>> cover;
  int32_t fileType = 0;
  int32_t playbackPositionMs = 0;
  bool playable = false;  // file types 1 to 4
};

// Opens the book on `stream` (set up by MyInitInputStream) with its position file, fills `out`
// and closes the book. Returns 0, or QZXOpenFile's error (then `out` is untouched).
int32_t ReadContentInformation(TonvaleInputStream* stream, PositionFileRef* position,
                               ContentInformationData* out);
