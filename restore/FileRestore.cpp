// One file or folder brought back from its copies: the command line
// "/FILE <path> [/AT <time>] [/TO <folder>]".
#include "RestoreToolForm.h"

#include "Application.h"
#include "BackupSearch.h"
#include "FileBrowserForm.h"
#include "FileRestoreCommand.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MessageBox.h"
#include "PathText.h"
#include "RestoreSources.h"
#include "Text.h"

namespace {

constexpr wchar_t kNotRooted[] = L"元のファイルは \"C:\\書類\\報告書.doc\" のように、ドライブから始まるパスで指定してください: ";
constexpr wchar_t kNoSuchLocalTime[] = L"/AT の日時を、この PC のタイムゾーンの時刻として読めません: ";
constexpr wchar_t kToNotRooted[] = L"復元先のフォルダは、ドライブから始まるパスで指定してください: ";
constexpr wchar_t kNotProtected[] = L"このファイルやフォルダは保護されていないため、バックアップがありません: ";
constexpr wchar_t kNoBackup[] = L"このファイルやフォルダのバックアップは見つかりません: ";
constexpr wchar_t kBeforeOldest[] = L"指定の日時より前のバックアップはありません。いちばん古いバックアップは ";
constexpr wchar_t kBeforeOldestEnd[] = L" のものです: ";
constexpr wchar_t kRestored[] = L"ファイルを復元しました (";
constexpr wchar_t kRestoredEnd[] = L" の版): ";
constexpr wchar_t kUnchanged[] = L"ファイルはすでにバックアップと同じです: ";
constexpr wchar_t kNotKept[] = L"上書きされるファイルを以前の版に残せないため、復元しませんでした: ";
constexpr wchar_t kFailed[] = L"ファイルを復元できませんでした: ";
constexpr wchar_t kTreeRestored[] = L" 個のファイルを復元しました: ";
constexpr wchar_t kTreeFailed[] = L" 個のファイルを復元できませんでした: ";
constexpr wchar_t kLogPrefix[] = L"Restore:";

// A FILETIME counts 100-nanosecond ticks since 1601, so each second is 10,000,000 of them. The
// first cast keeps the low 32 bits and the shift gives the high ones: 1000 seconds are 0x2540BE400
// ticks, stored as low 0x540BE400 and high 2.
FILETIME FileTimeOf(UtcSeconds seconds) {
  const unsigned long long ticks = static_cast<unsigned long long>(seconds) * 10000000ULL;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A local time as the time zone's rules for that day make it UTC.
std::optional<UtcSeconds> UtcOfLocal(UtcSeconds local) {
  const FILETIME localTime = FileTimeOf(local);
  SYSTEMTIME localParts{}, utcParts{};
  FILETIME utc{};
  // The null zone stands for the one Windows is set to. In a zone nine hours ahead of UTC,
  // 13:40:05 becomes 04:40:05 of the same day. A failure in any of the three steps gives nothing,
  // so the caller can refuse the time instead of restoring for a wrong one.
  if (!FileTimeToSystemTime(&localTime, &localParts) ||
      !TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) || !SystemTimeToFileTime(&utcParts, &utc))
    return std::nullopt;
  return UtcSecondsOf(utc);
}

// "YYYY-MM-DD HH:MM:SS" of a file time in local time.
std::wstring LocalText(const FILETIME& utc) {
  SYSTEMTIME utcParts{}, localParts{};
  FILETIME local{};
  // Converting by way of SYSTEMTIME applies the daylight saving rules of the file's own date, not
  // today's. If a step fails the UTC time is shown instead, so a message still carries a date.
  if (!FileTimeToSystemTime(&utc, &utcParts) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts) ||
      !SystemTimeToFileTime(&localParts, &local))
    return FormatLocalTime(UtcSecondsOf(utc));
  // The seconds are counted from the local time as if it were UTC, which is the form
  // FormatLocalTime prints without shifting.
  return FormatLocalTime(UtcSecondsOf(local));
}

// The callers pass the front of a file's list of copies, so the message is right only while those
// lists run from oldest to newest.
std::wstring BeforeOldestText(const KeptCopy& oldest, std::wstring_view path) {
  return kBeforeOldest + LocalText(oldest.lastWrite) + kBeforeOldestEnd + std::wstring(path);
}

}  // namespace

