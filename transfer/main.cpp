#include "main.h"

#include <stdexcept>

#include "AnsiText.h"
#include "Application.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "Pauses.h"
#include "SpoolEntry.h"
#include "SupportLib.h"
#include "TargetPaths.h"
#include "Warning.h"

namespace {

constexpr wchar_t kFormClass[] = L"TFRM_Main";
constexpr wchar_t kTerminate[] = L"TTerminate";
constexpr wchar_t kNoDestination[] = L"Eバックアップ先が存在しません。 E:000";
constexpr wchar_t kHistoryCacheKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Extensible "
    L"Cache";
// Every message the worker posts is also appended to this file when the
// environment names one (for diagnosis; the channel keeps only the latest).
constexpr wchar_t kJournalVariable[] = L"KARUMOA_CHANNEL_JOURNAL";

std::wstring EnvironmentValue(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  const DWORD len = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  return len > 0 && len < std::size(value) ? std::wstring(value, len) : std::wstring();
}

bool HasDriveLetter(std::wstring_view path) {
  if (path.size() < 2 || path[1] != L':') return false;
  const wchar_t letter = path[0];
  return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}

}  // namespace

TFRM_Main::TFRM_Main() : copier_(*this, flags_) {
  CreateHandle({kFormClass}, L"", WS_POPUP, 0, {}, nullptr);
  // A close request to the application window comes here.
  Ui::Application::SetMainWindow(hwnd_);
  channel_.SetOnUpdate([this](int slot) { OnChannelUpdate(slot); });
  channel_.SetJournalFile(EnvironmentValue(kJournalVariable));
}

TFRM_Main::~TFRM_Main() {
  Ui::Application::SetMainWindow(nullptr);
  channel_.Deactivate();
}

