#pragma once
// GetTreeSize's answer: the bytes a folder tree would take in a backup.
#include <string>
#include <string_view>

// Byte total of the files below folder (recursively) whose names match one of
// the include masks and none of the exclude masks (comma texts; empty include
// = every file, empty exclude = none). With a file name only that file
// directly in the folder is measured. Sizes come from the directory listing;
// no file is opened. The tree is walked by the suite's rules for a live
// tree (TreeWalk.h): links to folders are not followed.
long long TreeSize(std::wstring_view folder, std::wstring_view fileName, std::wstring_view includeMasks,
                   std::wstring_view excludeMasks);
