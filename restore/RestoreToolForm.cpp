/*
 * Takes one restore item from its argument to a result text and a failure flag. The constructor
 * creates the window and looks for the user's backup folder, on which the source paths depend; Run
 * then picks the item's routine. The remaining methods are the shared steps of those routines:
 * merging registry exports after a check of write access, copying trees, and scheduling a swap of
 * files for a later log-on. Outcomes meet in SetResult, and details that a result text leaves out
 * go to the log.
 */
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
// The leading backslash lets a root key's name be put directly in front, as ScheduleSwap does for
// its log line.
constexpr wchar_t kRunOnceKey[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// This text goes only to the log and so carries its prefix; the two below also appear in result
// texts and get the prefix where they are logged.
constexpr wchar_t kNotPermitted[] = L"Restore:レジストリに書き込む権限がありません。";
constexpr wchar_t kEditorTimedOut[] = L"レジストリ エディタの応答がないため中止しました。";
constexpr wchar_t kMailTimedOut[] = L"Outlook Expressの応答がないため中止しました。";

}  // namespace

RestoreToolForm::RestoreToolForm(std::wstring programFolder, RegistryAccess& registry)
    : programFolder_(std::move(programFolder)), registry_(registry) {
  // The window comes first because SetMainWindow needs the handle it leaves in hwnd_.
  CreateHandle({kFormClass}, L"", WS_POPUP, 0, {}, nullptr);
  Ui::Application::SetMainWindow(hwnd_);
  failed_ = false;
  FindUserBackupFolder();
}

RestoreToolForm::~RestoreToolForm() { Ui::Application::SetMainWindow(nullptr); }

// Without a destination userFolder_ stays empty, and Run refuses to start an item. With a
// destination whose user folder does not exist, the path is kept and only the text is set, so Run
// goes on and an item can report its own missing backup.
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
  // An argument that names no item returns before a result is set, so the failure flag keeps the
  // false from the constructor.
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

// Both fields are overwritten, so the last call decides: a success reported after a failure clears
// it. A routine with several steps has to gather its failures before it reports, as
// BTN_NetworkClick does with its permitted flag.
void RestoreToolForm::SetResult(std::wstring_view text, bool failed) {
  resultText_ = text;
  failed_ = failed;
}

// Without the rights to a key the editor would ask for them in a prompt the
// window automation cannot answer, or merge nothing without a word: such a
// file is not handed over at all.
MergeResult RestoreToolForm::ImportRegFile(const std::wstring& path) {
  // The key is already in the log by now, so only the fact of a refusal matters here. A file that
  // does not exist passes this check and comes back as Merged, so callers that want to report a
  // missing backup test for it first.
  if (KeyNotPermitted(path)) return MergeResult::NotPermitted;
  // The leading colons pick the free function; without them the name would mean this method.
  const MergeResult result = ::ImportRegFile(hwnd_, path, limits_.registryEditorMs);
  if (result == MergeResult::TimedOut) WriteLogQuietly(L"Restore:" + std::wstring(kEditorTimedOut) + L" " + path);
  return result;
}

// Only a timeout adds a second line with its reason; for the other causes the text stands alone.
void RestoreToolForm::SetFailure(std::wstring_view text, MergeResult cause) {
  SetResult(cause == MergeResult::TimedOut ? std::wstring(text) + L"\r\n" + kEditorTimedOut : std::wstring(text), true);
}

void RestoreToolForm::MailProgramTimedOut(MailProgram& mail, std::wstring_view text) {
  // Dialogs are closed before the failure is reported, so none is left open behind the result.
  mail.CloseDialogs();
  WriteLogQuietly(L"Restore:" + std::wstring(kMailTimedOut));
  SetResult(std::wstring(text) + L"\r\n" + kMailTimedOut, true);
}

// A refused file does not stop the rest from being merged, and a pattern that matches nothing
// gives true.
bool RestoreToolForm::ImportMatchingRegFiles(const std::wstring& pattern) {
  const std::wstring folder = RegistryExportFolder();
  bool permitted = true;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder, pattern); list.Next(entry);)
    if (ImportRegFile(folder + entry.name) == MergeResult::NotPermitted) permitted = false;
  return permitted;
}

// Returns the first key in the file that cannot be written, or nothing when all pass or the file
// cannot be read. One such key is enough to hold the whole file back, so an export is not merged
// in part.
std::optional<std::wstring> RestoreToolForm::KeyNotPermitted(const std::wstring& path) {
  const std::optional<std::string> bytes = ReadFileContents(path);
  if (!bytes) return std::nullopt;
  for (const std::wstring& text : KeysOfExport(DecodeRegText(*bytes))) {
    const std::optional<RegistryPath> key = ParseRegistryPath(text);
    if (!key) continue;  // the editor refuses such a line itself
    const LSTATUS status = registry_.CheckWritable(key->root, key->path);
    if (status == ERROR_SUCCESS) continue;
    LogNotPermitted(key->FullPath(), status);
    return key->FullPath();
  }
  return std::nullopt;
}

// Success leaves the result untouched, so a failure from an earlier tree survives the next copy.
void RestoreToolForm::CopyNewerTree(const std::wstring& source, const std::wstring& destination) {
  if (!RestoreCopy(source, destination, CopyOptions(RestoreCopyOptions::Overwrite::Changed)))
    SetResult(kCopyFailed, true);
}

// HKEY_LOCAL_MACHINE's RunOnce takes the command when this process may
// write there; otherwise the user's own does: the swaps replace the user's
// own files, so the user's next log-on is the right moment as well.
bool RestoreToolForm::ScheduleSwap(std::wstring_view valueName, const std::wstring& replacement,
                             const std::wstring& replaced) {
  const std::wstring command = SwapCommand(programFolder_ + kReplacerProgram, replacement, replaced);
  if (registry_.WriteString(HKEY_LOCAL_MACHINE, kRunOnceKey, valueName, command, false) == ERROR_SUCCESS) return true;
  // Failing under HKEY_LOCAL_MACHINE is normal without administrator rights and is not logged;
  // only the status of this second attempt is.
  const LSTATUS status = registry_.WriteString(HKEY_CURRENT_USER, kRunOnceKey, valueName, command, true);
  if (status == ERROR_SUCCESS) return true;
  LogNotPermitted(std::wstring(L"HKEY_CURRENT_USER") + kRunOnceKey, status);
  return false;
}

// The number is the plain Win32 status, so a denied access ends in "(error 5)".
void RestoreToolForm::LogNotPermitted(const std::wstring& key, long error) {
  WriteLogQuietly(kNotPermitted + key + L" (error " + std::to_wstring(error) + L")");
}

std::wstring RestoreToolForm::RegistryExportFolder() const {
  return RestoreSource::RegistryExports(userFolder_, GetOSVersionText());
}

// The folderMade callback holds this form's pointer, so the options must not outlive the form. The
// time step is the one read from the backup folder's volume when the form was created.
RestoreCopyOptions RestoreToolForm::CopyOptions(RestoreCopyOptions::Overwrite overwrite) const {
  RestoreCopyOptions options;
  options.overwrite = overwrite;
  options.backupTimeStep = backupTimeStep_;
  options.processMessages = [] { Ui::Application::ProcessMessages(); };
  options.folderMade = [this] { Pause(Pauses::kFolderCreatedMs); };
  return options;
}

void RestoreToolForm::Pause(unsigned milliseconds) const { Ui::Application::Wait(milliseconds); }
