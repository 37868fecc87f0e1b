#include "RestoreSources.h"

#include "AnsiText.h"
#include "IniFile.h"

std::optional<RestoreItem> RestoreItemFromArgument(std::wstring_view argument) {
  for (int n = static_cast<int>(RestoreItem::Accounts); n <= static_cast<int>(RestoreItem::UserDic); ++n)
    if (argument == std::to_wstring(n)) return static_cast<RestoreItem>(n);
  return std::nullopt;
}

std::wstring RestoreItemArgument(RestoreItem item) { return std::to_wstring(static_cast<int>(item)); }

std::wstring RestoreSource::RegistryFolder(std::wstring_view osVersionKey) {
  return L"Reg\\" + std::wstring(osVersionKey) + L"\\";
}

std::wstring BackupFolderOfDestination(std::wstring_view destination) {
  return IncludeTrailingBackslash(destination) + L"karumoa\\";
}

std::wstring UserBackupFolderOf(std::wstring_view destination, std::wstring_view iniName) {
  return BackupFolderOfDestination(destination) + std::wstring(iniName) + L"\\";
}

bool IsRootedPath(std::wstring_view path) {
  const bool driveRoot = path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                         path[1] == L':' && path[2] == L'\\';
  const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
  return driveRoot || share;
}

namespace {

std::wstring ReadDestination(const std::wstring& iniFile) {
  const std::wstring value = IniFile(iniFile).ReadString(L"Main", L"BackupFolder", L"");
  return value.empty() ? value : IncludeTrailingBackslash(value);
}

}  // namespace

std::wstring FindBackupDestination(const std::wstring& settingsFile, const std::wstring& installIni,
                                   const std::function<void(unsigned)>& pause) {
  std::wstring destination = ReadDestination(settingsFile);
  for (int poll = 0; destination.empty() && poll < kInstallIniPolls; ++poll) {
    pause(kInstallIniPollMs);
    destination = ReadDestination(installIni);
  }
  return IsRootedPath(destination) ? destination : std::wstring();
}
