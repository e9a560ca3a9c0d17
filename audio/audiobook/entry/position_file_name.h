// The name of the playback-position file of a book: the book's path with its extension replaced
// by ".pos".
#pragma once

#include "audio/audiobook/platform_hooks.h"

// Builds the name into ref->name and sets ref->file to null. A path without an extension gets
// ".pos" appended.
//
// Paths of up to 255 bytes are named as the device has always named them, so that the position
// files already on it are found: the last '.' of the path counts even when it lies in a folder
// name ("/a.b/book" gives "/a.pos"). In a longer path only a '.' in the book's own file name
// counts, so that its position file lies beside it. A name too long for any path leaves ref->name
// empty, which opens no file.
void GetPositionFileName(const char* path, PositionFileRef* ref);
