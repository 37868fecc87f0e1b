/*
 * Turns folders, masks and check marks into lists of tree measurements, and works out whether the
 * result fits the destination drive. ReadSizeSources and ReadFolderMasks gather the inputs, the
 * total and selection functions build a SizeQuery from them, and MeasureQuery adds it up through
 * whatever measuring function it is given. Several selections pick tree nodes by fixed index, so
 * they depend on the order in which those trees are filled.
 */
#include "SelectionSizes.h"

#include <windows.h>

#include "BackupLayout.h"
#include "BackupVersions.h"
#include "CommaText.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SupportLib.h"
#include "Text.h"
#include "spool/WatchList.h"

namespace {

TreeSizeItem Folder(std::wstring_view folder, std::wstring_view include = L"", std::wstring_view exclude = L"") {
  return {std::wstring(folder), L"", std::wstring(include), std::wstring(exclude)};
}

TreeSizeItem SingleFile(std::wstring_view path) {
  return {ExtractFilePath(path), ExtractFileName(path), L"", L""};
}

// An index past the end counts as unchecked, so a tree not yet filled selects nothing. States
// other than kChecked count as unchecked too.
bool Checked(const CheckTreeModel& tree, int index) {
  return index < tree.Count() && tree.State(tree.NodeAt(index)) == CheckTreeModel::kChecked;
}

}  // namespace

// An empty query gives just its allowance. Items are measured independently, so a folder listed
// along with its parent would be counted twice; the query builders have to avoid that.
long long MeasureQuery(const SizeQuery& query, const TreeSizeFunction& treeSize) {
  long long total = query.allowance;
  for (const TreeSizeItem& item : query.items) total += treeSize(item);
  return total;
}

long long LibraryTreeSize(const TreeSizeItem& item) {
  return Support::GetTreeSize(item.folder, item.fileName, item.include, item.exclude);
}

SizeSources ReadSizeSources() {
  return {Support::GetRegFolder(Lookup::kMailStore), Support::GetRegFolder(Lookup::kAddressBook),
          Support::GetRegFolder(Lookup::kHistory),        Support::GetRegFolder(Lookup::kFavorites),
          Support::GetRegFolder(Lookup::kCookies),        Support::GetRegFolder(Lookup::kMyDocuments)};
}

FolderMasks ReadFolderMasks(const IniFile& settings) {
  StringList include, exclude;
  ReadFileMasks(settings, include, exclude);
  return {JoinCommaText(include), JoinCommaText(exclude)};
}

SizeQuery MailTotal(const SizeSources& sources) {
  SizeQuery query;
  query.items.push_back(SingleFile(sources.addressBook));
  query.items.push_back(Folder(sources.mailStore, kMailIncludeMasks, kMailExcludeMasks));
  // One allowance each for the accounts and the message rules, 204800 bytes together.
  query.allowance = 2 * kRegistryExportAllowance;
  return query;
}

SizeQuery BrowserTotal(const SizeSources& sources) {
  return {{Folder(sources.history), Folder(sources.favorites), Folder(sources.cookies)}, 0};
}

SizeQuery FolderTotal(const SizeSources& sources, const CheckTreeModel& folderTree, const FolderMasks& masks) {
  SizeQuery query;
  query.items.push_back(Folder(sources.myDocuments, masks.include, masks.exclude));
  // Starts after My Documents, which was added above from the sources. Deeper nodes are skipped
  // because their level-1 folder is measured with all that lies below it.
  for (int index = 2; index < folderTree.Count(); ++index) {
    const CheckTreeModel::NodeId node = folderTree.NodeAt(index);
    if (folderTree.Level(node) == 1) query.items.push_back(Folder(folderTree.Caption(node), masks.include, masks.exclude));
  }
  return query;
}

