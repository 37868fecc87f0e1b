#pragma once
// The identity file of a backup (BackupLayout.h: the backup folder + ini name
// + ".BID"): line 1 the user's backup identity, the support library's
// "BackID"; line 2 the OS version key ("5,1"). ANSI text with CR LF, hidden
// and system. One reader, one writer, for every program.
#include <optional>
#include <string>
#include <string_view>

// Line 1 as the bytes on disk (CR, LF or CR LF end it), read from the first
// kIdentityReadLimit bytes; nothing when the file cannot be read or holds no
// line at all (an empty file). No system box for a drive without a medium.
inline constexpr size_t kIdentityReadLimit = 4096;
std::optional<std::string> ReadIdentityLine(const std::wstring& path);

// Line 2, the OS version key of the Windows that wrote the file, read like
// line 1; empty when the file cannot be read or has fewer than two lines.
std::wstring ReadIdentityVersion(const std::wstring& path);

// True when line 1 holds exactly the identity (byte for byte, as stored);
// never for an empty identity.
bool IdentityMatches(const std::string& line, std::wstring_view identity);

// Writes the two lines, replacing the file whole, and leaves it hidden and
// system. False when the file cannot be written (no backup folder, disk full);
// the file then keeps its attributes.
bool SaveIdentityFile(const std::wstring& path, std::wstring_view identity, std::wstring_view osVersionKey);
