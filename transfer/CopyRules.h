#pragma once
// The small decisions of the copying, apart from the file system.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

using StringList = std::vector<std::wstring>;

// How finely a volume keeps last-write times: exactly, or in the two-second
// steps of FAT. Taken from the file system's name as the volume reports it.
enum class TimeStep { Exact, TwoSeconds };
TimeStep TimeStepOf(std::wstring_view fileSystemName);

// A backup copy is unchanged when its last-write time is the source's: the
// exact time, or on a volume of two-second steps a time less than two
// seconds apart (the volume rounds the time it is given).
bool SameWriteTime(const FILETIME& source, const FILETIME& backup, TimeStep step);

// The warning before a backup copy is overwritten: the copy (targetSize) is
// larger than the source and more than twice its size. Sizes as the support
// library gives them (signed, -1 for a missing file).
bool NeedsSmallFileWarning(int sourceSize, int targetSize);
// A file's size in that form: 2 GB and more read as the largest value, so a
// huge file never looks small.
int WarningSize(ULONGLONG size);

// Masks as MatchMask takes them: each followed by CR LF.
std::wstring MaskText(const StringList& masks);
