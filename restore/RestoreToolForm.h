#pragma once
// RestoreToolForm (window class TFRM_Main): the restore tool's hidden main window. It finds the user backup
// folder, runs the one item routine its argument selects and keeps the
// routine's result: a text and a failure flag, of which the last SetResult
// counts and decides the exit code.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RegistryAccess.h"
#include "BackupCatalog.h"
#include "RegistryEditor.h"
#include "RestoreCopy.h"
#include "RestorePauses.h"
#include "Window.h"

class RestoreToolForm : public Ui::CustomWindow {
 public:
  static constexpr int kExitFailed = 16;

  // programFolder (with its trailing backslash) holds install.ini and
  // Swapit.exe; the RunOnce values and the rights to merge go through registry.
  explicit RestoreToolForm(std::wstring programFolder, RegistryAccess& registry = SystemRegistry());
  ~RestoreToolForm() override;

  // Runs the routine of "1" … "14"; any other argument runs nothing. Without
  // a known backup destination no routine runs and the run has failed.
  void Run(std::wstring_view argument);

  // "/FILE <path> [/AT <time>] [/TO <folder>]" (FileRestoreCommand.h): one
  // file, or the tree below one folder, back from its copies in the backup.
  // Any problem fails the run with its reason in the log and touches nothing.
  void RunFileRestore(const std::vector<std::wstring>& arguments);

  // How long other programs' windows are waited for (generous by default).
  void SetTimeLimits(const TimeLimits& limits) { limits_ = limits; }

  const std::wstring& ResultText() const { return resultText_; }
  bool Failed() const { return failed_; }
  int ExitCode() const { return failed_ ? kExitFailed : 0; }
  const std::wstring& UserBackupFolder() const { return userFolder_; }

  // "/BROWSE": the window "ファイルの復元" over the first user backup folder
  // found; without one, a box says so and the run has failed.
  void RunBrowser();

  // Item routines (arguments "1" … "14").
  void BTN_AccountClick();
  void BTN_RuleClick();
  void BTN_AddressBookClick();
  void BTN_OEMsgClick();
  void BTN_FavClick();
  void BTN_HistoryClick();
  void BTN_MyDocClick();
  void BTN_MakeFileClick();
  void BTN_NetworkClick();
  void BTN_TelephonyClick();
  void BTN_RemoteAccessClick();
  void BTN_FilesClick();
  void BTN_CookiesClick();
  void BTN_UserDicClick();
  // The user dictionary item for the dictionary and input method in use.
  void RestoreUserDic(const std::wstring& dictionary, const std::wstring& imeName);

 private:
  static constexpr wchar_t kFolderNotConfirmed[] = L"バックアップフォルダを確認できません。";
  static constexpr wchar_t kCopyFailed[] = L"コピーに失敗しました。設定を確認してください。E:F10";

  void FindUserBackupFolder();
  // The user backup folders a file is looked for in: the settings' first,
  // then those the backup search finds on the local drives.
  std::vector<std::wstring> UserFoldersToSearch() const;
  void RestoreOneFile(const std::wstring& userFolder, const std::vector<KeptCopy>& copies,
                      std::optional<UtcSeconds> at, const std::wstring& target);
  void RestoreTree(const std::wstring& userFolder, const std::vector<KeptFile>& tree, std::optional<UtcSeconds> at,
                   const std::wstring& target);
  // The result of a file restore, written to the log as well.
  void SetFileResult(std::wstring_view text, bool failed);
  void SetResult(std::wstring_view text, bool failed);
  // A failure text, with what did not answer in time when that was the cause.
  void SetFailure(std::wstring_view text, MergeResult cause);
  // A merge the editor did not answer in time is logged; a file with a key
  // this process may not write is not handed to the editor at all. Every
  // item decides what the result means for it.
  MergeResult ImportRegFile(const std::wstring& path);
  // The mail program did not answer in time: its dialogs are closed and the item fails with text.
  void MailProgramTimedOut(class MailProgram& mail, std::wstring_view text);
  // Imports every file of the registry export folder matching pattern; false
  // when one of them was not permitted.
  bool ImportMatchingRegFiles(const std::wstring& pattern);
  // The first key of a registry file that this process may not write (full
  // path), logged; nothing when it may write them all.
  std::optional<std::wstring> KeyNotPermitted(const std::wstring& path);
  // Copies the backup tree over the live one where the times differ; a failure sets the result.
  void CopyNewerTree(const std::wstring& source, const std::wstring& destination);
  // Registers Swapit.exe under RunOnce to put replacement in place of replaced
  // at the next start; false (and logged) when no RunOnce key took it.
  bool ScheduleSwap(std::wstring_view valueName, const std::wstring& replacement, const std::wstring& replaced);
  void LogNotPermitted(const std::wstring& key, long error);
  // Copies the backup's index.dat beside the live one as index.wns; false when the live folder is unknown.
  bool PlaceReplacementIndex(const std::wstring& backupFolder, const std::wstring& liveFolder);
  std::wstring RegistryExportFolder() const;
  RestoreCopyOptions CopyOptions(RestoreCopyOptions::Overwrite overwrite) const;
  void Pause(unsigned milliseconds) const;

  std::wstring programFolder_;
  RegistryAccess& registry_;
  std::wstring iniName_;
  std::wstring userFolder_;  // empty while no backup destination is known
  TimeStep backupTimeStep_ = TimeStep::Exact;  // of the backup's volume
  std::wstring resultText_;
  bool failed_ = false;
  TimeLimits limits_;
};
