// Takes the pictures of the help file from the suite's own windows, in the
// scratch prefix that help/screenshots.sh makes (not a test):
//
//   HelpScreens.exe FOLDER [NAME...]   every picture, or the named ones, as FOLDER\NAME.png
//
// One entry of kPictures per picture: its name and the function that brings
// the window up the way a user meets it and takes it with Camera::Take.
// Windows still being built get their entry when they exist.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "Application.h"
#include "CheckTreeModel.h"
#include "DbxBuilder.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "MonitorTesting.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RegistryNames.h"
#include "SelFolder.h"
#include "SelTreeFolder.h"
#include "TestSupport.h"
#include "WizardDriver.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr wchar_t kIniName[] = L"yamada";
constexpr wchar_t kIdentity[] = L"{5D1C8A2E-7B44-4E0B-9A61-2F3C4D5E6F70}";
constexpr wchar_t kOtherIdentity[] = L"{0F0E0D0C-0B0A-0908-0706-050403020100}";
constexpr wchar_t kChannel[] = L"{8E2B7C41-3D5A-4F69-B0C1-D2E3F4A5B6C7}";
constexpr wchar_t kDocuments[] = L"C:\\書類";
// Scratch folders out of sight of the folder trees in the pictures.
constexpr wchar_t kScratchBase[] = L"C:\\windows\\temp\\karumoa-help";

// Writes pictures into one host folder.
class Camera {
 public:
  explicit Camera(std::wstring folder) : folder_(std::move(folder)) {}
  // The screen inside the window's outer rectangle, widened by margin pixels;
  // the window is made the active one first, as the user would see it.
  bool Take(const std::wstring& name, HWND window, int margin = 0) const {
    RECT rect{};
    if (!window || !GetWindowRect(window, &rect)) return false;
    SetForegroundWindow(window);
    // Wine may keep another window active; the caption is drawn as the active one's all the same.
    SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
    InflateRect(&rect, margin, margin);
    return Take(name, rect);
  }
  bool Take(const std::wstring& name, const RECT& rect) const {
    Sleep(500);  // painted by now
    const std::string target = Harness::WindowsToHost(folder_ + name + L".png");
    char geometry[64];
    std::snprintf(geometry, sizeof geometry, "%ldx%ld%+ld%+ld", rect.right - rect.left, rect.bottom - rect.top,
                  rect.left, rect.top);
    return Harness::RunHost("import -window root -crop " + std::string(geometry) +
                            " +repage -strip -define png:exclude-chunks=date,time '" + target + "'") == 0;
  }

 private:
  std::wstring folder_;
};

// A user of the suite on this prefix, as after installation: the maker's
// values, the installation marker and version, a data folder of its own and
// the backup disk D:. Everything goes again when the object goes.
class User {
 public:
  User() {
    Harness::SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_.Path()));
    Harness::SetMakerValue(L"INIFName", kIniName);
    Harness::SetMakerValue(L"WMID", kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kProductKey, kInstallValue, kInstalledMark);
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kVersionKey, kVersionValue, L"1.0.0.0");
    for (wchar_t drive : {L'D', L'E'}) Harness::ResetDrive(drive);
    ForceDirectories(kDocuments);
    Harness::WriteFileBytes(std::wstring(kDocuments) + L"\\見積書.txt", ToAnsi(L"見積書\r\n"));
  }
  ~User() {
    for (const wchar_t* name : {L"AppData", L"INIFName", L"WMID", L"BackID"}) Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kProductKey, kInstallValue);
    for (wchar_t drive : {L'D', L'E'}) Harness::ResetDrive(drive);
    Harness::RemoveTree(kDocuments);
    Harness::RemoveTree(L"C:\\karumoa");
  }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  std::wstring DataFolder() const { return appData_.Path() + L"Quorvane Inc\\karumoa\\"; }
  std::wstring SettingsFile() const { return DataFolder() + kIniName + L".ini"; }

  // The settings the wizard leaves: backup disk D:, the documents folder
  // protected, the check timer and the load test off.
  void WriteSettings() const {
    ForceDirectories(DataFolder());
    IniFile settings(SettingsFile());
    settings.WriteString(L"Main", L"BackupFolder", L"D:\\");
    settings.WriteInteger(L"Main", L"Time", 0);
    settings.WriteBool(L"Main", L"CPU", false);
    settings.WriteInteger(L"DRTVL1", L"Count", 2);
    settings.WriteString(L"DRTVL1", IniFile::ItemKey(0), kMyDocumentsCaption);
    settings.WriteString(L"DRTVL1", IniFile::ItemKey(1), kDocuments);
    settings.WriteInteger(L"DRTV", L"Count", 1);
    settings.WriteString(L"DRTV", IniFile::ItemKey(0),
                         std::wstring(L"T/") + kDocuments + L"/" + kFolderTreeRootCaption);
    settings.UpdateFile();
  }

  static void WriteIdentityFile(std::wstring_view root, std::wstring_view identity) {
    Harness::WriteFileBytes(std::wstring(root) + L"karumoa\\" + kIniName + L".BID",
                            ToAnsi(std::wstring(identity) + L"\r\n6,1\r\n"));
  }

 private:
  Harness::ScratchFolder appData_{kScratchBase};
};