SizeQuery MailSelection(const SizeSources& sources, const CheckTreeModel& mailTree, const CheckTreeModel& mailSetup,
                        const StringList& storeFiles) {
  StringList files;
  for (int index = 0; index < mailTree.Count(); ++index) {
    const CheckTreeModel::NodeId node = mailTree.NodeAt(index);
    if (mailTree.State(node) != CheckTreeModel::kChecked) continue;
    // A caption that yields no store file is passed over, so it adds no item with an empty name,
    // which would measure the whole store.
    if (std::wstring file = MailFileOfCaption(mailTree.Caption(node), storeFiles); !file.empty())
      files.push_back(std::move(file));
  }
  // The folder list goes with the folders, but not on its own.
  if (!files.empty()) files.push_back(L"Folders.dbx");

  SizeQuery query;
  // The setup nodes go by position: 1 is the address book, measured as a file, while 2 and 3 are
  // exports with no file to measure yet and count 102400 bytes each.
  if (Checked(mailSetup, 1)) query.items.push_back(SingleFile(sources.addressBook));
  if (Checked(mailSetup, 2)) query.allowance += kRegistryExportAllowance;
  if (Checked(mailSetup, 3)) query.allowance += kRegistryExportAllowance;
  // Each file is an item of its own in the mail store, under the same masks as the total, so both
  // figures leave out the same files.
  for (const std::wstring& file : files)
    query.items.push_back({sources.mailStore, file, kMailIncludeMasks, kMailExcludeMasks});
  return query;
}

// Nodes 1, 2 and 3 must stay favorites, history and cookies in the tree; node 0 is not asked.
SizeQuery BrowserSelection(const SizeSources& sources, const CheckTreeModel& browserTree) {
  SizeQuery query;
  if (Checked(browserTree, 1)) query.items.push_back(Folder(sources.favorites));
  if (Checked(browserTree, 2)) query.items.push_back(Folder(sources.history));
  if (Checked(browserTree, 3)) query.items.push_back(Folder(sources.cookies));
  return query;
}

SizeQuery FolderSelection(const CheckTreeModel& folderTree, const FolderMasks& masks) {
  StringList paths;
  // Taking only the top-most folders avoids double counting: with C:\A and C:\A\B both checked,
  // C:\A alone is measured.
  CollectTopCheckedPaths(folderTree, FolderTreeRoot(folderTree), paths);
  SizeQuery query;
  for (const std::wstring& path : paths) query.items.push_back(Folder(path, masks.include, masks.exclude));
  return query;
}

// The file masks play no part here: a file named by the user counts whatever its extension.
SizeQuery FileSelection(const std::vector<std::wstring>& files) {
  SizeQuery query;
  for (const std::wstring& file : files) query.items.push_back(SingleFile(file));
  return query;
}

SizeQuery ExistingBackup(std::wstring_view destination) {
  // The backslash is needed for a bare drive: "D:" has to become D:\karumoa, as D:karumoa would be
  // relative to the drive's current folder.
  return {{Folder(IncludeTrailingBackslash(destination) + L"karumoa")}, 0};
}

SizeQuery VersionsOnDestination(std::wstring_view destination, std::wstring_view iniName) {
  if (destination.empty() || iniName.empty()) return {};
  return {{Folder(VersionsFolder(UserBackupFolder(destination, iniName)))}, 0};
}

DestinationFree GetDestinationFree(std::wstring_view destination, const DriveReadyFunction& driveReady,
                                   const DriveSpaceFunction& freeSpace) {
  // The length is tested before the second character is read. "D:\backup" goes on with D, while
  // "\\server\share" stops here.
  if (destination.size() < 2 || destination[1] != L':') return {0, L"バックアップ先が存在しません。"};
  const wchar_t letter = UpperCase(destination.substr(0, 1))[0];
  // Readiness is asked first, so freeSpace is never called for a drive that does not answer.
  if (!driveReady(letter)) return {0, L"メディアを確認できません。"};
  return {freeSpace(letter), L""};
}

DriveSpace QueryDriveSpace(wchar_t letter) {
  // Lives to the end of the function and so covers the disk query below.
  NoCriticalErrorBoxes quiet;
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  // Free is what this user may still write there (a quota counts).
  ULARGE_INTEGER available{}, total{};
  if (!GetDiskFreeSpaceExW(root, &available, &total, nullptr)) return {};
  return {static_cast<long long>(total.QuadPart), static_cast<long long>(available.QuadPart)};
}

// The existing backup is also part of the used space, so adding it on the right cancels it out.
// With possible 100, used 60 and backup 20, a selection of 60 just fits (120 against 120) and 61
// exceeds.
bool ExceedsAllowance(const DestinationSpace& space) {
  return space.selected + space.used > space.possible + space.backup;
}