void TFRM_Main::ReadSettings() {
  flags_.abort = false;
  iniName_ = Support::GetINIFName();
  const std::wstring settingsFile = GetDataFolder() + iniName_ + L".ini";
  if (!FileExists(settingsFile)) {
    flags_.abort = true;
    return;
  }
  const IniFile settings(settingsFile);
  destination_ = IncludeTrailingBackslash(settings.ReadString(L"Main", L"BackupFolder", L""));
  copier_.SetDestination(destination_);
  copier_.SetSmallFileWarning(settings.ReadBool(L"Main", L"TransferInfo", true));

  std::wstring channelName = Support::GetRegFolder(L"WMID");
  for (int tries = 0; channelName.empty() && tries < Pauses::kChannelNameTries; ++tries) {
    ProcessMessages();
    Sleep(Pauses::kChannelNameRetryMs);
    channelName = Support::GetRegFolder(L"WMID");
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

void TFRM_Main::RunSpoolPass() {
  flags_.shellCopyMode = false;
  if (flags_.abort || !IsDriveReady(destination_[0])) return;
  const std::wstring backupFolder = destination_ + L"karumoa\\";
  if (!DirectoryExists(backupFolder)) return;
  userFolder_ = backupFolder + iniName_ + L"\\";
  if (!DirectoryExists(userFolder_) && !ForceDirectories(userFolder_)) return;

  if (IsBackupFolder(destination_)) {
    ProcessEntries(SpoolFolder());
  } else {
    Post(kNoDestination);
    flags_.abort = true;
  }
  PostTerminate();
}

void TFRM_Main::ProcessEntries(const std::wstring& spoolFolder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((spoolFolder + L"*." + iniName_).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  try {
    do {
      if (flags_.cancel || flags_.abort) break;
      ProcessMessages();
      // The pattern also matches other users' entries through short names; only exact names count.
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsEntryOf(data.cFileName, iniName_)) continue;
      const std::wstring path = spoolFolder + data.cFileName;
      if (FileExists(path)) HandleEntry(path, data.cFileName);
      work_.clear();
    } while (FindNextFileW(find, &data));
  } catch (...) {
    FindClose(find);
    throw;
  }
  FindClose(find);
}

// Every handler works on the entry's lines, and the entry is gone before the
// copying starts: a failed copy waits until the monitor spools the location again.
void TFRM_Main::HandleEntry(const std::wstring& path, std::wstring_view fileName) {
  const wchar_t letter = UpperCase(fileName.substr(0, 1))[0];
  if (std::wstring_view(L"OAFUIHCDMR").find(letter) == std::wstring_view::npos) return;  // not ours: left alone
  if (!ReadEntryLines(path, work_)) return;
  DeleteFileW(path.c_str());
  switch (letter) {
    case L'O': HandleMailStore(); break;
    case L'A': HandleAddressBook(); break;
    case L'F': HandleSpecifiedFiles(); break;
    case L'U': HandleUserDic(); break;
    case L'I': HandleBrowserFolder(L"Mお気に入りを確認中", false); break;
    case L'H': HandleBrowserFolder(L"M履歴を確認中", true); break;
    case L'C': HandleBrowserFolder(L"Mクッキーを確認中", false); break;
    case L'D': HandleDriveFolder(); break;
    case L'M': HandleMyDocFolder(); break;
    case L'R': HandleRegistry(SameText(EntrySubject(fileName, iniName_), L"NetTrans")); break;
  }
}

void TFRM_Main::HandleMailStore() {
  if (work_.empty()) return;
  ForceDirectories(userFolder_ + L"OE");
  copier_.SetNamedFiles(work_);
  copier_.WalkTree(work_[0], MailStoreTarget(userFolder_, work_[0]), WalkMode::NamedFiles);
}

void TFRM_Main::HandleAddressBook() {
  Post(L"Mアドレス帳を確認中");
  if (work_.empty()) return;
  const std::wstring folder = AddressBookFolder(userFolder_, work_[0]);
  if (!DirectoryExists(folder)) {
    ForceDirectories(folder);
    Sleep(Pauses::kAfterAddressBookFolderMs);
  }
  copier_.CopyIfChanged(L"F0", work_[0], folder + L"\\" + ExtractFileName(work_[0]));
}

void TFRM_Main::HandleSpecifiedFiles() {
  Post(L"M指定ファイルを確認中");
  const std::wstring folder = SpecifiedFilesFolder(userFolder_);
  ForceDirectories(folder);
  for (const std::wstring& file : work_) copier_.CopyIfChanged(L"F1", file, folder + ExtractFileName(file));
}

void TFRM_Main::HandleUserDic() {
  Post(L"Mユーザー辞書を確認中");
  if (work_.size() < 2) return;
  const std::wstring folder = UserDicFolder(userFolder_, work_[1]);
  ForceDirectories(folder);
  copier_.CopyIfChanged(L"F2", work_[0], folder + L"\\" + ExtractFileName(work_[0]));
}

void TFRM_Main::HandleBrowserFolder(std::wstring_view progress, bool history) {
  Post(progress);
  if (work_.size() != 1) return;
  const std::wstring target = BrowserTarget(userFolder_, work_[0]);
  ForceDirectories(target);
  copier_.WalkTree(work_[0], target, WalkMode::AllFiles);
  if (history) copier_.ExportRegistry(kHistoryCacheKey, target + L"\\History.Reg");
}

void TFRM_Main::HandleDriveFolder() {
  Post(L"Mフォルダを確認中");
  if (work_.size() != 1) return;
  copier_.WalkTree(work_[0], DriveFolderTarget(userFolder_, work_[0]), WalkMode::Masks);
}

void TFRM_Main::HandleMyDocFolder() {
  Post(L"Mマイドキュメントを確認中");
  if (work_.size() != 1) return;
  copier_.WalkTree(work_[0], MyDocTarget(userFolder_, work_[0], Support::GetRegFolder(L"MyDoc")), WalkMode::Masks);
}

void TFRM_Main::HandleRegistry(bool netTrans) {
  Post(L"Mレジストリを確認中");
  const std::wstring folder = RegistryFolder(userFolder_, GetOSVersionText());
  ForceDirectories(folder);
  for (const std::wstring& key : work_) {
    // A key the machine does not have arrives as an empty line; exporting
    // "" would write the whole registry.
    if (key.empty()) continue;
    copier_.ExportRegistry(key, folder + RegistryExportName(key, netTrans));
  }
}

void TFRM_Main::PostTerminate() {
  Post(kTerminate);
  ProcessMessages();
  Sleep(Pauses::kBetweenTerminateMs);
  Post(kTerminate);
}

// The channel keeps only the latest text, and an error is mostly followed at
// once by another message ("TTerminate" at the least): the error stays there
// a moment so that the monitor reads it before it is overwritten.
void TFRM_Main::Post(std::wstring_view message) {
  channel_.Post(message);
  if (!message.empty() && message[0] == L'E') Sleep(Pauses::kAfterErrorMs);
}

bool TFRM_Main::ConfirmSmallerCopy(const std::wstring& source) {
  TFRM_Warning warning(source);
  return warning.Ask(hwnd_);
}

void TFRM_Main::ProcessMessages() {
  Ui::Application::ProcessMessages();
  if (Ui::Application::Terminated()) flags_.cancel = true;  // WM_QUIT
  if (std::exception_ptr error = channel_.TakeHandlerError()) std::rethrow_exception(error);
  if (pendingError_) std::rethrow_exception(std::exchange(pendingError_, nullptr));
}

void TFRM_Main::RecordError(const std::exception& error) {
  if (!pendingError_) pendingError_ = std::make_exception_ptr(std::runtime_error(error.what()));
}

void TFRM_Main::OnChannelUpdate(int slot) {
  if (slot == channel_.Slot()) return;
  const std::wstring text = channel_.Text();
  if (text == L"CCancel") flags_.cancel = true;
  else if (text == L"N") flags_.shellCopyMode = true;
}

LRESULT TFRM_Main::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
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
    case WM_CLOSE:
      // Someone asks the worker to end: it stops before the next file, as on "CCancel".
      flags_.cancel = true;
      return 0;
  }
  return CustomWindow::HandleMessage(msg, wParam, lParam);
}
