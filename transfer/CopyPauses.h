#pragma once
// Every pause the copy worker makes, in one place. Between them the worker
// processes its window messages, so the channel and the shutdown query are
// answered during long work.
#include <windows.h>

namespace Pauses {
inline constexpr DWORD kChannelNameRetryMs = 200;    // while the channel name is not registered yet
inline constexpr int kChannelNameTries = 51;         // ... at most this often
inline constexpr DWORD kBetweenTerminateMs = 200;    // between the two end-of-pass posts
inline constexpr DWORD kAfterErrorMs = 200;         // after an "E" post, before anything overwrites it
// After a pass's counts ("P", at most once a second), before the next post
// may overwrite them: an idle pass posts a file's name every few milliseconds.
inline constexpr ULONGLONG kAfterPassProgressMs = 25;
inline constexpr DWORD kAfterAddressBookFolderMs = 200;  // after creating the address book's folder
inline constexpr DWORD kBeforeRetryMs = 500;         // before the second attempt of a failed copy
inline constexpr DWORD kLogOffAnswerMs = 10000;      // at most, for a log-off query to be cancelled before that attempt
// The two pauses after each copied file, while the pace keeps them (CopyPace.h).
inline constexpr DWORD kAfterCopyMs = 200;           // after closing the files of a block copy
inline constexpr DWORD kAfterReplaceMs = 200;        // after the copy took the place of the old one
// Long work (block copies, folder walks) looks at its messages this often,
// not after every block or file: each look costs a round trip to the window
// system, which would otherwise take most of a large copy's time.
inline constexpr ULONGLONG kMessageIntervalMs = 10;
}  // namespace Pauses
