#include "WorkerForm.h"

#include <stdexcept>

#include "AnsiText.h"
#include "Application.h"
#include "BackupLayout.h"
#include "BackupVersions.h"
#include "ChannelMessages.h"
#include "CopyPauses.h"
#include "DirectoryEnumerator.h"
#include "Environment.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "PathText.h"
#include "ProtectedPlaces.h"
#include "SettingsSchema.h"
#include "SpoolEntry.h"
#include "SupportLib.h"
#include "Text.h"
#include "Warning.h"
#include "Win32Error.h"

namespace {

constexpr wchar_t kFormClass[] = L"TFRM_Main";
constexpr wchar_t kHistoryCacheKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Extensible "
    L"Cache";
#ifdef KARUMOA_TEST_HOOKS
// Every message the worker posts is also appended to this file when the
// environment names one: the channel keeps only the latest, the tests read them all.
constexpr wchar_t kJournalVariable[] = L"KARUMOA_CHANNEL_JOURNAL";
// For the tests of the failure paths: "error:NAME" or "crash:NAME" makes the
// worker fail, by an exception or by a crash, as it announces the file NAME;
// "kill:STEP" and "kill-after:STEP" end it at once, as a kill would, just
// before or just after the copy engine's first system call STEP
// (MoveAside, Replace: the steps of a replace).
constexpr wchar_t kFaultVariable[] = L"KARUMOA_WORKER_FAULT";
constexpr UINT kKilledExitCode = 9;

class KillingCopySystem final : public CopySystem {
 public:
  KillingCopySystem(std::wstring step, bool after) : step_(std::move(step)), after_(after) {}
  MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to) override {
    At(L"MoveAside", false);
    const MoveOutcome outcome = CopySystem::MoveAside(from, to);
    At(L"MoveAside", true);
    return outcome;
  }
  bool Replace(const std::wstring& temporary, const std::wstring& target) override {
    At(L"Replace", false);
    const bool replaced = CopySystem::Replace(temporary, target);
    At(L"Replace", true);
    return replaced;
  }

 private:
  void At(std::wstring_view step, bool after) const {
    if (step == step_ && after == after_) TerminateProcess(GetCurrentProcess(), kKilledExitCode);
  }
  std::wstring step_;
  bool after_;
};
#endif

// The system the copy engine works on; in a test build the one a kill fault asks for.
std::unique_ptr<CopySystem> MakeCopySystem() {
#ifdef KARUMOA_TEST_HOOKS
  const std::wstring fault = EnvironmentValue(kFaultVariable);
  for (const bool after : {false, true}) {
    const std::wstring prefix = after ? L"kill-after:" : L"kill:";
    if (fault.rfind(prefix, 0) == 0) return std::make_unique<KillingCopySystem>(fault.substr(prefix.size()), after);
  }
#endif
  return std::make_unique<CopySystem>();
}

// Holds the time of the last sweep of the versions by days ("YYYY_MM_DD
// HH_MM_SS", UTC): data folder + ini name + this.
constexpr wchar_t kSweepStampExtension[] = L".Versions";

bool HasDriveLetter(std::wstring_view path) {
  if (path.size() < 2 || path[1] != L':') return false;
  const wchar_t letter = path[0];
  return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}

}  // namespace

WorkerForm::WorkerForm()
    : system_(MakeCopySystem()),
      copier_(*this, flags_, *system_),
      verifier_(*this, *this, flags_, *system_, copier_) {
  CreateHandle({kFormClass}, L"", WS_POPUP, 0, {}, nullptr);
  // A close request to the application window comes here.
  Ui::Application::SetMainWindow(hwnd_);
  channel_.SetOnUpdate([this](int slot) { OnChannelUpdate(slot); });
#ifdef KARUMOA_TEST_HOOKS
  channel_.SetJournalFile(EnvironmentValue(kJournalVariable));
  const std::wstring fault = EnvironmentValue(kFaultVariable);
  const size_t colon = fault.find(L':');
  if (colon != std::wstring::npos && (fault.rfind(L"error:", 0) == 0 || fault.rfind(L"crash:", 0) == 0)) {
    faultKind_ = fault.substr(0, colon);
    faultFile_ = L"\\" + fault.substr(colon + 1);
  }
#endif
}

WorkerForm::~WorkerForm() {
  Ui::Application::SetMainWindow(nullptr);
  channel_.Deactivate();
}

