#include "RestoreToolForm.h"

#include "Application.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "MailProgram.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RestorePauses.h"
#include "RegKey.h"
#include "RegText.h"
#include "RegistryEditor.h"
#include "BackupLayout.h"
#include "DirectoryEnumerator.h"
#include "RestoreSources.h"
#include "SupportLib.h"

namespace {

constexpr wchar_t kFormClass[] = L"TFRM_Main";
constexpr wchar_t kFolderNotConfirmed[] = L"バックアップフォルダを確認できません。";
constexpr wchar_t kCopyFailed[] = L"コピーに失敗しました。設定を確認してください。E:F10";
constexpr wchar_t kRunOnceKey[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kEditorTimedOut[] = L"レジストリ エディタの応答がないため中止しました。";
constexpr wchar_t kMailTimedOut[] = L"Outlook Expressの応答がないため中止しました。";

}  // namespace

RestoreToolForm::RestoreToolForm(std::wstring programFolder) : programFolder_(std::move(programFolder)) {
  CreateHandle({kFormClass}, L"", WS_POPUP, 0, {}, nullptr);
  Ui::Application::SetMainWindow(hwnd_);
  failed_ = false;
  FindUserBackupFolder();
}

RestoreToolForm::~RestoreToolForm() { Ui::Application::SetMainWindow(nullptr); }

void RestoreToolForm::FindUserBackupFolder() {
  iniName_ = Support::GetINIFName();
  const std::wstring destination = FindBackupDestination(GetSettingsFileName(), programFolder_ + kInstallIni,
                                                         [this](unsigned ms) { Pause(ms); });
  if (!destination.empty()) userFolder_ = ::UserBackupFolder(destination, iniName_);
  if (!DirectoryExists(userFolder_)) resultText_ = kFolderNotConfirmed;
  else backupTimeStep_ = VolumeTimeStep(userFolder_);
}

void RestoreToolForm::Run(std::wstring_view argument) {
  const std::optional<ProtectedKind> item = KindOfRestoreArgument(argument);
  if (!item) return;
  // Without a destination every source path would depend on the current drive.
  if (userFolder_.empty()) {
    SetResult(kFolderNotConfirmed, true);
    return;
  }
  switch (*item) {
    case ProtectedKind::Accounts: return BTN_AccountClick();
    case ProtectedKind::Rules: return BTN_RuleClick();
    case ProtectedKind::AddressBook: return BTN_AddressBookClick();
    case ProtectedKind::MailStore: return BTN_OEMsgClick();
    case ProtectedKind::Favorites: return BTN_FavClick();
    case ProtectedKind::History: return BTN_HistoryClick();
    case ProtectedKind::MyDocuments: return BTN_MyDocClick();
    case ProtectedKind::DriveFolders: return BTN_MakeFileClick();
    case ProtectedKind::Network: return BTN_NetworkClick();
    case ProtectedKind::Telephony: return BTN_TelephonyClick();
    case ProtectedKind::RemoteAccess: return BTN_RemoteAccessClick();
    case ProtectedKind::SpecifiedFiles: return BTN_FilesClick();
    case ProtectedKind::Cookies: return BTN_CookiesClick();
    case ProtectedKind::UserDictionary: return BTN_UserDicClick();
  }
}

void RestoreToolForm::SetResult(std::wstring_view text, bool failed) {
  resultText_ = text;
  failed_ = failed;
}

void RestoreToolForm::SetFailure(std::wstring_view text, MergeResult cause) {
  SetResult(cause == MergeResult::TimedOut ? std::wstring(text) + L"\r\n" + kEditorTimedOut : std::wstring(text), true);
}

MergeResult RestoreToolForm::ImportRegFile(const std::wstring& path) {
  const MergeResult result = ::ImportRegFile(hwnd_, path, limits_.registryEditorMs);
  if (result == MergeResult::TimedOut) WriteLogQuietly(L"Restore:" + std::wstring(kEditorTimedOut) + L" " + path);
  return result;
}

void RestoreToolForm::MailProgramTimedOut(MailProgram& mail, std::wstring_view text) {
  mail.CloseDialogs();
  WriteLogQuietly(L"Restore:" + std::wstring(kMailTimedOut));
  SetResult(std::wstring(text) + L"\r\n" + kMailTimedOut, true);
}

void RestoreToolForm::ImportMatchingRegFiles(const std::wstring& pattern) {
  const std::wstring folder = RegistryExportFolder();
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder, pattern); list.Next(entry);) ImportRegFile(folder + entry.name);
}

void RestoreToolForm::CopyNewerTree(const std::wstring& source, const std::wstring& destination) {
  if (!RestoreCopy(source, destination, CopyOptions(RestoreCopyOptions::Overwrite::Changed)))
    SetResult(kCopyFailed, true);
}

void RestoreToolForm::ScheduleSwap(std::wstring_view valueName, const std::wstring& replacement,
                             const std::wstring& replaced) {
  RegKey runOnce;
  if (!runOnce.Open(HKEY_LOCAL_MACHINE, kRunOnceKey, KEY_SET_VALUE)) return;
  runOnce.WriteString(valueName, SwapCommand(programFolder_ + kReplacerProgram, replacement, replaced));
}

std::wstring RestoreToolForm::RegistryExportFolder() const {
  return RestoreSource::RegistryExports(userFolder_, GetOSVersionText());
}

RestoreCopyOptions RestoreToolForm::CopyOptions(RestoreCopyOptions::Overwrite overwrite) const {
  RestoreCopyOptions options;
  options.overwrite = overwrite;
  options.backupTimeStep = backupTimeStep_;
  options.processMessages = [] { Ui::Application::ProcessMessages(); };
  options.folderMade = [this] { Pause(Pauses::kFolderCreatedMs); };
  return options;
}

void RestoreToolForm::Pause(unsigned milliseconds) const { Ui::Application::Wait(milliseconds); }