// karumoa.exe in a program folder of its own, so that its install.ini is ours.
class MonitorFolder {
 public:
  MonitorFolder() {
    for (const wchar_t* file : {kMonitorProgram, kSupportLibrary})
      CopyFileW(Harness::ProgramPath(file).c_str(), (folder_ / file).c_str(), FALSE);
  }
  void WriteInstallIni(std::wstring_view backupFolder) const {
    Harness::WriteFileBytes(folder_ / kInstallIni, ToAnsi(L"[Main]\r\nBackupFolder=" + std::wstring(backupFolder) + L"\r\n"));
  }
  bool Start(Harness::ChildProcess& monitor) const {
    return monitor.Start(L"\"" + (folder_ / kMonitorProgram) + L"\"", folder_.Path());
  }

 private:
  Harness::ScratchFolder folder_{kScratchBase};
};

bool StartInstalledMonitor(Harness::ChildProcess& monitor) {
  return monitor.Start(L"\"" + Harness::ProgramPath(kMonitorProgram) + L"\"", Harness::BinFolder());
}

void CloseMonitor(Harness::ChildProcess& monitor) {
  if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, monitor.Id())) PostMessageW(main, WM_CLOSE, 0, 0);
  if (!monitor.Wait(10000)) monitor.Kill();
}

// --- one function per picture ----------------------------------------------

bool Splash(const Camera& camera) {
  User user;
  user.WriteSettings();
  ForceDirectories(L"D:\\karumoa");
  Harness::ChildProcess monitor;
  if (!StartInstalledMonitor(monitor)) return false;
  const HWND logo = Harness::WaitForWindow(L"TFRM_Logo", L"", kTimeoutMs, monitor.Id());
  const bool taken = logo && camera.Take(L"splash", logo);
  WaitForStartedTray(monitor.Id(), kTimeoutMs);
  CloseMonitor(monitor);
  return taken;
}

bool TrayMenu(const Camera& camera) {
  User user;
  user.WriteSettings();
  ForceDirectories(L"D:\\karumoa");
  Harness::ChildProcess monitor;
  if (!StartInstalledMonitor(monitor)) return false;
  HWND tray = nullptr;
  Harness::WaitUntil(kTimeoutMs, [&] {
    return (tray = Harness::FindTopWindow(kTrayClass, L"カルモア - 監視中", monitor.Id())) != nullptr;
  });
  const HWND menu = tray ? OpenTrayMenu(tray, monitor.Id()) : nullptr;
  RECT rect{};
  const bool taken = menu && GetWindowRect(menu, &rect) && camera.Take(L"tray-menu", rect);
  if (menu) PostMessageW(tray, WM_CANCELMODE, 0, 0);
  CloseMonitor(monitor);
  return taken;
}

bool FirstRunDrive(const Camera& camera) {
  User user;  // no settings file and no drive in install.ini
  MonitorFolder folder;
  Harness::ChildProcess monitor;
  if (!folder.Start(monitor)) return false;
  const HWND dialog = Harness::WaitForWindow(L"TFRM_BKSelDrv", kTitle, kTimeoutMs, monitor.Id());
  const bool taken = dialog && camera.Take(L"first-drive", dialog);
  monitor.Kill();
  return taken;
}