void WorkerForm::ReadSettings() {
  flags_.abort = false;
  iniName_ = Support::GetINIFName();
  const std::wstring settingsFile = GetSettingsFileName();
  if (!FileExists(settingsFile)) {
    flags_.abort = true;
    return;
  }
  const IniFile settings(settingsFile);
  destination_ = IncludeTrailingBackslash(Settings::Read(settings, Settings::kBackupFolder));
  copier_.SetDestination(destination_);
  copier_.SetSmallFileWarning(Settings::Read(settings, Settings::kTransferInfo));
  versions_ = Settings::ReadVersionSettings(settings);
  cpuOption_ = Settings::Read(settings, Settings::kCpu);

  std::wstring channelName = Support::GetRegFolder(Lookup::kChannelName);
  for (int tries = 0; channelName.empty() && tries < Pauses::kChannelNameTries; ++tries) {
    ProcessMessages();
    Sleep(Pauses::kChannelNameRetryMs);
    channelName = Support::GetRegFolder(Lookup::kChannelName);
  }
  if (channelName.empty()) {
    flags_.abort = true;
    return;
  }
  channel_.SetMapName(channelName);
  if (!channel_.Activate()) throw std::runtime_error("cannot open the transfer channel");
  ProcessMessages();

  // A network path or an empty destination: nothing to do, and nothing to say.
  if (!HasDriveLetter(destination_)) {
    flags_.abort = true;
    return;
  }
  StringList include, exclude;
  ReadFileMasks(settings, include, exclude);
  copier_.SetMasks(include, exclude);
}

void WorkerForm::RunSpoolPass() {
  flags_.shellCopyMode = false;
  if (flags_.abort || !IsDriveReady(destination_[0])) return;
  if (!DirectoryExists(BackupFolderOf(destination_))) return;
  userFolder_ = UserBackupFolder(destination_, iniName_);
  if (!DirectoryExists(userFolder_) && !ForceDirectories(userFolder_)) return;

  if (IsBackupFolder(destination_)) {
    copier_.SetVersions(versions_, userFolder_);
    copier_.BeginPass();
    ProcessEntries(SpoolFolder(), true);
    SweepVersions();
    copier_.EndPass();
  } else {
    Post(ErrorMessage(kNoDestinationText));
    flags_.abort = true;
  }
  PostTerminate();
}

void WorkerForm::ProcessEntries(const std::wstring& spoolFolder, bool withVerify) {
  // A verify reads the whole backup: it waits until the copies are made, and
  // the entries spooled while it runs are copied without starting another.
  StringList verifyEntries;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(spoolFolder, EntryPattern(iniName_)); list.Next(entry);) {
    ProcessMessages();
    if (flags_.cancel || flags_.abort) break;
    // The pattern also matches other users' entries through short names; only exact names count.
    if (entry.IsFolder() || !IsEntryOf(entry.name, iniName_)) continue;
    const std::wstring path = spoolFolder + entry.name;
    if (KindOfEntry(entry.name) == SpoolKind::Verify) {
      if (withVerify) verifyEntries.push_back(path);
      continue;
    }
    if (FileExists(path)) HandleEntry(path, entry.name);
    work_.clear();
  }
  for (const std::wstring& path : verifyEntries) {
    ProcessMessages();
    // After a shutdown query the entry stays for the next run.
    if (flags_.cancel || flags_.abort || flags_.shutdown) break;
    if (FileExists(path)) HandleVerify(path);
    work_.clear();
  }
}

// Every handler works on the entry's lines, and the entry is gone before the
// copying starts: a failed copy waits until the monitor spools the location again.
void WorkerForm::HandleEntry(const std::wstring& path, std::wstring_view fileName) {
  const std::optional<SpoolKind> kind = KindOfEntry(fileName);
  if (!kind) return;  // not ours: left alone
  if (!ReadEntryLines(path, work_)) return;
  DeleteFileW(path.c_str());
  switch (*kind) {
    case SpoolKind::MailStore: HandleMailStore(); break;
    case SpoolKind::AddressBook: HandleAddressBook(); break;
    case SpoolKind::SpecifiedFiles: HandleSpecifiedFiles(); break;
    case SpoolKind::UserDictionary: HandleUserDic(); break;
    case SpoolKind::Favorites: HandleBrowserFolder(ProtectedKind::Favorites, L"お気に入りを確認中"); break;
    case SpoolKind::History: HandleBrowserFolder(ProtectedKind::History, L"履歴を確認中"); break;
    case SpoolKind::Cookies: HandleBrowserFolder(ProtectedKind::Cookies, L"クッキーを確認中"); break;
    case SpoolKind::DriveFolder: HandleDriveFolder(); break;
    case SpoolKind::MyDocFolder: HandleMyDocFolder(); break;
    case SpoolKind::Registry: HandleRegistry(SameText(EntrySubject(fileName, iniName_), Lookup::kNetTrans)); break;
    case SpoolKind::Verify: break;  // taken after the copies (ProcessEntries)
  }
}

void WorkerForm::HandleMailStore() {
  if (work_.empty()) return;
  ForceDirectories(MailFolder(userFolder_));
  copier_.SetNamedFiles(work_);
  copier_.WalkTree(ProtectedKind::MailStore, work_[0], MailStoreTarget(userFolder_, work_[0]));
}

