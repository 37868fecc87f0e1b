/*
 * Locates the user's settings and log, tests whether a folder is a backup of this user, and
 * carries out the registry export and the copy back to the drives. IsBackupFolder chains the tests
 * from cheap to specific: IsDriveReady, the folder itself, then CheckBackupID on the drive root.
 * DeleteRegFiles deletes nothing until that chain passes. RestoreDriveFolders finds the one-letter
 * folders and sends each through CopyFolderTree. Failures come back as return values, except that
 * WriteLog throws and WriteLogQuietly swallows.
 */
#include "KarumoaCommon.h"

#include <cstdio>

#include "AnsiText.h"
#include "BackupLayout.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IdentityFile.h"
#include "IniFile.h"
#include "LookupNames.h"
#include "PathText.h"
#include "RegExport.h"
#include "RestoreCopy.h"
#include "ScopedHandle.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "Text.h"
#include "Win32Error.h"

namespace {

// A one-letter folder of the backup's folder area: a drive's folders (BackupLayout.h).
bool IsDriveFolder(const TreeEntry& entry) { return entry.folder && entry.name.size() == 1; }

}  // namespace

// Callers append a file name directly, so the result must keep ending in a backslash.
std::wstring GetDataFolder() {
  return IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kAppData)) + L"Quorvane Inc\\karumoa\\";
}

std::wstring GetSettingsFileName() { return GetDataFolder() + Support::GetINIFName() + L".ini"; }

