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
#include "NowDlg.h"
#include "OptDlg.h"
#include "OutlookBar.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "RegistryNames.h"
#include "SelFolder.h"
#include "SelTreeFolder.h"
#include "SettingsWindowIds.h"
#include "TestSupport.h"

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
      if (!items[i].empty()) settings.WriteString(section, IniFile::ItemKey(static_cast<int>(i)), items[i]);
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
    {L"optimize", Optimize},
    {L"runnow", RunNow},
    {L"version-logo", VersionWindow},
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
