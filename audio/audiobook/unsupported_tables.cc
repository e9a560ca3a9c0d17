// The tables used where no container reader or decoder applies.
#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/media_vector_table.h"
#include "audio/audiobook/result_codes.h"

// Every entry of UnsupportedFileFormat returns this code, so a call through the table fails the
// same way whatever its arguments.
int32_t FileFormatError() { return QZX_ERR_UNSUPPORTED_FORMAT; }
int32_t DecoderFormatError() { return QZX_ERR_NO_DECODER; }

// Aggregate initialization is positional, so these nine entries must stay in the field order of
// MediaVectorTable. None writes through its output pointers.
const MediaVectorTable UnsupportedFileFormat = {
    [](QZXFileHandle*, TonvaleInputStream*) { return FileFormatError(); },
    [](QZXFileHandle*) { return FileFormatError(); },
    [](QZXFileHandle*, uint32_t*, uint32_t*) { return FileFormatError(); },
    [](QZXFileHandle*, int32_t, uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*) {
      return FileFormatError();
    },
    [](QZXFileHandle*, uint32_t) { return FileFormatError(); },
    [](QZXFileHandle*) { return FileFormatError(); },
    [](QZXFileHandle*, uint8_t*, uint32_t, uint32_t*) { return FileFormatError(); },
    [](QZXFileHandle*, const uint8_t*, uint32_t, uint8_t*, uint32_t, uint32_t*) {
      return FileFormatError();
    },
    [](QZXFileHandle*, uint32_t, uint32_t, FrameInfo*) { return FileFormatError(); },
};

// The four decoder entries ignore their arguments as well. The void** is never set, so the
// caller's pointer keeps whatever it held.
const AudioDecoderTable UnsupportedDecoder = {
    [](void**, const uint8_t*, uint32_t) { return DecoderFormatError(); },
    [](void*) { return DecoderFormatError(); },
    [](void*) { return DecoderFormatError(); },
    [](void*, const uint8_t*, uint32_t, uint8_t*, uint32_t, uint32_t*) {
      return DecoderFormatError();
    },
};