bool FirstRunChoice(const Camera& camera) {
  User user;  // installed with D: as the backup disk, which holds this user's backup
  MonitorFolder folder;
  folder.WriteInstallIni(L"D:\\");
  User::WriteIdentityFile(L"D:\\", kIdentity);
  Harness::ChildProcess monitor;
  if (!folder.Start(monitor)) return false;
  const HWND dialog = Harness::WaitForWindow(L"TFRM_WizChoice", kTitle, kTimeoutMs, monitor.Id());
  const bool taken = dialog && camera.Take(L"first-choice", dialog);
  monitor.Kill();
  return taken;
}

bool FirstRunFolders(const Camera& camera) {
  User user;  // Windows installed anew: no identity yet, backups of this user on C: and E:
  Harness::SetMakerValue(L"BackID", std::nullopt);
  user.WriteSettings();
  IniFile settings(user.SettingsFile());
  settings.WriteString(L"Main", L"BackupFolder", L"");
  settings.UpdateFile();
  User::WriteIdentityFile(L"C:\\", kOtherIdentity);
  User::WriteIdentityFile(L"E:\\", kOtherIdentity);
  MonitorFolder folder;
  Harness::ChildProcess monitor;
  if (!folder.Start(monitor)) return false;
  const HWND dialog = Harness::WaitForWindow(L"TFRM_SelBKFolder", kTitle, kTimeoutMs, monitor.Id());
  if (const HWND list = dialog ? Harness::FindChildWindow(dialog, L"ListBox", L"") : nullptr)
    SendMessageW(list, LB_SETCURSEL, 1, 0);
  const bool taken = dialog && camera.Take(L"first-folders", dialog);
  monitor.Kill();
  return taken;
}

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[256] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = ARRAYSIZE(text);
  TreeView_GetItem(tree, &data);
  return text;
}

// Shows a folder dialog of this process with a folder selected, opened down
// to it as a user opens it: each step is the first child whose caption holds
// that text.
bool FolderDialog(const Camera& camera, FolderSelectDialog& dialog, const std::wstring& name,
                  std::initializer_list<const wchar_t*> steps) {
  dialog.CreateModeless(nullptr);
  dialog.Show();
  bool taken = false;
  if (const HWND tree = Harness::FindChildWindow(dialog.Handle(), WC_TREEVIEWW, L"")) {
    Harness::WaitUntil(2000, [] { return false; });
    HTREEITEM node = TreeView_GetRoot(tree);
    for (const wchar_t* step : steps) {
      TreeView_Expand(tree, node, TVE_EXPAND);
      Harness::WaitUntil(300, [] { return false; });
      HTREEITEM child = TreeView_GetChild(tree, node);
      while (child && ItemText(tree, child).find(step) == std::wstring::npos) child = TreeView_GetNextSibling(tree, child);
      if (!child) break;
      node = child;
    }
    TreeView_SelectItem(tree, node);
    TreeView_EnsureVisible(tree, node);
    Harness::WaitUntil(1500, [] { return false; });
    taken = camera.Take(name, dialog.Handle());
  }
  dialog.Destroy();
  return taken;
}

bool SelFolder(const Camera& camera) {
  User user;
  user.WriteSettings();
  CheckTreeModel tree(true);
  BuildFolderTree(tree, IniFile(user.SettingsFile()));
  TFRM_SelFolder dialog(tree, L"D:\\");
  return FolderDialog(camera, dialog, L"selfolder", {L"コンピ", L"(C:)", L"書類"});
}

bool SelTreeFolder(const Camera& camera) {
  TFRM_SelTreeFolder dialog(L"バックアップフォルダを指定してください。");
  return FolderDialog(camera, dialog, L"seltreefolder", {L"コンピ", L"(D:)"});
}