// Each check ends the run through SetFileResult before any file is touched. Only when all have
// passed is the path looked up in the backups and handed to RestoreTree or RestoreOneFile.
void RestoreToolForm::RunFileRestore(const std::vector<std::wstring>& arguments) {
  std::wstring problem;
  const std::optional<FileRestoreRequest> request = ParseFileRestore(arguments, problem);
  if (!request) return SetFileResult(problem, true);
  if (!IsRootedPath(request->path)) return SetFileResult(kNotRooted + request->path, true);
  if (!request->toFolder.empty() && !IsRootedPath(request->toFolder))
    return SetFileResult(kToNotRooted + request->toFolder, true);
  std::optional<UtcSeconds> at;
  // Without /AT the time stays empty and is passed on that way. A time that was well formed for
  // ParseFileRestore can still fail here, when the time zone conversion refuses it.
  if (request->localTime && !(at = UtcOfLocal(*request->localTime)))
    return SetFileResult(kNoSuchLocalTime + FormatLocalTime(*request->localTime), true);

  const IniFile settings(GetSettingsFileName());
  const LiveLocations live = LiveLocationsOfThisMachine(settings);
  // The trailing backslash has to go before the target is built: "C:\docs\" restored into "D:\out"
  // needs the last name "docs" to become "D:\out\docs".
  const std::wstring path = ExcludeTrailingBackslash(request->path);
  // Asked before the search, so that a path outside the protected places gets its own message and
  // not the one for a missing backup.
  if (!IsProtectedPath(path, live, SpecifiedFolders(settings))) return SetFileResult(kNotProtected + path, true);
  const std::vector<std::wstring> userFolders = UserFoldersToSearch();
  if (userFolders.empty()) return SetFileResult(kFolderNotConfirmed, true);

  // Into a folder: the file, or the folder with its own name, below it.
  const std::wstring target =
      request->toFolder.empty() ? path : IncludeTrailingBackslash(request->toFolder) + ExtractFileName(path);
  // The first user folder that holds anything of the path decides the outcome. Later ones are not
  // tried, even when its copies are all newer than the time asked for or the restore fails.
  for (const std::wstring& userFolder : userFolders) {
    if (IsKeptFolder(userFolder, path, live)) {
      // A kept folder whose tree is empty here may still have files in the next user folder, so
      // the search goes on without trying the path as a single file.
      const std::vector<KeptFile> tree = KeptTreeOf(userFolder, path, live);
      if (!tree.empty()) return RestoreTree(userFolder, tree, at, target);
      continue;
    }
    const std::vector<KeptCopy> copies = KeptCopiesOf(userFolder, path, live);
    if (!copies.empty()) return RestoreOneFile(userFolder, copies, at, target);
  }
  SetFileResult(kNoBackup + path, true);
}

// Opens the window on the first folder found only, which is userFolder_ whenever that exists on
// disk. Without one, the failure is shown in a message box as well as set as the result.
void RestoreToolForm::RunBrowser() {
  const std::vector<std::wstring> userFolders = UserFoldersToSearch();
  if (userFolders.empty()) {
    SetFileResult(kFolderNotConfirmed, true);
    Ui::ShowMessage(nullptr, kFolderNotConfirmed, Ui::MessageIcon::Warning);
    return;
  }
  const IniFile settings(GetSettingsFileName());
  FileBrowserForm browser(userFolders.front(), LiveLocationsOfThisMachine(settings), SpecifiedFolders(settings));
  browser.ShowModal(nullptr);
}

// The order matters to the callers: userFolder_ comes first, then what SearchBackupFolders finds.
// Folders that do not exist are left out, so an empty list means there is nothing to restore from.
std::vector<std::wstring> RestoreToolForm::UserFoldersToSearch() const {
  std::vector<std::wstring> folders;
  const auto add = [&](const std::wstring& folder) {
    if (!DirectoryExists(folder)) return;
    // The search may find userFolder_ again; the second mention is dropped whatever its letter
    // case.
    for (const std::wstring& known : folders)
      if (SameText(known, folder)) return;
    folders.push_back(folder);
  };
  if (!userFolder_.empty()) add(userFolder_);
  if (!iniName_.empty())
    for (const std::wstring& backupFolder : SearchBackupFolders(iniName_))
      add(IncludeTrailingBackslash(backupFolder) + iniName_ + L"\\");
  return folders;
}

