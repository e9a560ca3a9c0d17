// The name of the playback-position file of a book: the book's path with its extension replaced
// by ".pos", kept within 255 bytes.
#pragma once

#include "audio/audiobook/platform_hooks.h"

// Builds the name into ref->name and sets ref->file to null. The last '.' of the path counts even
// when it lies in a folder name ("/a.b/book" gives "/a.pos"); a path without any '.' gets ".pos"
// appended.
void GetPositionFileName(const char* path, PositionFileRef* ref);