bool CopyWarning(const Camera& camera) {
  // A specified file that shrank to less than half of its backup copy.
  User user;
  user.WriteSettings();
  IniFile settings(user.SettingsFile());
  settings.WriteBool(L"Main", L"TransferInfo", true);
  settings.UpdateFile();
  User::WriteIdentityFile(L"D:\\", kIdentity);
  const std::wstring source = std::wstring(kDocuments) + L"\\売上集計.xls";
  Harness::WriteFileBytes(source, std::string(10000, 'n'));
  const std::wstring backup = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\Files\\売上集計.xls";
  Harness::WriteFileBytes(backup, std::string(25000, 'o'));
  FILETIME old{};
  GetSystemTimeAsFileTime(&old);
  old.dwHighDateTime -= 100;
  Harness::SetFileTime(backup, old);
  Harness::WriteFileBytes(user.DataFolder() + L"spool\\FFiles." + kIniName, ToAnsi(source + L"\r\n"));

  Harness::ChildProcess worker;
  if (!worker.Start(L"\"" + Harness::ProgramPath(kTransferProgram) + L"\"", Harness::BinFolder())) return false;
  const HWND dialog = Harness::WaitForWindow(L"#32770", kTitle, kTimeoutMs, worker.Id());
  const bool taken = dialog && camera.Take(L"warning", dialog);
  worker.Kill();
  return taken;
}

bool Tavisel(const Camera& camera) {
  // An installed program folder: the suite's programs without the build's demos and tests.
  Harness::ScratchFolder folder(kScratchBase);
  for (const wchar_t* file : {kMonitorProgram, kTransferProgram, kSetupWizardProgram, kRestoreWizardProgram,
                              kRestoreProgram, kVersionInfoProgram, kReplacerProgram, kTerminatorLibrary,
                              kSupportLibrary})
    CopyFileW(Harness::ProgramPath(file).c_str(), (folder / file).c_str(), FALSE);
  Harness::ChildProcess tavisel;
  if (!tavisel.Start(L"\"" + (folder / kVersionInfoProgram) + L"\"", folder.Path())) return false;
  const HWND window = Harness::WaitForWindow(L"TFRM_Main", L"Version Information", kTimeoutMs, tavisel.Id());
  const bool taken = window && camera.Take(L"tavisel", window);
  tavisel.Kill();
  return taken;
}

// --- the setup wizard and the restore wizard -------------------------------

// Where Plandor.exe and Mendaro.exe find the user's data: My Documents, the
// browser's folders and the mail store in folders of a user's profile, the
// mail program's own key naming the store.
class UserProfile {
 public:
  // The Windows the backup was made on, as the identity file names it.
  static constexpr wchar_t kWindowsVersion[] = L"6,1";

  UserProfile() {
    Harness::SetMakerValue(L"MyDoc", ExcludeTrailingBackslash(MyDocuments()));
    Harness::SetMakerValue(L"Favorites", ExcludeTrailingBackslash(Favorites()));
    Harness::SetMakerValue(L"History", ExcludeTrailingBackslash(profile_ / L"History\\"));
    Harness::SetMakerValue(L"Cookies", ExcludeTrailingBackslash(Cookies()));
    Harness::SetMakerValue(L"AddressBook", AddressBook());
    Harness::SetMakerValue(L"OSVersion", kWindowsVersion);
    Harness::SetMakerValue(L"BackupShare", L"100");
    Harness::SetMakerValue(L"OutlookExpress", std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Identities");
    Harness::SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", ExcludeTrailingBackslash(Store()));
    for (const wchar_t* folder : {L"History\\", L"Cookies\\", L"Favorites\\", L"My Documents\\"})
      ForceDirectories(profile_ / folder);
  }
  ~UserProfile() {
    for (const wchar_t* name : {L"MyDoc", L"Favorites", L"History", L"Cookies", L"AddressBook", L"OSVersion",
                                L"BackupShare", L"OutlookExec"})
      Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, kMailKey);
  }
  UserProfile(const UserProfile&) = delete;
  UserProfile& operator=(const UserProfile&) = delete;

  std::wstring MyDocuments() const { return profile_ / L"My Documents\\"; }
  std::wstring Favorites() const { return profile_ / L"Favorites\\"; }
  std::wstring Cookies() const { return profile_ / L"Cookies\\"; }
  std::wstring Store() const { return profile_ / L"Outlook Express\\"; }
  std::wstring AddressBook() const { return profile_ / L"Address Book\\yamada.wab"; }

