#pragma once
// Paths as text: backslashes, folder and name parts, extensions, one path
// inside another, the extended-length form. Nothing here touches the disk or
// needs <windows.h>. Work on UTF-16 text only; an ANSI
// path must be decoded first (a Shift-JIS byte pair may end in 0x5C, "\").
#include <string>
#include <string_view>

std::wstring IncludeTrailingBackslash(std::wstring_view path);
std::wstring ExcludeTrailingBackslash(std::wstring_view path);
// The folder part including its trailing backslash (split at the last "\" or
// ":"), and the name after it.
std::wstring ExtractFilePath(std::wstring_view path);
std::wstring ExtractFileName(std::wstring_view path);
// Replaces the extension (from the last dot of the name part) by ext, which includes its dot.
std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext);
// The text after the last backslash only (a drive colon does not split);
// empty for a path ending in a backslash. For folders and registry keys alike.
std::wstring LastComponent(std::wstring_view path);

// True for a path that names a place on its own: "X:\..." or "\\server\share...".
// Anything else ("", "\", "/", "karumoa\", "C:karumoa") depends on the
// current drive or folder.
bool IsRootedPath(std::wstring_view path);

// True when path is folder itself or lies below it. Letter case and trailing
// backslashes do not count; an empty folder holds nothing. "D:\Work2" is not
// inside "D:\Work".
bool IsWithinFolder(std::wstring_view path, std::wstring_view folder);

// A path the file system calls take past MAX_PATH characters: a full path
// of 248 characters or more in the extended-length form ("\\?\C:\...",
// "\\?\UNC\server\share\..."). Shorter paths, paths already in that form and
// any other text come back as they are.
std::wstring ExtendedLengthPath(std::wstring_view path);
