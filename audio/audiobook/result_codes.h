// Result codes of the audiobook SDK. Every QZX function, container operation and stream slot
// returns one of these; 0 is success, failures are negative.
#pragma once

#include <cstdint>

enum : int32_t {
  QZX_OK = 0,
  QZX_ERR_OPEN = -1,                // the input or the position file cannot be opened
  QZX_ERR_NULL_HANDLE = -2,         // null handle, or a stream without an open file
  QZX_ERR_READ = -3,                // a record cannot be read whole, or fails its checks
  QZX_ERR_SEEK = -5,                // a seek beyond the end of the file, or a failed seek
  QZX_ERR_MALFORMED = -7,           // sizes, offsets, counts or header fields disagree
  QZX_ERR_UNSUPPORTED_FORMAT = -8,  // unknown container, codec or header version
  QZX_ERR_NO_MEMORY = -10,
  QZX_ERR_INDEX = -17,              // an index at or beyond its count
  QZX_ERR_NULL_ARGUMENT = -18,      // a required pointer is null, or a FrameInfo of the wrong kind
  QZX_ERR_BUFFER_TOO_SMALL = -19,
  QZX_ERR_BAD_SEEK = -21,           // a seek target at or beyond the frame count
  QZX_ERR_NO_DECODER = -22,
  QZX_ERR_END = -24,                // no further frame, or an absent QZF4 section
  QZX_ERR_NOT_FOUND = -25,          // an absent item (tag, link box, chapter text, chapters)
};