void WorkerForm::HandleAddressBook() {
  Post(ProgressMessage(L"アドレス帳を確認中"));
  if (work_.empty()) return;
  const std::wstring folder = AddressBookFolder(userFolder_, work_[0]);
  if (!DirectoryExists(folder)) {
    ForceDirectories(folder);
    Sleep(Pauses::kAfterAddressBookFolderMs);
  }
  copier_.CopyIfChanged(ProtectedKind::AddressBook, work_[0], folder + L"\\" + ExtractFileName(work_[0]));
}

void WorkerForm::HandleSpecifiedFiles() {
  Post(ProgressMessage(L"指定ファイルを確認中"));
  const std::wstring folder = SpecifiedFilesFolder(userFolder_);
  ForceDirectories(folder);
  for (const std::wstring& file : work_)
    copier_.CopyIfChanged(ProtectedKind::SpecifiedFiles, file, folder + ExtractFileName(file));
}

void WorkerForm::HandleUserDic() {
  Post(ProgressMessage(L"ユーザー辞書を確認中"));
  if (work_.size() < 2) return;
  const std::wstring folder = UserDicFolder(userFolder_, work_[1]);
  ForceDirectories(folder);
  copier_.CopyIfChanged(ProtectedKind::UserDictionary, work_[0], folder + L"\\" + ExtractFileName(work_[0]));
}

void WorkerForm::HandleBrowserFolder(ProtectedKind kind, std::wstring_view progress) {
  Post(ProgressMessage(progress));
  if (work_.size() != 1) return;
  const std::wstring target = BrowserTarget(userFolder_, work_[0]);
  ForceDirectories(target);
  copier_.WalkTree(kind, work_[0], target);
  if (kind == ProtectedKind::History) copier_.ExportRegistry(kHistoryCacheKey, target + L"\\" + kHistoryExportName);
}

void WorkerForm::HandleDriveFolder() {
  Post(ProgressMessage(L"フォルダを確認中"));
  if (work_.size() != 1) return;
  copier_.WalkTree(ProtectedKind::DriveFolders, work_[0], DriveFolderTarget(userFolder_, work_[0]));
}

void WorkerForm::HandleMyDocFolder() {
  Post(ProgressMessage(L"マイドキュメントを確認中"));
  if (work_.size() != 1) return;
  copier_.WalkTree(ProtectedKind::MyDocuments, work_[0],
                   MyDocTarget(userFolder_, work_[0], Support::GetRegFolder(Lookup::kMyDocuments)));
}

void WorkerForm::HandleRegistry(bool netTrans) {
  Post(ProgressMessage(L"レジストリを確認中"));
  const std::wstring folder = RegistryFolder(userFolder_, GetOSVersionText());
  ForceDirectories(folder);
  for (const std::wstring& key : work_) {
    // A key the machine does not have arrives as an empty line; exporting
    // "" would write the whole registry.
    if (key.empty()) continue;
    copier_.ExportRegistry(key, folder + RegistryExportName(key, netTrans));
  }
}

// A sweep cut short by a cancel is not recorded: the next pass does it again.
void WorkerForm::SweepVersions() {
  if (flags_.cancel || flags_.abort || versions_.days <= 0 || !DirectoryExists(VersionsFolder(userFolder_))) return;
  const std::wstring stampFile = GetDataFolder() + iniName_ + kSweepStampExtension;
  const UtcSeconds now = copier_.Now();
  std::optional<UtcSeconds> last;
  if (const std::optional<std::string> stamp = ReadFileContents(stampFile, 64))
    last = ParseVersionTime(Trim(FromAnsi(*stamp)));
  if (!SweepDue(last, now)) return;
  Post(ProgressMessage(L"以前の版を整理中"));
  const VersionRetention::Deleted deleted = copier_.DeleteExpiredVersions();
  if (flags_.cancel || flags_.abort) return;
  if (deleted.files > 0)
    WriteLogQuietly(L"Transfer:保存期間を過ぎた以前の版を" + std::to_wstring(deleted.files) + L"個削除しました。(" +
                    Support::GetSizeFormat(static_cast<long long>(deleted.bytes)) + L")");
  try {
    ReplaceFileContents(stampFile, ToAnsi(FormatVersionTime(now) + L"\r\n"));
  } catch (const std::exception& error) {
    WriteLogQuietly(L"Transfer:" + FromAnsi(error.what()));
  }
}

