#include "BackupLayout.h"

#include "PathText.h"
#include "Text.h"

namespace {
// The backup folder below the destination.
constexpr wchar_t kBackupFolder[] = L"karumoa\\";
}  // namespace

std::wstring BackupFolderOf(std::wstring_view destination) {
  return IncludeTrailingBackslash(destination) + kBackupFolder;
}

bool OverlapsBackup(std::wstring_view folder, std::wstring_view destination) {
  if (ExcludeTrailingBackslash(destination).empty()) return false;
  return IsWithinFolder(folder, destination) || IsWithinFolder(BackupFolderOf(destination), folder);
}

bool IsBackupFolderName(std::wstring_view name) { return SameText(IncludeTrailingBackslash(name), kBackupFolder); }

std::wstring IdentityFileName(std::wstring_view iniName) { return std::wstring(iniName) + L".BID"; }

std::wstring IdentityFileOf(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOf(destination) + IdentityFileName(iniName);
}

std::wstring UserBackupFolder(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOf(destination) + std::wstring(iniName) + L"\\";
}

std::wstring MailFolder(std::wstring_view userFolder) { return std::wstring(userFolder) + L"OE\\"; }

std::wstring MailStoreTarget(std::wstring_view userFolder, std::wstring_view storeFolder) {
  return MailFolder(userFolder) + LastComponent(storeFolder);
}

std::wstring AddressBookFolder(std::wstring_view userFolder, std::wstring_view bookFile) {
  const size_t slash = bookFile.rfind(L'\\');
  const std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view() : bookFile.substr(0, slash);
  return MailFolder(userFolder) + LastComponent(folder);
}

std::wstring SpecifiedFilesFolder(std::wstring_view userFolder) { return std::wstring(userFolder) + L"Files\\"; }

std::wstring UserDicFolder(std::wstring_view userFolder, std::wstring_view imeName) {
  return std::wstring(userFolder) + L"UserDic\\" + std::wstring(imeName);
}

std::wstring BrowserTarget(std::wstring_view userFolder, std::wstring_view folder) {
  return std::wstring(userFolder) + L"IE\\" + LastComponent(folder);
}

std::wstring FolderArea(std::wstring_view userFolder) { return std::wstring(userFolder) + L"DR"; }

std::wstring DriveFolderTarget(std::wstring_view userFolder, std::wstring_view folder) {
  std::wstring target = FolderArea(userFolder) + L"\\";
  if (!folder.empty()) target += folder[0];
  if (folder.size() > 2) target += folder.substr(2);
  return target;
}

std::wstring MyDocTarget(std::wstring_view userFolder, std::wstring_view folder, std::wstring_view myDocuments) {
  std::wstring rest(folder);
  if (!myDocuments.empty())
    for (size_t pos = 0; (pos = rest.find(myDocuments, pos)) != std::wstring::npos;) rest.erase(pos, myDocuments.size());
  return FolderArea(userFolder) + L"\\MyDoc" + rest;
}

std::wstring RegistryFolder(std::wstring_view userFolder, std::wstring_view osVersionKey) {
  return std::wstring(userFolder) + L"REG\\" + std::wstring(osVersionKey) + L"\\";
}

std::wstring RegistryExportName(std::wstring_view key, bool netTrans) {
  return (netTrans ? L"NetTrans" : L"") + LastComponent(key) + L".Reg";
}

std::wstring TemporaryName(std::wstring_view target) {
  std::wstring temporary = ChangeFileExt(target, L".qv~");
  // A file that already carries the extension must not be its own temporary
  // file: replacing the target would then delete the copy just written.
  if (SameText(temporary, target)) temporary = std::wstring(target) + L".qv~";
  return temporary;
}