  // A few months of a user's data: documents, photographs, favorites, mail.
  void Fill() const {
    Harness::WriteFileBytes(MyDocuments() + L"見積書\\見積書_山田商事.txt", ToAnsi(L"御見積書\r\n"));
    Harness::WriteFileBytes(MyDocuments() + L"見積書\\見積書_佐藤工業.txt", ToAnsi(L"御見積書\r\n"));
    Harness::WriteFileBytes(MyDocuments() + L"議事録\\定例会議.txt", std::string(30000, 'g'));
    Harness::WriteFileBytes(MyDocuments() + L"写真\\旅行\\京都.jpg", std::string(900000, 'p'));
    Harness::WriteFileBytes(MyDocuments() + L"写真\\旅行\\奈良.jpg", std::string(750000, 'p'));
    Harness::WriteFileBytes(Favorites() + L"天気予報.url", "[InternetShortcut]\r\nURL=http://localhost/\r\n");
    Harness::WriteFileBytes(Cookies() + L"yamada@localhost.txt", "c");
    Harness::WriteFileBytes(AddressBook(), std::string(40000, 'a'));
    using Folder = DbxBuilder::Folder;
    const std::vector<Folder> folders = {{9, 4, ToAnsi(L"取引先"), ToAnsi(L"取引先.dbx")},
                                         {10, 6, ToAnsi(L"控え"), ToAnsi(L"控え.dbx")}};
    Harness::WriteFileBytes(Store() + L"folders.dbx", DbxBuilder::Store(folders, 4));
    for (const wchar_t* file : {L"受信トレイ.dbx", L"送信済みアイテム.dbx", L"取引先.dbx", L"控え.dbx"})
      Harness::WriteFileBytes(Store() + file, std::string(400000, 'm'));
  }

 private:
  static constexpr wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";
  Harness::ScratchFolder profile_{kScratchBase};
};

// The setup wizard as the installation leaves it: a program folder whose
// install.ini names D:, a new user without settings yet.
class SetupWizard {
 public:
  SetupWizard() {
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::SetMakerValue(L"OutlookExec", L"");
    profile_.Fill();
    for (const wchar_t* file : {kSetupWizardProgram, kMonitorProgram, kSupportLibrary})
      CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE);
    Harness::WriteFileBytes(program_ / kInstallIni, "[Main]\r\nBackupFolder=D:\\\r\n");
  }
  ~SetupWizard() { process_.Kill(); }

  // The wizard's first page; false when it does not come.
  bool Start() {
    if (!process_.Start(L"\"" + (program_ / kSetupWizardProgram) + L"\"", program_.Path())) return false;
    driver_ = WizardDriver(process_.Id());
    return driver_.WaitForWindow(kTimeoutMs) && driver_.WaitForPage(L"W0", kTimeoutMs);
  }
  const WizardDriver& Driver() const { return driver_; }
  DWORD Id() const { return process_.Id(); }

 private:
  User user_;
  UserProfile profile_;
  Harness::ScratchFolder program_{kScratchBase};
  Harness::ChildProcess process_;
  WizardDriver driver_;
};

// The pointer out of the pictures' way, so no control shows itself hovered.
void MoveCursorAway() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Sleep(200);
}

bool WizardStart(const Camera& camera) {
  SetupWizard wizard;
  MoveCursorAway();
  return wizard.Start() && camera.Take(L"wizard-start", wizard.Driver().Window());
}

// Holds or lets go every thread of a process.
void HoldProcess(DWORD processId, bool hold) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
      hold ? SuspendThread(thread) : ResumeThread(thread);
      CloseHandle(thread);
    }
  }
  CloseHandle(snapshot);
}

bool WizardAnalysis(const Camera& camera) {
  SetupWizard wizard;
  MoveCursorAway();
  if (!wizard.Start() || !wizard.Driver().Press(L"次へ >(&N)")) return false;
  // The analysis lasts a second or two: it is held while it measures the
  // items one by one, and taken as it stands on the screen (a held window
  // answers no message).
  if (!Harness::WaitUntil(kTimeoutMs, [&] { return wizard.Driver().Page() == L"W6"; })) return false;
  const HWND window = wizard.Driver().Window();
  SetForegroundWindow(window);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_NCACTIVATE, TRUE, 0, SMTO_ABORTIFHUNG, 1000, &answer);
  Sleep(300);
  HoldProcess(wizard.Id(), true);
  RECT rect{};
  const bool taken = wizard.Driver().Page() == L"W6" && GetWindowRect(window, &rect) && camera.Take(L"wizard-analysis", rect);
  HoldProcess(wizard.Id(), false);
  return taken;
}

