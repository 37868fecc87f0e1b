#pragma once
// The small decisions of the copying, apart from the file system.
#include <windows.h>

#include <string>
#include <vector>

using StringList = std::vector<std::wstring>;

// Last-write times compared as file date-times: local time in two-second
// steps, as a FAT disk stores them, so a backup on such a disk is not taken
// for changed on every pass. Times outside that form compare exactly.
bool SameFileDateTime(const FILETIME& a, const FILETIME& b);

// The warning before a backup copy is overwritten: the copy (targetSize) is
// larger than the source and more than twice its size. Sizes as the support
// library gives them (signed, -1 for a missing file).
bool NeedsSmallFileWarning(int sourceSize, int targetSize);

// Masks as MatchMask takes them: each followed by CR LF.
std::wstring MaskText(const StringList& masks);
