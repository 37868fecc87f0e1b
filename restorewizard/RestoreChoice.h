#pragma once
// The restore wizard's choices apart from its window: the fourteen item boxes
// with their captions and groups, the order of the fixed array the "/MAIN"
// rule works on, the order of the runs, where each item's backup must lie for
// its box to start ticked, and the texts of the result list.
#include <array>
#include <string>
#include <string_view>

#include "RestoreSources.h"

enum class RestoreGroup { Mail, Browser, FoldersAndFiles, Network };

struct RestoreBox {
  ProtectedKind item;
  const wchar_t* caption;
  RestoreGroup group;
};

inline constexpr int kRestoreBoxCount = 14;

// In the order of the fixed array; positions 8 and 9 (My Documents and the
// specified folders) keep their state under "/MAIN".
extern const std::array<RestoreBox, kRestoreBoxCount> kRestoreBoxes;
inline constexpr int kMainKeepsFirst = 8;
inline constexpr int kMainKeepsSecond = 9;
// The order of the result list and of the restore tool's runs.
extern const std::array<ProtectedKind, kRestoreBoxCount> kRunOrder;

const RestoreBox& BoxOf(ProtectedKind item);
// Position of the item's box in the fixed array.
int FixedPosition(ProtectedKind item);

// "/MAIN" in any letter case.
bool IsMainArgument(std::wstring_view argument);
// Unticks every box but the two that "/MAIN" keeps.
void ApplyMainRule(std::array<bool, kRestoreBoxCount>& tickedByPosition);

// What must exist in the user backup folder for a box to start ticked.
enum class PresenceKind { File, Folder, DriveFolders, Never };
struct Presence {
  PresenceKind kind;
  std::wstring path;
};
struct PresenceFacts {
  std::wstring osVersionKey;
  std::wstring addressBookFile;  // file name of the address book in use
  bool standardIme = false;
  std::wstring imeName;
  std::wstring userDicFile;  // file name of the user dictionary
};
// Never for the network items, and for the user dictionary without a
// standard input method or with an unknown name or dictionary.
Presence PresenceOf(ProtectedKind item, std::wstring_view userFolder, const PresenceFacts& facts);

// The backup was made under another Windows version: ask before restoring.
bool WindowsVersionDiffers(std::wstring_view backupVersion, std::wstring_view runningVersion);

inline constexpr wchar_t kRowPending[] = L" ";
inline constexpr wchar_t kRowRunning[] = L"実行しています。";
inline constexpr wchar_t kRowDone[] = L"完了";
inline constexpr wchar_t kRowFailed[] = L"失敗しました。";
