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
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "Application.h"
#include "CheckTreeModel.h"
#include "DRTVMakeup.h"
#include "DbxBuilder.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "MonitorTesting.h"
#include "runnow/RunNowDialog.h"
#include "optimize/OptimizeDialog.h"
#include "OutlookBar.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RegistryNames.h"
#include "SelFolder.h"
#include "SelTreeFolder.h"
#include "SettingsSchema.h"
#include "settings/SettingsWindowIds.h"
#include "TestSupport.h"
#include "SetupWizardDriver.h"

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
    settings.WriteString(L"DRTVL1", Settings::ItemKey(0), kMyDocumentsCaption);
    settings.WriteString(L"DRTVL1", Settings::ItemKey(1), kDocuments);
    settings.WriteInteger(L"DRTV", L"Count", 1);
    settings.WriteString(L"DRTV", Settings::ItemKey(0),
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

// --- the settings window and its tool windows (karumoa.exe) ----------------

// The data of a user who has used the PC a while: mail in Outlook Express,
// the browser's folders and My Documents under the user's profile, and the
// settings of a user who protects most of it. Everything goes again when the
// object goes.
class SettingsUser {
 public:
  SettingsUser() {
    for (const auto& [name, value] : LibraryValues()) Harness::SetMakerValue(name, value);
    Harness::SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", MailStore());
    WriteMail();
    WriteBrowserFolders();
    WriteDocuments();
    WriteSettings();
    ForceDirectories(L"D:\\karumoa");
    User::WriteIdentityFile(L"D:\\", kIdentity);
    WriteVersions();
  }
  ~SettingsUser() {
    for (const auto& [name, value] : LibraryValues()) Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegValue(HKEY_CURRENT_USER, kMailKey, L"Store Root");
    Harness::RemoveTree(kProfile);
  }
  SettingsUser(const SettingsUser&) = delete;
  SettingsUser& operator=(const SettingsUser&) = delete;

  static std::wstring MyDocuments() { return std::wstring(kProfile) + L"\\My Documents"; }
  // The options as they are after the wizard on a hard disk: a pass every
  // 5 minutes, none while the processor is busy.
  void UseWizardOptions() const {
    IniFile settings(user_.SettingsFile());
    settings.WriteInteger(L"Main", L"Time", 5 * 60 * 1000);  // milliseconds
    settings.WriteBool(L"Main", L"CPU", true);
    settings.UpdateFile();
  }

 private:
  static constexpr wchar_t kProfile[] = L"C:\\Documents and Settings\\yamada";
  static constexpr wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";

  static std::wstring MailStore() {
    return std::wstring(kProfile) +
           L"\\Local Settings\\Application Data\\Identities\\{3A6F2C81-94D7-4B0E-A5C2-7D18E9F04B63}\\Microsoft\\Outlook Express";
  }
  static std::vector<std::pair<const wchar_t*, std::wstring>> LibraryValues() {
    const std::wstring profile = kProfile;
    return {{L"MyDoc", MyDocuments()},
            {L"Favorites", profile + L"\\Favorites"},
            {L"History", profile + L"\\Local Settings\\History"},
            {L"Cookies", profile + L"\\Cookies"},
            {L"OutlookExpress", MailStore()},
            {L"AddressBook", profile + L"\\Application Data\\Microsoft\\Address Book\\yamada.wab"}};
  }
  // A list section: "Count" and the items that are not empty.
  static void WriteList(IniFile& settings, std::wstring_view section, const std::vector<std::wstring>& items) {
    settings.EraseSection(section);
    settings.WriteInteger(section, L"Count", static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].empty()) settings.WriteString(section, Settings::ItemKey(static_cast<int>(i)), items[i]);
  }
  static void Write(const std::wstring& path, size_t size) { Harness::WriteFileBytes(path, std::string(size, 'k')); }

  void WriteMail() const {
    const std::wstring store = MailStore() + L"\\";
    std::vector<DbxBuilder::Folder> folders = {{9, 1, ToAnsi(L"仕事"), ToAnsi(L"仕事.dbx")},
                                               {10, 9, ToAnsi(L"取引先"), ToAnsi(L"取引先.dbx")},
                                               {11, 1, ToAnsi(L"家族"), ToAnsi(L"家族.dbx")},
                                               {12, 1, ToAnsi(L"メールマガジン"), ToAnsi(L"メールマガジン.dbx")}};
    Harness::WriteFileBytes(store + L"Folders.dbx", DbxBuilder::Store(folders));
    for (const wchar_t* name : {L"受信トレイ", L"送信トレイ", L"送信済みアイテム", L"削除済みアイテム", L"下書き",
                                L"仕事", L"取引先", L"家族", L"メールマガジン"})
      Write(store + name + L".dbx", 180000);
    Write(LibraryValues().back().second, 24000);
  }
  void WriteBrowserFolders() const {
    const std::wstring profile = kProfile;
    for (const wchar_t* link : {L"Yahoo! JAPAN.url", L"天気予報.url", L"ニュース\\NHK ニュース.url",
                                L"ニュース\\日経電子版.url", L"買い物\\楽天市場.url"})
      Write(profile + L"\\Favorites\\" + link, 120);
    Write(profile + L"\\Local Settings\\History\\History.IE5\\index.dat", 65536);
    Write(profile + L"\\Cookies\\index.dat", 16384);
    Write(profile + L"\\Cookies\\yamada@example[1].txt", 200);
  }
  // Earlier contents of two documents, kept on the backup disk: 1.2 MB of previous versions.
  static void WriteVersions() {
    const std::wstring folder = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\Versions\\DR\\MyDoc\\";
    Write(folder + L"報告書 (2026_12_17 04_40_05 UTC).doc", 838861);
    Write(folder + L"見積書 (2026_12_16 01_12_40 UTC).xls", 419430);
  }
  // Photos enough for the run-now to take a few seconds over them.
  void WriteDocuments() const {
    const std::wstring documents = MyDocuments() + L"\\";
    for (int i = 1; i <= 120; ++i) {
      wchar_t name[32];
      std::swprintf(name, ARRAYSIZE(name), L"DSC%05d.JPG", i);
      Write(documents + L"マイ ピクチャ\\2026年 夏 北海道旅行\\" + name, 400000);
    }
    Write(documents + L"マイ ピクチャ\\家族\\誕生日.jpg", 350000);
    Write(documents + L"仕事\\見積書_山田商事.xls", 48000);
    Write(documents + L"仕事\\議事録_定例会議.doc", 36000);
    Write(documents + L"家計簿\\2026年.xls", 22000);
    Write(documents + L"年賀状\\住所録.csv", 5000);
    Write(documents + L"手紙.doc", 18000);
    Write(std::wstring(kDocuments) + L"\\顧客名簿.xls", 30000);
    Write(std::wstring(kDocuments) + L"\\申込書\\申込書_見本.pdf", 90000);
  }
  // The mail folders but the newsletters, the address book, accounts and rules,
  // favorites and cookies, My Documents but the New Year cards, C:\書類 and two files.
  void WriteSettings() const {
    const std::wstring root = std::wstring(L"/") + kMyDocumentsCaption + L"/" + kFolderTreeRootCaption;
    const std::wstring local = L"/ローカル フォルダ/Outlook Express";
    user_.WriteSettings();
    IniFile settings(user_.SettingsFile());
    WriteList(settings, L"OESTV", {L"", L"T", L"T", L"T"});
    WriteList(settings, L"IETV", {L"", L"T", L"F", L"T"});
    std::vector<std::wstring> mail;
    for (const wchar_t* folder : {L"受信トレイ", L"送信済みアイテム", L"仕事", L"家族"})
      mail.push_back(std::wstring(L"T/") + folder + L"(" + folder + L".dbx)" + local);
    mail.push_back(L"T/取引先(取引先.dbx)/仕事(仕事.dbx)" + local);
    WriteList(settings, L"OETV", mail);
    WriteList(settings, L"DRTV", {L"T/マイ ピクチャ" + root, L"T/仕事" + root, L"T/家計簿" + root,
                                 std::wstring(L"T/") + kDocuments + L"/" + kFolderTreeRootCaption});
    WriteList(settings, L"Files", {MyDocuments() + L"\\手紙.doc", std::wstring(kDocuments) + L"\\見積書.txt"});
    settings.UpdateFile();
  }

  User user_;
};