// One line: kVerifyAll, or the protected folder or file to read back.
void WorkerForm::HandleVerify(const std::wstring& path) {
  if (!ReadEntryLines(path, work_)) return;
  DeleteFileW(path.c_str());
  if (work_.size() != 1) return;
  const std::wstring scope = work_[0];
  LiveLocations live;
  try {
    live = ProtectedPlacesOfThisMachine(IniFile(GetSettingsFileName()));
  } catch (const Win32Error& error) {
    Log(L"設定ファイルを読めないため、バックアップを照合できませんでした。" + FromAnsi(error.what()));
    return;
  }
  Post(ProgressMessage(L"バックアップを照合中"));
  Log(VerifyLogLine(verifier_.Run(userFolder_, live, scope)));
}

void WorkerForm::PostTerminate() {
  Post(kTerminate);
  ProcessMessages();
  Sleep(Pauses::kBetweenTerminateMs);
  Post(kTerminate);
}

// Nothing here may fail again: no messages are processed (a handler could
// throw once more), and the monitor reads the channel on its own.
void WorkerForm::PostTerminateAfterFailure() noexcept {
  channel_.Post(kTerminate);
  Sleep(Pauses::kBetweenTerminateMs);
  channel_.Post(kTerminate);
}

// The channel keeps only the latest text, and an error is mostly followed at
// once by another message (the end of the pass at the least): the error stays there
// a moment so that the monitor reads it before it is overwritten. A pass's
// counts stay a shorter moment, and only the next post waits for it.
void WorkerForm::Post(std::wstring_view message) {
#ifdef KARUMOA_TEST_HOOKS
  if (!faultFile_.empty() && message.size() > faultFile_.size() &&
      message.substr(message.size() - faultFile_.size()) == faultFile_)
    RaiseFault();
#endif
  if (passCountsPosted_) {
    const ULONGLONG since = GetTickCount64() - *passCountsPosted_;
    if (since < Pauses::kAfterPassProgressMs) Sleep(static_cast<DWORD>(Pauses::kAfterPassProgressMs - since));
    passCountsPosted_.reset();
  }
  channel_.Post(message);
  if (IsErrorMessage(message)) Sleep(Pauses::kAfterErrorMs);
  if (ParsePassProgress(message)) passCountsPosted_ = GetTickCount64();
}

#ifdef KARUMOA_TEST_HOOKS
void WorkerForm::RaiseFault() {
  if (faultKind_ == L"crash") RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  throw std::runtime_error("fault raised for a test");
}
#endif

void WorkerForm::Pause(DWORD ms) {
  Sleep(ms);
  ProcessMessages();
}

bool WorkerForm::ConfirmSmallerCopy(const std::wstring& source) {
  TFRM_Warning warning(source);
  return warning.Ask(hwnd_);
}

bool WorkerForm::BusyWithOtherWork() { return IsBusyLoad(load_.Percent()); }

bool WorkerForm::MachineBusy() { return cpuOption_ && IsBusyLoad(load_.Percent()); }

void WorkerForm::ServeSpool() { ProcessEntries(SpoolFolder(), false); }

void WorkerForm::Log(std::wstring_view text) { WriteLogQuietly(L"Transfer:" + std::wstring(text)); }

// The channel itself is read, not only its wake-up: a cancel posted a moment
// ago stops the pass before the next entry and a block copy at its next look.
void WorkerForm::ProcessMessages() {
  channel_.CheckNow();
  Ui::Application::ProcessMessages();
  if (Ui::Application::Terminated()) flags_.cancel = true;  // WM_QUIT
  if (std::exception_ptr error = channel_.TakeHandlerError()) std::rethrow_exception(error);
  if (pendingError_) std::rethrow_exception(std::exchange(pendingError_, nullptr));
}

void WorkerForm::RecordError(const std::exception& error) {
  if (!pendingError_) pendingError_ = std::make_exception_ptr(std::runtime_error(error.what()));
}

void WorkerForm::OnChannelUpdate(int slot) {
  if (slot == channel_.Slot()) return;
  switch (ParseMonitorRequest(channel_.Text())) {
    case MonitorRequest::Cancel: flags_.cancel = true; break;
    case MonitorRequest::ShellCopy: flags_.shellCopyMode = true; break;
    case MonitorRequest::None: break;
  }
}

LRESULT WorkerForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_QUERYENDSESSION:
      // A block copy in progress stops and drops its temporary file.
      flags_.shutdown = true;
      try {
        ProcessMessages();
      } catch (const std::exception& error) {
        RecordError(error);  // the answer stays yes; the pass ends at its next look
      }
      return TRUE;
    case WM_ENDSESSION:
      // Someone cancelled the log-off: copying goes on as before the query.
      if (!wParam) flags_.shutdown = false;
      return 0;
    case WM_CLOSE:
      // Someone asks the worker to end: it stops before the next file, as on a cancel request.
      flags_.cancel = true;
      return 0;
  }
  return CustomWindow::HandleMessage(msg, wParam, lParam);
}