bool WizardFinish(const Camera& camera) {
  SetupWizard wizard;
  MoveCursorAway();
  const WizardDriver& driver = wizard.Driver();
  if (!wizard.Start() || !driver.Press(L"次へ >(&N)")) return false;
  // The notices the last page opens with: the input method's where there is
  // one, then the reminder to check the settings; each is read and closed.
  if (!driver.WaitForPage(L"W11", kTimeoutMs)) return false;
  const auto notice = [&] {
    const HWND dictionary = driver.WaitForDialog(L"TFRM_UserDicInfo", 0);
    return dictionary ? dictionary : driver.WaitForDialog(L"TFRM_Confirm", 0);
  };
  for (HWND shown = nullptr; WaitFor(3000, [&] { return (shown = notice()) != nullptr; });) {
    if (!WizardDriver::PressIn(shown, L"OK")) return false;
    WaitFor(kTimeoutMs, [&] { return !IsWindow(shown); });
  }
  return camera.Take(L"wizard-finish", driver.Window());
}

// The restore wizard after Windows was installed anew: yamada's backup on D:
// with the mail accounts, the address book, the messages, the favorites and
// cookies, My Documents, a folder of E: and a specified file; the programs in
// a program folder of their own, the mail program standing by.
class RestoreWizard {
 public:
  RestoreWizard() {
    user_.WriteSettings();
    User::WriteIdentityFile(L"D:\\", kIdentity);
    for (const wchar_t* file : {kRestoreWizardProgram, kRestoreProgram, kReplacerProgram, kSupportLibrary})
      CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE);
    Harness::WriteFileBytes(program_ / kInstallIni, "[Main]\r\nBackupFolder=D:\\\r\n");
    CopyFileW(Harness::StandInPath(L"MailStandIn.exe").c_str(), (mail_ / L"MailStandIn.exe").c_str(), FALSE);
    Harness::SetMakerValue(L"OutlookExec", mail_ / L"MailStandIn.exe");
    // The shell merges ".Reg" files with the system's registry editor.
    Harness::SetRegString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.reg", L"", kRegProgId);
    Harness::SetRegString(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\Classes\\") + kRegProgId + L"\\shell\\open\\command",
                          L"", L"regedit.exe \"%1\"");
    WriteBackup();
  }
  ~RestoreWizard() {
    process_.Kill();
    for (const wchar_t* exe : {kRestoreProgram, L"MailStandIn.exe"}) Harness::KillProcesses(exe);
    Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.reg");
    Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\Classes\\") + kRegProgId);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001");
    for (const wchar_t* name : {L"KarumoaCookies", L"KarumoaHistory", L"KarumoaUserDic"})
      Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", name);
  }

  // The first page, its boxes set from what the backup holds; null when it does not come.
  HWND Start() {
    if (!process_.Start(L"\"" + (program_ / kRestoreWizardProgram) + L"\"", program_.Path())) return nullptr;
    window_ = Harness::WaitForWindow(L"TFRM_Main", L"カルモア ウィザード", kTimeoutMs, process_.Id());
    Harness::WaitUntil(kTimeoutMs, [&] { return window_ && IsWindowVisible(window_) && Box(L"アカウントの復元"); });
    return window_;
  }
  HWND Box(std::wstring_view caption) const { return Harness::FindChildWindow(window_, L"Button", caption); }
  // Presses a button and answers the box it brings with the id.
  bool PressAndAnswer(std::wstring_view caption, int id) const {
    PostMessageW(Box(caption), BM_CLICK, 0, 0);
    const HWND box = Harness::WaitForDialog(L"カルモア 復元ウィザード", kTimeoutMs, process_.Id());
    if (!box) return false;
    PostMessageW(box, WM_COMMAND, id, 0);
    return Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(box); });
  }
  bool WaitUntilFinished() const {
    return Harness::WaitUntil(180000, [&] { return Harness::FindChildWindow(window_, L"Static", L"終了しました。"); });
  }

 private:
  static constexpr wchar_t kRegProgId[] = L"KarumoaHelp.RegFile";

  void WriteBackup() const {
    const std::wstring backup = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\";
    Harness::WriteFileBytes(backup + L"REG\\" + std::wstring(UserProfile::kWindowsVersion) + L"\\Internet Account Manager.Reg",
                            ToAnsi(L"REGEDIT4\r\n\r\n"
                                   L"[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001]\r\n"
                                   L"\"Account Name\"=\"山田 太郎\"\r\n\"SMTP Email Address\"=\"yamada@localhost\"\r\n"));
    Harness::WriteFileBytes(backup + L"OE\\Address Book\\yamada.wab", std::string(40000, 'a'));
    for (const wchar_t* file : {L"Folders.dbx", L"受信トレイ.dbx", L"送信済みアイテム.dbx", L"取引先.dbx"})
      Harness::WriteFileBytes(backup + L"OE\\Outlook Express\\" + file, std::string(4000, 'm'));
    Harness::WriteFileBytes(backup + L"IE\\Favorites\\天気予報.url", "[InternetShortcut]\r\nURL=http://localhost/\r\n");
    Harness::WriteFileBytes(backup + L"IE\\Cookies\\yamada@localhost.txt", "c");
    Harness::WriteFileBytes(backup + L"DR\\MyDoc\\見積書\\見積書_山田商事.txt", ToAnsi(L"御見積書\r\n"));
    Harness::WriteFileBytes(backup + L"DR\\MyDoc\\写真\\京都.jpg", std::string(90000, 'p'));
    Harness::WriteFileBytes(backup + L"DR\\E\\仕事\\予定表.csv", "day,task\r\n");
    Harness::WriteFileBytes(backup + L"Files\\住所録.csv", "name,address\r\n");
  }

  User user_;
  UserProfile profile_;
  Harness::ScratchFolder program_{kScratchBase};
  Harness::ScratchFolder mail_{kScratchBase};
  Harness::ChildProcess process_;
  HWND window_ = nullptr;
};

