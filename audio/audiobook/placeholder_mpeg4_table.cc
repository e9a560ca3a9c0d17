// Stands in for the MPEG-4 reader until it is built: MPEG-4 files are recognised but not opened
// (-8). The reader's own file replaces this one, which then goes.
#include "audio/audiobook/media_vector_table.h"

const MediaVectorTable mvtMPEG4 = UnsupportedFileFormat;

const MediaVectorTable* GetMediaVectorTableMPEG4() { return &mvtMPEG4; }
