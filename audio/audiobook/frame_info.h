// FrameInfo: one frame of an audiobook, as the SDK reports it. A zero `type` means "no frame".
#pragma once

#include <cstdint>

struct QZXFileHandle;

struct FrameInfo {
  uint32_t type;     // four-character code: "text", "tx3g", "jpeg", or the audio entry type
  uint32_t startMs;  // start of the frame in milliseconds
  uint32_t index;    // index among the frames of its kind
  uint32_t size;     // bytes of the frame's data
  uint32_t offset;   // file offset of the frame's data
  uint32_t flags;    // its track's flags; bit 0x1000 marks the track whose frames are delivered
};

inline constexpr uint32_t kDeliveredTrackFlag = 0x1000;

// 1 when `info` equals the handle's current frame in all six words, else 0.
int32_t CheckCurrentFrameInfo(const QZXFileHandle* handle, const FrameInfo* info);
