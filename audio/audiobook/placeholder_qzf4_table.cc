// Stands in for the QZF4 reader until it is built: QZF4 files are recognised but not opened (-8).
#include "audio/audiobook/media_vector_table.h"

const MediaVectorTable mvtQZF4 = UnsupportedFileFormat;

const MediaVectorTable* GetMediaVectorTableQZF4() { return &mvtQZF4; }