void RestoreToolForm::RestoreOneFile(const std::wstring& userFolder, const std::vector<KeptCopy>& copies,
                                     std::optional<UtcSeconds> at, const std::wstring& target) {
  // The copies must not be empty, since the message below reads the front one; RunFileRestore
  // checks that before calling.
  const std::optional<KeptCopy> chosen = CopyAt(copies, at);
  if (!chosen) return SetFileResult(BeforeOldestText(copies.front(), target), true);
  switch (RestoreKeptCopy(userFolder, *chosen, target, UtcNow())) {
    case CopyRestore::Restored: return SetFileResult(kRestored + LocalText(chosen->lastWrite) + kRestoredEnd + target, false);
    case CopyRestore::Unchanged: return SetFileResult(kUnchanged + target, false);
    case CopyRestore::NotKept: return SetFileResult(kNotKept + target, true);
    case CopyRestore::Failed: return SetFileResult(kFailed + target, true);
  }
}

// Files without a copy at that time did not exist then and are passed
// over; the restore fails when any other file could not be put back.
void RestoreToolForm::RestoreTree(const std::wstring& userFolder, const std::vector<KeptFile>& tree,
                                  std::optional<UtcSeconds> at, const std::wstring& target) {
  // Taken once, so that every file of the tree is restored with the same time, however long the
  // loop runs.
  const UtcSeconds now = UtcNow();
  const std::wstring base = IncludeTrailingBackslash(target);
  size_t restored = 0, failed = 0;
  const KeptCopy* oldest = nullptr;
  for (const KeptFile& file : tree) {
    Ui::Application::ProcessMessages();
    // Looks at every file, also those passed over below, because the message for a time before all
    // copies names the oldest date in the whole tree. The pointer leads into the tree, which
    // outlives the loop.
    if (!oldest || UtcSecondsOf(file.copies.front().lastWrite) < UtcSecondsOf(oldest->lastWrite))
      oldest = &file.copies.front();
    const std::optional<KeptCopy> chosen = CopyAt(file.copies, at);
    if (!chosen) continue;
    const std::wstring fileTarget = base + file.relative;
    // A link on the way below the base could lead the write out of the target folder, so such a
    // file is counted as failed without calling RestoreKeptCopy.
    const CopyRestore outcome =
        PassesThroughLink(base, file.relative) ? CopyRestore::Failed : RestoreKeptCopy(userFolder, *chosen, fileTarget, now);
    switch (outcome) {
      case CopyRestore::Restored:
      // Files already equal to their copy count as restored: three written and two unchanged are
      // reported as 5.
      case CopyRestore::Unchanged: ++restored; break;
      case CopyRestore::NotKept:
        ++failed;
        WriteLogQuietly(kLogPrefix + std::wstring(kNotKept) + fileTarget);
        break;
      case CopyRestore::Failed:
        ++failed;
        WriteLogQuietly(kLogPrefix + std::wstring(kFailed) + fileTarget);
        break;
    }
  }
  // One failure makes the whole result a failure and only the failed files are counted in it;
  // those restored before stay in place. The paths that failed are in the log.
  if (failed > 0) return SetFileResult(std::to_wstring(failed) + kTreeFailed + target, true);
  // With no failures either, every file was passed over for lack of a copy that old. The oldest
  // copy is set by then, as the caller hands over only trees with files in them.
  if (restored == 0) return SetFileResult(BeforeOldestText(*oldest, target), true);
  SetFileResult(std::to_wstring(restored) + kTreeRestored + target, false);
}

// Successes are logged too, so each finished command leaves its outcome in the log under the same
// prefix.
void RestoreToolForm::SetFileResult(std::wstring_view text, bool failed) {
  SetResult(text, failed);
  WriteLogQuietly(kLogPrefix + std::wstring(text));
}
