// The items restored by copying: favorites, history, My Documents, the
// specified folders and files, cookies and the IME user dictionary.
#include "RestoreToolForm.h"

#include "PathText.h"
#include "Application.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "RestorePauses.h"
#include "RestoreSources.h"
#include "SupportLib.h"
#include "UserDic.h"

namespace {
constexpr wchar_t kLiveIndex[] = L"index.dat";
constexpr wchar_t kReplacementIndex[] = L"index.wns";
constexpr wchar_t kReplacementExtension[] = L".wns";
constexpr wchar_t kSpecifiedFilesFolder[] = L"カルモア指定\\";
}  // namespace

void RestoreToolForm::BTN_FavClick() {
  const std::wstring source = RestoreSource::Favorites(userFolder_);
  if (!DirectoryExists(source)) return SetResult(L"お気に入りのバックアップがありません。", false);
  CopyNewerTree(source, Support::GetRegFolder(Lookup::kFavorites));
  SetResult(L"お気に入りを登録しました。", false);
}

void RestoreToolForm::BTN_MyDocClick() {
  const std::wstring source = RestoreSource::MyDoc(userFolder_);
  if (!DirectoryExists(source)) return SetResult(L"マイドキュメントのバックアップがありません。", false);
  CopyNewerTree(source, Support::GetRegFolder(Lookup::kMyDocuments));
  SetResult(L"マイドキュメントを復元しました。", false);
}

void RestoreToolForm::BTN_HistoryClick() {
  const std::wstring backup = RestoreSource::History(userFolder_) + L"\\";
  const std::wstring live = IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kHistory));
  CopyNewerTree(backup, live);
  // The tree copy has just brought the cache key's export along; it belongs to the backup only.
  if (IsRootedPath(live)) DeleteFileW((live + kHistoryExportName).c_str());
  const bool placed = PlaceReplacementIndex(backup, live);
  // Whether the editor merged the cache key is not known; a key refused for lack of rights is.
  const bool merged = ImportRegFile(backup + kHistoryExportName) != MergeResult::NotPermitted;
  const bool swapped = !placed || ScheduleSwap(L"KarumoaHistory", live + kReplacementIndex, live + kLiveIndex);
  if (merged && swapped) SetResult(L"履歴を登録しました。", false);
  else SetResult(L"履歴の登録に失敗しました。", true);
}

void RestoreToolForm::BTN_CookiesClick() {
  const std::wstring backup = RestoreSource::Cookies(userFolder_) + L"\\";
  const std::wstring live = IncludeTrailingBackslash(Support::GetRegFolder(Lookup::kCookies));
  CopyNewerTree(backup, live);
  if (PlaceReplacementIndex(backup, live) &&
      !ScheduleSwap(L"KarumoaCookies", live + kReplacementIndex, live + kLiveIndex))
    return SetResult(L"クッキーの登録に失敗しました。", true);
  SetResult(L"クッキーを登録しました。", false);
}

// The live index is in use while Windows runs; the backup's waits beside it.
// A failed copy is passed over: the swap then leaves the live index alone.
bool RestoreToolForm::PlaceReplacementIndex(const std::wstring& backupFolder, const std::wstring& liveFolder) {
  if (!IsRootedPath(liveFolder)) return false;
  CopyFileW((backupFolder + kLiveIndex).c_str(), (liveFolder + kReplacementIndex).c_str(), FALSE);
  return true;
}

// Each drive folder goes back to its drive; files that exist are never
// overwritten. A folder the user may not write to (another user's, the
// program folder) fails the item instead of passing for restored.
void RestoreToolForm::BTN_MakeFileClick() {
  const std::wstring folders = RestoreSource::DriveFolders(userFolder_);
  if (RestoreDriveFolders(folders)) return;
  WriteLogQuietly(L"Restore:指定フォルダに戻せなかったファイルがあります。" + folders);
  SetResult(kCopyFailed, true);
}

void RestoreToolForm::BTN_FilesClick() {
  const std::wstring myDocuments = Support::GetRegFolder(Lookup::kMyDocuments);
  if (IsRootedPath(IncludeTrailingBackslash(myDocuments))) {
    const std::wstring destination = IncludeTrailingBackslash(myDocuments) + kSpecifiedFilesFolder;
    ForceDirectories(destination);
    Pause(Pauses::kStepMs);
    RestoreCopyOptions options = CopyOptions(RestoreCopyOptions::Overwrite::Never);
    options.subfolders = false;
    RestoreCopy(RestoreSource::Files(userFolder_), destination, options);
  }
  SetResult(L"指定ファイルをを復元しました。", false);
}

void RestoreToolForm::BTN_UserDicClick() { RestoreUserDic(GetUserDicPath(), GetCurrentIMEName()); }

void RestoreToolForm::RestoreUserDic(const std::wstring& dictionary, const std::wstring& imeName) {
  // Without an input method there is no dictionary to put anything beside.
  if (IsRootedPath(dictionary) && !imeName.empty()) {
    const std::wstring replacement = ChangeFileExt(dictionary, kReplacementExtension);
    const std::wstring backup = RestoreSource::UserDic(userFolder_, imeName, ExtractFileName(dictionary));
    CopyFileW(backup.c_str(), replacement.c_str(), FALSE);
    if (!ScheduleSwap(L"KarumoaUserDic", replacement, dictionary))
      return SetResult(L"ユーザー辞書の登録に失敗しました。", true);
  }
  SetResult(L"ユーザー辞書を登録しました。", false);
}