bool RestoreItems(const Camera& camera) {
  RestoreWizard wizard;
  MoveCursorAway();
  const HWND window = wizard.Start();
  return window && camera.Take(L"restore-items", window);
}

bool RestoreRun(const Camera& camera) {
  RestoreWizard wizard;
  MoveCursorAway();
  const HWND window = wizard.Start();
  if (!window || !wizard.PressAndAnswer(L"次へ >(&N)", IDYES) || !wizard.WaitUntilFinished()) return false;
  Harness::KillProcesses(L"MailStandIn.exe");  // the mail program the import left open
  return camera.Take(L"restore-run", window);
}

struct Picture {
  const wchar_t* name;
  bool (*take)(const Camera&);
};

const Picture kPictures[] = {
    {L"splash", Splash},
    {L"tray-menu", TrayMenu},
    {L"first-drive", FirstRunDrive},
    {L"first-choice", FirstRunChoice},
    {L"first-folders", FirstRunFolders},
    {L"selfolder", SelFolder},
    {L"seltreefolder", SelTreeFolder},
    {L"warning", CopyWarning},
    {L"tavisel", Tavisel},
    {L"wizard-start", WizardStart},
    {L"wizard-analysis", WizardAnalysis},
    {L"wizard-finish", WizardFinish},
    {L"restore-items", RestoreItems},
    {L"restore-run", RestoreRun},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: HelpScreens FOLDER [NAME...]\n", stderr);
    return 2;
  }
  Ui::Application::Initialize(GetModuleHandleW(nullptr));
  const Camera camera(IncludeTrailingBackslash(argv[1]));
  int failures = 0;
  for (const Picture& picture : kPictures) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || _wcsicmp(argv[i], picture.name) == 0;
    if (!wanted) continue;
    const bool taken = picture.take(camera);
    std::fwprintf(stdout, L"%ls: %ls\n", picture.name, taken ? L"ok" : L"FAILED");
    std::fflush(stdout);
    if (!taken) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