UtcSeconds UtcSecondsOf(const FILETIME& time) {
  // The high half is widened to 64 bits before the shift; shifting a 32-bit DWORD by 32 would be
  // undefined.
  return UtcSecondsOfFileTime((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

MoveOutcome MoveAsideDurably(const std::wstring& from, const std::wstring& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the call fail, and without
  // MOVEFILE_COPY_ALLOWED so does a target on another volume.
  if (MoveFileExW(ExtendedLengthPath(from).c_str(), ExtendedLengthPath(to).c_str(), MOVEFILE_WRITE_THROUGH))
    return MoveOutcome::Moved;
  const DWORD error = GetLastError();
  // Only a taken name is told apart, so that a caller can react to it; every other error is
  // Failed.
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveOutcome::NameTaken : MoveOutcome::Failed;
}

UtcSeconds UtcNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return UtcSecondsOf(now);
}

std::wstring GetOSVersionText() {
  int major = 0, minor = 0;
  Support::GetOSVersion(major, minor);
  return std::to_wstring(major) + L"," + std::to_wstring(minor);
}

bool DeleteRegFiles(std::wstring_view folder) {
  const std::wstring dir = IncludeTrailingBackslash(folder);
  // A folder without this user's identity on its drive root keeps its files, and the answer is
  // still true.
  if (!IsBackupFolder(dir)) return true;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(dir, L"*.Reg"); list.Next(entry);)
    if (!entry.IsFolder()) DeleteFileW((dir + entry.name).c_str());
  return true;
}

void OpenHomePage(HWND wnd) { Support::ExecSHFile(wnd, KARUMOA_HOME_PAGE); }

bool IsFixedDrive(std::wstring_view letter) {
  if (letter.size() != 1) return false;
  // GetDriveTypeW wants the root with its trailing backslash: "C" becomes "C:\".
  const std::wstring root = std::wstring(letter) + L":\\";
  return GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
}

void WriteLog(std::wstring_view text) {
  const std::wstring fileName = GetDataFolder() + Support::GetINIFName() + L".Log";
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t stamp[32];
  // The stamp takes 20 characters, the closing space included, plus the terminator, so 32 is
  // enough.
  swprintf(stamp, 32, L"%04u/%02u/%02u %02u:%02u:%02u ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
           now.wSecond);
  const std::string line = ToAnsi(std::wstring(stamp) + std::wstring(text) + L"\r\n");

  // Append-only access puts the line at the end of the file. Sharing for reading only means that a
  // second writer cannot open the log while this handle is open; its WriteLog throws. OPEN_ALWAYS
  // creates a missing file but not a missing folder.
  const ScopedHandle file(CreateFileW(fileName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowLastError("cannot open the log file");
  DWORD written = 0;
  // A short write counts as a failure too, and the flush makes the line reach the disk before the
  // call returns.
  if (!WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
      written != line.size() || !FlushFileBuffers(file.Get()))
    ThrowLastError("cannot write the log file");
}

// Everything must be caught here: an exception leaving a noexcept function would end the program.
void WriteLogQuietly(std::wstring_view text) noexcept {
  try {
    WriteLog(text);
  } catch (...) {
  }
}

bool CheckBackupID(std::wstring_view root) {
  if (root.empty()) return false;
  const std::wstring identity = Support::GetRegFolder(Lookup::kBackupIdentity);
  // Without a stored identity no backup can be this user's, so the drive is not read at all.
  if (identity.empty()) return false;
  const auto line = ReadIdentityLine(IdentityFileOf(root, Support::GetINIFName()));
  return line && IdentityMatches(*line, identity);
}

bool IsBackupFolder(std::wstring_view path) {
  // The first character is taken as the drive letter, so a network path ("\\server\...") fails
  // here on its backslash.
  if (path.empty() || !IsDriveReady(path[0])) return false;
  if (!DirectoryExists(path)) return false;
  // The identity file belongs to the drive root, not to the folder: for "D:\Backup" the test runs
  // on "D:\".
  return CheckBackupID(std::wstring(path.substr(0, 2)) + L"\\");
}

bool IsDriveReady(wchar_t letter) {
  // A destination written by hand or by the installer may say "d:".
  if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
  // Lower case was raised above, so "d" passes as "D" while digits and backslashes stop here.
  if (letter < L'A' || letter > L'Z') return false;
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  // Must stay in scope during the query, or a drive without a medium could bring up a system box.
  NoCriticalErrorBoxes quiet;
  ULARGE_INTEGER total{};
  return GetDiskFreeSpaceExW(root, nullptr, &total, nullptr) != FALSE;
}

// The "*" is added when include is still empty after reading, which also covers a list with every
// mask unchecked. Both lists are appended to, so masks the caller already put into include
// suppress the "*". exclude gets no default.
void ReadFileMasks(const IniFile& settings, StringList& include, StringList& exclude) {
  const auto readChecked = [&](const Settings::List& list, StringList& masks) {
    for (const std::wstring& item : Settings::ReadValues(settings, list))
      if (Settings::IsCheckedItem(item)) masks.push_back(Settings::CheckItemPayload(item));
  };
  readChecked(Settings::kIncludeMasks, include);
  if (include.empty()) include.push_back(L"*");
  readChecked(Settings::kExcludeMasks, exclude);
}

namespace {

std::wstring Describe(const RegExportFailure& failure) {
  return failure.key + L" (error " + std::to_wstring(failure.error) + L")";
}

}  // namespace

RegKeyExport ExportRegKey(std::wstring_view key, std::wstring_view file, std::wstring& problem) {
  RegExportFailure unread;
  std::vector<RegExportFailure> leftOut;
  // The whole key is read into memory before the file is touched, so an unreadable key cannot
  // damage the previous export.
  const std::optional<RegExportText> text = ExportRegistryKey(key, unread, leftOut);
  if (!text) {
    problem = Describe(unread);
    return RegKeyExport::Failed;
  }
  try {
    ReplaceFileContents(std::wstring(file), text->Bytes());
  } catch (const Win32Error& error) {
    problem = FromAnsi(error.what());
    return RegKeyExport::Failed;
  }
  // By now the file is written; the left-out subkeys only decide between Whole and Partial.
  if (leftOut.empty()) return RegKeyExport::Whole;
  problem = Describe(leftOut.front());
  // Only the first is described and the rest are counted: three left out give the first one's text
  // and "、ほか2件".
  if (leftOut.size() > 1) problem += L"、ほか" + std::to_wstring(leftOut.size() - 1) + L"件";
  return RegKeyExport::Partial;
}

bool HasDriveFolders(std::wstring_view folder) {
  for (const TreeEntry& entry : ListTreeFolder(folder, TreeKind::Backup))
    if (IsDriveFolder(entry)) return true;
  return false;
}

bool CopyFolderTree(std::wstring_view source, std::wstring_view target) {
  return RestoreCopy(source, target, {});
}

bool RestoreDriveFolders(std::wstring_view folder) {
  // "D:" would name D:'s current folder, which the backslash would turn into its root.
  if (!IsRootedPath(folder)) return true;
  const std::wstring dir = IncludeTrailingBackslash(folder);
  bool copied = true;
  // With folder "D:\Backup", subfolder "C" is copied from "D:\Backup\C" to "C:\", and longer names
  // are skipped. A failed drive only clears the flag, so the remaining drives are still copied.
  for (const TreeEntry& entry : ListTreeFolder(dir, TreeKind::Backup))
    if (IsDriveFolder(entry) && !CopyFolderTree(dir + entry.name, entry.name + L":\\")) copied = false;
  return copied;
}