// karumoa.exe of the installation, watching for this user, with its settings
// window opened from the tray as a user opens it.
class SettingsSession {
 public:
  bool Open() {
    if (!StartInstalledMonitor(monitor_)) return false;
    HWND tray = nullptr;
    if (!Harness::WaitUntil(kTimeoutMs, [&] {
          return (tray = Harness::FindTopWindow(kTrayClass, L"カルモア - 監視中", monitor_.Id())) != nullptr;
        }))
      return false;
    // The start-up pass over the protected data ends first, so the window opens at once.
    Harness::WaitUntil(60000, [] { return !Harness::FindTopWindow(L"TApplication", L"Transfer"); });
    PostMessageW(tray, WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    return Harness::WaitUntil(kTimeoutMs, [&] {
             const HWND main = Main();
             return main && IsWindowVisible(main) && IsWindowEnabled(main) &&
                    !Harness::FindTopWindow(L"TFRM_Msg", L"", monitor_.Id());
           }) &&
           // The figures are in when the status line no longer tells of the measuring.
           Harness::WaitUntil(kTimeoutMs, [&] { return SendMessageW(Item(IDC_SB), SB_ISSIMPLE, 0, 0) == 0; });
  }
  ~SettingsSession() {
    if (monitor_.Id()) CloseMonitor(monitor_);
    Harness::KillProcesses(kTransferProgram);
  }

  DWORD Id() const { return monitor_.Id(); }
  HWND Main() const { return Harness::FindTopWindow(L"TFRM_Main", kTitle, monitor_.Id()); }
  // A control of the window, on a pane or directly on it.
  HWND Item(int id) const {
    std::pair<int, HWND> query{id, nullptr};
    EnumChildWindows(
        Main(),
        [](HWND child, LPARAM param) -> BOOL {
          auto* q = reinterpret_cast<std::pair<int, HWND>*>(param);
          if (GetDlgCtrlID(child) != q->first) return TRUE;
          q->second = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.second;
  }
  // A tool button or menu item chosen, as its click reaches the window.
  void Command(int id) const { PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // One of the outlook bar's buttons clicked.
  bool ShowPane(SettingsPane pane) const {
    const int x = 50;
    const int y = Ui::OutlookBar::kPageButtonHeight + pane * Ui::OutlookBar::kButtonHeight +
                  Ui::OutlookBar::kButtonHeight / 2;
    PostMessageW(Item(IDC_OB), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(Item(IDC_OB), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    const int panes[] = {IDC_PNL_OE, IDC_PNL_IE, IDC_PNL_FOLDERS, IDC_PNL_FILES};
    return Harness::WaitUntil(5000, [&] { return IsWindowVisible(Item(panes[pane])) != FALSE; });
  }

 private:
  Harness::ChildProcess monitor_;
};

// The settings window as it opens, with the mail pane in front.
bool Settings(const Camera& camera) {
  SettingsUser user;
  SettingsSession session;
  return session.Open() && camera.Take(L"settings", session.Main());
}

// One pane brought to the front, taken with the outlook bar beside it.
bool SettingsPicture(const Camera& camera, const wchar_t* name, SettingsPane pane) {
  SettingsUser user;
  SettingsSession session;
  if (!session.Open() || !session.ShowPane(pane)) return false;
  // The folder tree opened one level, as a user opens it to check the folders inside.
  if (pane == kPaneFolders) {
    const HWND tree = session.Item(IDC_DRTV);
    for (HTREEITEM top = TreeView_GetChild(tree, TreeView_GetRoot(tree)); top; top = TreeView_GetNextSibling(tree, top))
      TreeView_Expand(tree, top, TVE_EXPAND);
  }
  const int panes[] = {IDC_PNL_OE, IDC_PNL_IE, IDC_PNL_FOLDERS, IDC_PNL_FILES};
  RECT bar{}, shown{}, both{};
  GetWindowRect(session.Item(IDC_OB), &bar);
  GetWindowRect(session.Item(panes[pane]), &shown);
  UnionRect(&both, &bar, &shown);
  InflateRect(&both, 4, 4);
  SetForegroundWindow(session.Main());
  return camera.Take(name, both);
}

bool SettingsMail(const Camera& camera) { return SettingsPicture(camera, L"settings-oe", kPaneMail); }
bool SettingsBrowser(const Camera& camera) { return SettingsPicture(camera, L"settings-ie", kPaneBrowser); }
bool SettingsFolders(const Camera& camera) { return SettingsPicture(camera, L"settings-folders", kPaneFolders); }
bool SettingsFiles(const Camera& camera) { return SettingsPicture(camera, L"settings-files", kPaneFiles); }

bool Options(const Camera& camera) {
  SettingsUser user;
  user.UseWizardOptions();
  SettingsSession session;
  if (!session.Open()) return false;
  session.Command(TB_Option);
  const HWND dialog = Harness::WaitForWindow(L"TFRM_Option", L"オプション", kTimeoutMs, session.Id());
  const bool taken = dialog && camera.Take(L"options", dialog);
  if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return taken;
}

// The options dialog on its page "以前の版", as the wizard leaves the settings.
bool OptionsVersions(const Camera& camera) {
  SettingsUser user;
  user.UseWizardOptions();
  SettingsSession session;
  if (!session.Open()) return false;
  session.Command(TB_Option);
  const HWND dialog = Harness::WaitForWindow(L"TFRM_Option", L"オプション", kTimeoutMs, session.Id());
  if (!dialog) return false;
  // Two presses of the right arrow on the tabs, as from the keyboard: the third page.
  const HWND tabs = Harness::FindChildWindow(dialog, WC_TABCONTROLW, L"");
  for (int press = 0; press < 2; ++press) {
    PostMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
  }
  Harness::WaitUntil(500, [] { return false; });
  const bool taken = camera.Take(L"options-versions", dialog);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return taken;
}

bool Optimize(const Camera& camera) {
  // Once through, so each row shows its state.
  SettingsUser user;
  SettingsSession session;
  if (!session.Open()) return false;
  session.Command(TB_Opt);
  const HWND dialog = Harness::WaitForWindow(L"TFRM_Opt", L"最適化", kTimeoutMs, session.Id());
  if (!dialog) return false;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(TFRM_Opt::IDC_BTN_START, BN_CLICKED), 0);
  const HWND confirm = Harness::WaitForDialog(kTitle, kTimeoutMs, session.Id());
  if (!confirm) return false;
  PostMessageW(confirm, WM_COMMAND, IDYES, 0);
  const bool done = Harness::WaitUntil(60000, [&] {
    return Harness::WindowText(GetDlgItem(dialog, TFRM_Opt::IDC_LBL)) == L"最適化を完了しました。";
  });
  const bool taken = done && camera.Take(L"optimize", dialog);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return taken;
}

bool RunNow(const Camera& camera) {
  // Taken while the photos are being copied.
  SettingsUser user;
  SettingsSession session;
  if (!session.Open()) return false;
  session.Command(TB_Now);
  HWND dialog = nullptr;
  const bool copying = Harness::WaitUntil(kTimeoutMs, [&] {
    dialog = Harness::FindTopWindow(L"TFRM_NowDlg", L"", session.Id());
    return dialog && Harness::WindowText(GetDlgItem(dialog, TFRM_NowDlg::IDC_LBL_INFO)).find(L".JPG") != std::wstring::npos;
  });
  return copying && camera.Take(L"runnow", dialog) &&
         Harness::FindTopWindow(L"TFRM_NowDlg", L"", session.Id()) == dialog;
}

bool VersionWindow(const Camera& camera) {
  SettingsUser user;
  SettingsSession session;
  if (!session.Open()) return false;
  session.Command(PMI_Version);
  const HWND logo = Harness::WaitForWindow(L"TFRM_Logo", L"", kTimeoutMs, session.Id());
  const bool taken = logo && camera.Take(L"version-logo", logo);
  if (logo) PostMessageW(logo, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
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
    driver_ = SetupWizardDriver(process_.Id());
    return driver_.WaitForWindow(kTimeoutMs) && driver_.WaitForPage(L"W0", kTimeoutMs);
  }
  const SetupWizardDriver& Driver() const { return driver_; }
  DWORD Id() const { return process_.Id(); }

 private:
  User user_;
  UserProfile profile_;
  Harness::ScratchFolder program_{kScratchBase};
  Harness::ChildProcess process_;
  SetupWizardDriver driver_;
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
  const SetupWizardDriver& driver = wizard.Driver();
  if (!wizard.Start() || !driver.Press(L"次へ >(&N)")) return false;
  // The notices the last page opens with: the input method's where there is
  // one, then the reminder to check the settings; each is read and closed.
  if (!driver.WaitForPage(L"W11", kTimeoutMs)) return false;
  const auto notice = [&] {
    const HWND dictionary = driver.WaitForDialog(L"TFRM_UserDicInfo", 0);
    return dictionary ? dictionary : driver.WaitForDialog(L"TFRM_Confirm", 0);
  };
  for (HWND shown = nullptr; WaitFor(3000, [&] { return (shown = notice()) != nullptr; });) {
    if (!SetupWizardDriver::PressIn(shown, L"OK")) return false;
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
  // Restore.exe /BROWSE over the same backup, once its places are listed; null when it does not come.
  HWND StartBrowser() {
    if (!process_.Start(L"\"" + (program_ / kRestoreProgram) + L"\" " + kBrowseArgument, program_.Path())) return nullptr;
    window_ = Harness::WaitForWindow(L"TFRM_FileRestore", L"ファイルの復元", kTimeoutMs, process_.Id());
    const HWND tree = window_ ? Harness::FindChildWindow(window_, WC_TREEVIEWW, L"") : nullptr;
    if (!tree || !Harness::WaitUntil(kTimeoutMs, [&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0; })) return nullptr;
    return window_;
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
    Harness::WriteFileBytes(backup + L"DR\\MyDoc\\見積書\\見積書_佐藤工業.txt", ToAnsi(L"御見積書\r\n"));
    // Earlier contents of one quotation, and a quotation deleted since, each saved a while before it was replaced.
    const std::wstring versions = backup + L"Versions\\DR\\MyDoc\\見積書\\";
    const auto version = [&](const wchar_t* name, size_t size, WORD day, WORD hour) {
      Harness::WriteFileBytes(versions + name, std::string(size, 'v'));
      const SYSTEMTIME saved{2026, 12, 0, day, hour, 5, 31, 0};
      FILETIME time{};
      SystemTimeToFileTime(&saved, &time);
      Harness::SetFileTime(versions + name, time);
    };
    version(L"見積書_山田商事 (2026_12_10 00_15_02 UTC).txt", 2400, 9, 8);
    version(L"見積書_山田商事 (2026_12_16 01_12_40 UTC).txt", 3100, 15, 6);
    version(L"見積書_鈴木電機 (2026_12_12 06_30_00 UTC).txt", 1800, 12, 2);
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

// The window ファイルの復元 over the same backup: My Documents' folder 見積書
// chosen, one quotation and its versions.
bool FileBrowser(const Camera& camera) {
  RestoreWizard wizard;
  MoveCursorAway();
  const HWND window = wizard.StartBrowser();
  if (!window) return false;
  const HWND tree = Harness::FindChildWindow(window, WC_TREEVIEWW, L"");
  const HWND files = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
  const HWND versions = FindWindowExW(window, files, WC_LISTVIEWW, nullptr);
  const auto myDocuments = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, myDocuments);
  // Its folders 写真 and 見積書, in that order.
  auto folder = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, myDocuments));
  folder = reinterpret_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, folder));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, folder);
  // 見積書_佐藤工業, 見積書_山田商事, 見積書_鈴木電機 (deleted): the second.
  for (WPARAM key : {VK_HOME, VK_DOWN}) PostMessageW(files, WM_KEYDOWN, key, 0);
  if (!WaitFor(kTimeoutMs, [&] { return SendMessageW(versions, LVM_GETITEMCOUNT, 0, 0) == 3; })) return false;
  return camera.Take(L"file-browser", window);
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
    {L"settings", Settings},
    {L"settings-oe", SettingsMail},
    {L"settings-ie", SettingsBrowser},
    {L"settings-folders", SettingsFolders},
    {L"settings-files", SettingsFiles},
    {L"options", Options},
    {L"options-versions", OptionsVersions},
    {L"optimize", Optimize},
    {L"runnow", RunNow},
    {L"version-logo", VersionWindow},

    {L"wizard-start", WizardStart},
    {L"wizard-analysis", WizardAnalysis},
    {L"wizard-finish", WizardFinish},
    {L"restore-items", RestoreItems},
    {L"restore-run", RestoreRun},
    {L"file-browser", FileBrowser},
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
