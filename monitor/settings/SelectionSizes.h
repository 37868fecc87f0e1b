#pragma once
// What the settings window measures for its size figures: for each pane the
// whole of its kind of data ("総データ") and what the check marks select
// ("選択データ"), and the room on the backup drive. A figure is a list of
// tree-size measurements (GetTreeSize: folder, single file name, include and
// exclude masks as comma texts) plus a fixed allowance; building the lists
// needs no disk, so each figure's rules are tested on their own, and the
// measuring can go to another thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeModel.h"
#include "KarumoaCommon.h"

class IniFile;

struct TreeSizeItem {
  std::wstring folder;
  std::wstring fileName;  // empty: every file below the folder
  std::wstring include;   // comma text; empty: every file
  std::wstring exclude;   // comma text; empty: none
  bool operator==(const TreeSizeItem&) const = default;
};

struct SizeQuery {
  std::vector<TreeSizeItem> items;
  long long allowance = 0;  // bytes added to what the items measure
};

using TreeSizeFunction = std::function<long long(const TreeSizeItem& item)>;
long long MeasureQuery(const SizeQuery& query, const TreeSizeFunction& treeSize);
// The support library's GetTreeSize.
long long LibraryTreeSize(const TreeSizeItem& item);

// Where the measured data lives, as the support library names it.
struct SizeSources {
  std::wstring mailStore;    // "OutlookExpress"
  std::wstring addressBook;  // "AddressBook", a file
  std::wstring history;      // "History"
  std::wstring favorites;    // "Favorites"
  std::wstring cookies;      // "Cookies"
  std::wstring myDocuments;  // "MyDoc"
};
SizeSources ReadSizeSources();

// The mail store's masks, and the folders' masks: the checked "CLB_Tar" and
// "CLB_Neg" masks of the settings file as comma texts.
inline constexpr wchar_t kMailIncludeMasks[] = L"*.dbx";
inline constexpr wchar_t kMailExcludeMasks[] = L"*.log,Offline.dbx,karumoa.___,Pop3uidl.dbx";
struct FolderMasks {
  std::wstring include;
  std::wstring exclude;
};
FolderMasks ReadFolderMasks(const IniFile& settings);

// Exported mail accounts and message rules count this much each.
inline constexpr long long kRegistryExportAllowance = 102400;

// Totals.
SizeQuery MailTotal(const SizeSources& sources);
SizeQuery BrowserTotal(const SizeSources& sources);
// My Documents and every specified folder (the folder tree's level-1 nodes after it).
SizeQuery FolderTotal(const SizeSources& sources, const CheckTreeModel& folderTree, const FolderMasks& masks);

// Selections. storeFiles: the .dbx names of the store's folders, which tell
// a folder's file from parentheses in its name.
SizeQuery MailSelection(const SizeSources& sources, const CheckTreeModel& mailTree, const CheckTreeModel& mailSetup,
                        const StringList& storeFiles);
SizeQuery BrowserSelection(const SizeSources& sources, const CheckTreeModel& browserTree);
// The top-most checked folders, each once.
SizeQuery FolderSelection(const CheckTreeModel& folderTree, const FolderMasks& masks);
SizeQuery FileSelection(const std::vector<std::wstring>& files);
// The backup folder that is there already (destination + "karumoa").
SizeQuery ExistingBackup(std::wstring_view destination);
// The previous versions the user's backup on the destination keeps (its
// Versions folder); nothing to measure without a destination.
SizeQuery VersionsOnDestination(std::wstring_view destination, std::wstring_view iniName);

// The free space of the destination's drive, or why there is none to tell.
struct DestinationFree {
  long long bytes = 0;
  std::wstring status;  // for the status line; empty when the drive answered
};
using DriveReadyFunction = std::function<bool(wchar_t letter)>;
using DriveSpaceFunction = std::function<long long(wchar_t letter)>;
// A destination without a drive letter (a network path, nothing at all)
// has no drive to ask; a drive that does not answer (no medium) neither.
DestinationFree GetDestinationFree(std::wstring_view destination, const DriveReadyFunction& driveReady,
                                   const DriveSpaceFunction& freeSpace);

// The drive's total and free bytes; 0 and 0 when it does not answer.
struct DriveSpace {
  long long total = 0;
  long long free = 0;
};
DriveSpace QueryDriveSpace(wchar_t letter);

// Whether a selection fits: selected data and the drive's used space
// against the room the backup may take there plus the backup made already.
struct DestinationSpace {
  long long possible = 0;  // GetBackupPossibleSize of the drive
  long long used = 0;      // the drive's total less its free space
  long long backup = 0;    // the existing backup folder
  long long selected = 0;  // the four selections
};
bool ExceedsAllowance(const DestinationSpace& space);
