// The setup program and its uninstaller, run for real in the scratch prefix.
// One silent round (install, the monitor started as the Run key starts it at
// log-on, an upgrade while the monitor and a copy worker run, uninstall) and
// one round through the pages, each page photographed.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "Com.h"
#include "InstanceNames.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "ProgramNames.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"installtest";
constexpr wchar_t kChannel[] = L"{3B7E5C19-84D2-4A6F-9E03-C1F58A2D7B46}";
constexpr wchar_t kIdentity[] = L"{A4D20F6B-3C95-4E17-B8A2-5F0C9E13D786}";
constexpr wchar_t kSetupTitle[] = L"カルモア セットアップ";
constexpr wchar_t kUninstallTitle[] = L"カルモア アンインストール";
constexpr wchar_t kSmallFile[] = L"C:\\karumoa-install-test\\小さな書類.txt";
constexpr wchar_t kLargeCopy[] = L"D:\\karumoa\\installtest\\Files\\小さな書類.txt";
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kSetupTimeoutMs = 120000;

// What setup installs besides itself and install.ini; the programs still
// being written join once the build makes them.
constexpr const wchar_t* kShippedFiles[] = {kMonitorProgram,  kTransferProgram,  kTerminatorLibrary, kReplacerProgram,
                                            kSupportLibrary, L"karumoa.chm",   L"vup.chm"};
constexpr const wchar_t* kProgramsWhenBuilt[] = {kSetupWizardProgram, kRestoreWizardProgram, kRestoreProgram,
                                                 kVersionInfoProgram};

std::string Narrow(std::wstring_view text) { return ToAnsi(text); }

// Text in code page 932, whatever code page this process has.
std::string ShiftJis(std::wstring_view text) {
  const int size = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// A last-write time long past: 2000-01-01.
FILETIME LongAgo() {
  const SYSTEMTIME time{2000, 1, 6, 1, 0, 0, 0, 0};
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return file;
}

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::wstring ProgramFolder() { return ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Quorvane\\karumoa\\"; }
std::wstring StartMenuFolder() { return ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\カルモア\\"; }
std::wstring SetupFile() { return Harness::HostToWindows(KARUMOA_SETUP_FILE); }
std::wstring SetupFileName() { return SetupFile().substr(SetupFile().rfind(L'\\') + 1); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Values under HKEY_LOCAL_MACHINE in one view of the registry.
std::optional<std::wstring> RegString(std::wstring_view key, std::wstring_view name, REGSAM view = KEY_WOW64_64KEY) {
  RegKey reg;
  if (!reg.Open(HKEY_LOCAL_MACHINE, key, KEY_READ | view)) return std::nullopt;
  return reg.ReadString(name);
}

std::optional<DWORD> RegDword(std::wstring_view key, std::wstring_view name) {
  RegKey reg;
  DWORD value = 0, type = 0, size = sizeof value;
  if (!reg.Open(HKEY_LOCAL_MACHINE, key, KEY_READ | KEY_WOW64_64KEY) ||
      RegQueryValueExW(reg.Handle(), std::wstring(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

// "a.b.c.d" of a program's version resource.
std::wstring FileVersionText(const std::wstring& file) {
  DWORD handle = 0;
  std::vector<BYTE> info(GetFileVersionInfoSizeW(file.c_str(), &handle));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (info.empty() || !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(info.size()), info.data()) ||
      !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
    return {};
  return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
         L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

std::wstring ShortcutTarget(const std::wstring& link) {
  ComPtr<IShellLinkW> shellLink;
  ComPtr<IPersistFile> file;
  wchar_t path[MAX_PATH] = {};
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(shellLink.Out()))) ||
      FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()))) ||
      FAILED(file->Load(link.c_str(), STGM_READ)) || FAILED(shellLink->GetPath(path, MAX_PATH, nullptr, 0)))
    return {};
  return path;
}

std::set<std::wstring> FileNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

// Every file below folder (relative path -> contents).
void Snapshot(const std::wstring& folder, const std::wstring& prefix, std::map<std::wstring, std::string>& files) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Snapshot(folder + name + L"\\", prefix + name + L"\\", files);
    else files[prefix + name] = Harness::ReadFileBytes(folder + name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

std::map<std::wstring, std::string> Snapshot(const std::wstring& folder) {
  std::map<std::wstring, std::string> files;
  Snapshot(folder, L"", files);
  return files;
}

// The files setup must put into the program folder: what this build produced.
std::set<std::wstring> ExpectedProgramFiles() {
  std::set<std::wstring> names(std::begin(kShippedFiles), std::end(kShippedFiles));
  names.insert({kInstallIni, L"uninstall.exe"});
  for (const wchar_t* name : kProgramsWhenBuilt)
    if (Exists(Harness::BinFolder() + name)) names.insert(name);
  return names;
}

DWORD WindowProcess(HWND window) {
  DWORD id = 0;
  if (window) GetWindowThreadProcessId(window, &id);
  return id;
}

bool ProcessEnded(DWORD id, DWORD timeoutMs) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process) return true;
  const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

HWND WorkerWindow() { return Harness::FindTopWindow(kWorkerWindowClass, kWorkerWindowTitle); }

// Runs the command line a registry value holds, as the shell would.
bool StartCommand(Harness::ChildProcess& process, const std::optional<std::wstring>& command) {
  return command && process.Start(*command, ProgramFolder());
}

// Child windows whose text contains part.
HWND FindChildContaining(HWND parent, std::wstring_view cls, std::wstring_view part) {
  struct Query {
    std::wstring cls, part;
    HWND found = nullptr;
  } query{std::wstring(cls), std::wstring(part)};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, q->cls.c_str()) == 0 && Harness::WindowText(child).find(q->part) != std::wstring::npos) {
          q->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

HWND WaitForChild(HWND parent, std::wstring_view cls, std::wstring_view part, DWORD timeoutMs = 20000) {
  HWND found = nullptr;
  Harness::WaitUntil(timeoutMs, [&] { return (found = FindChildContaining(parent, cls, part)) != nullptr; });
  return found;
}

// The wizard's window: its title is the caption followed by the page's (empty) subcaption.
HWND WaitForWizard(std::wstring_view caption) {
  struct Query {
    std::wstring caption;
    HWND found = nullptr;
  } query{std::wstring(caption)};
  Harness::WaitUntil(30000, [&] {
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* q = reinterpret_cast<Query*>(param);
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0 &&
              Harness::WindowText(window).starts_with(q->caption)) {
            q->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.found != nullptr;
  });
  return query.found;
}

// The wizard's "next" button (id 1): 次へ, 同意する, インストール, 完了 ...
bool PressNext(HWND wizard) {
  const HWND next = GetDlgItem(wizard, IDOK);
  if (!next || !Harness::WaitUntil(kSetupTimeoutMs, [&] { return IsWindowEnabled(next) != FALSE; })) return false;
  return PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next)) != FALSE;
}

// A page is drawn a moment after its controls exist.
void Photograph(std::wstring_view name) {
  Sleep(500);
  Harness::TakeScreenshot(name);
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(text);
  }
  return items;
}

class InstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveInstallation();
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    Harness::ResetDrive(L'D');
    // The user's data as after setup and some time of use: settings, a log and a backup on D:.
    Harness::WriteFileBytes(SettingsFile(), "[Main]\r\nBackupFolder=D:\\\r\nTime=0\r\nCPU=0\r\n"
                                            "[OESTV]\r\nCount=4\r\nITEM0=F\r\nITEM1=F\r\nITEM2=F\r\nITEM3=F\r\n");
    Harness::WriteFileBytes(GetDataFolder() + kIniName + L".Log", ToAnsi(L"2024/01/05 10:00:00 Main:起動\r\n"));
    Harness::WriteFileBytes(L"D:\\karumoa\\installtest\\DR\\C\\書類\\報告.txt", ToAnsi(L"報告"));
  }

  // A specified file whose backup copy is much larger: every copy worker
  // stops at its warning and waits for an answer, so it surely runs.
  static void ProtectFileWithLargerCopy() {
    Harness::WriteFileBytes(kSmallFile, "small");
    Harness::WriteFileBytes(kLargeCopy, std::string(4096, 'x'));
    Harness::SetFileTime(kLargeCopy, LongAgo());
    Harness::WriteFileBytes(SettingsFile(), Harness::ReadFileBytes(SettingsFile()) + "[Files]\r\nCount=1\r\nITEM0=" +
                                                ToAnsi(kSmallFile) + "\r\n");
  }

  void TearDown() override {
    for (const std::wstring& exe : {std::wstring(kMonitorProgram), std::wstring(kTransferProgram), SetupFileName(),
                                    std::wstring(L"Au_.exe"), std::wstring(L"uninstall.exe")})
      Harness::KillProcesses(exe);
    RemoveInstallation();
    Harness::RemoveTree(L"C:\\karumoa-install-test");
    Harness::ResetDrive(L'D');
    for (const wchar_t* name : {L"BackID", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
  }

  // What a failed run may leave behind, so that each test starts on a clean machine.
  static void RemoveInstallation() {
    Harness::RemoveTree(ProgramFolder());
    Harness::RemoveTree(StartMenuFolder());
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kProductKey, kInstallValue);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kVersionKey, kVersionValue);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kLogonStartKey, kLogonStartValue);
    Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }
  static std::wstring InstallIni() { return ProgramFolder() + kInstallIni; }
  static std::wstring Version() { return FileVersionText(ProgramFolder() + kMonitorProgram); }

  // The worker's process once it waits at the warning about the specified file; 0 when it never does.
  static DWORD WaitForWorkerWarning() {
    DWORD worker = 0;
    Harness::WaitUntil(kSetupTimeoutMs, [&] {
      worker = WindowProcess(WorkerWindow());
      return worker && Harness::FindTopWindow(L"", kTitle, worker);
    });
    return worker;
  }

  // Every file of before is still there, unchanged unless named in changing.
  static void ExpectKept(const std::map<std::wstring, std::string>& before,
                         const std::map<std::wstring, std::string>& after, const std::set<std::wstring>& changing) {
    for (const auto& [path, bytes] : before) {
      const auto found = after.find(path);
      if (found == after.end()) {
        ADD_FAILURE() << Narrow(path) << " removed";
      } else if (!changing.count(path)) {
        EXPECT_EQ(found->second, bytes) << Narrow(path) << " changed";
      }
    }
  }

  // The uninstaller runs from a copy of itself; it is done once its entry and folder are gone.
  static bool WaitForUninstall() {
    return Harness::WaitUntil(kSetupTimeoutMs,
                              [] { return !RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey) && !Exists(ProgramFolder()); });
  }

  static void ExpectInstalled() {
    EXPECT_EQ(FileNames(ProgramFolder()), ExpectedProgramFiles());
    // Marker and version value in the native view only, the version from the programs' own resource.
    EXPECT_EQ(RegString(kProductKey, kInstallValue), kInstalledMark);
    EXPECT_FALSE(Version().empty());
    EXPECT_EQ(RegString(kVersionKey, kVersionValue), Version());
    EXPECT_EQ(RegString(kProductKey, kInstallValue, KEY_WOW64_32KEY), std::nullopt);
    EXPECT_EQ(RegString(kVersionKey, kVersionValue, KEY_WOW64_32KEY), std::nullopt);
    EXPECT_EQ(RegString(kLogonStartKey, kLogonStartValue), L"\"" + ProgramFolder() + kMonitorProgram + L"\" /S");

    const std::wstring uninstaller = L"\"" + ProgramFolder() + L"uninstall.exe\"";
    const std::pair<const wchar_t*, std::wstring> entry[] = {
        {L"DisplayName", L"カルモア"},
        {L"DisplayVersion", Version()},
        {L"Publisher", L"Quorvane Inc."},
        {L"DisplayIcon", ProgramFolder() + kMonitorProgram + L",0"},
        {L"InstallLocation", ProgramFolder().substr(0, ProgramFolder().size() - 1)},
        {L"UninstallString", uninstaller},
        {L"QuietUninstallString", uninstaller + L" /S"},
    };
    for (const auto& [name, value] : entry) EXPECT_EQ(RegString(kUninstallKey, name), value) << Narrow(name);
    EXPECT_GT(RegDword(kUninstallKey, L"EstimatedSize").value_or(0), 1000u);  // KB

    std::map<std::wstring, std::wstring> shortcuts{{L"カルモア.lnk", kMonitorProgram},
                                                   {L"カルモア ヘルプ.lnk", L"karumoa.chm"},
                                                   {L"カルモアのアンインストール.lnk", L"uninstall.exe"}};
    for (const auto& [link, target] : {std::pair{L"設定ウィザード.lnk", kSetupWizardProgram},
                                       std::pair{L"復元ウィザード.lnk", kRestoreWizardProgram}})
      if (Exists(Harness::BinFolder() + target)) shortcuts[link] = target;
    EXPECT_EQ(FileNames(StartMenuFolder()).size(), shortcuts.size());
    for (const auto& [link, target] : shortcuts)
      EXPECT_EQ(ShortcutTarget(StartMenuFolder() + link), ProgramFolder() + target) << Narrow(link);
  }

  static void ExpectRemoved() {
    EXPECT_FALSE(Exists(ProgramFolder()));
    EXPECT_FALSE(Exists(StartMenuFolder()));
    EXPECT_EQ(RegString(kProductKey, kInstallValue), std::nullopt);
    EXPECT_EQ(RegString(kVersionKey, kVersionValue), std::nullopt);
    EXPECT_EQ(RegString(kLogonStartKey, kLogonStartValue), std::nullopt);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  }

  ComApartment com_;  // for reading the Start menu's shortcuts
  Harness::ScratchFolder appData_;
};

TEST_F(InstallerTest, SilentInstallUpgradeAndUninstall) {
  ProtectFileWithLargerCopy();
  // A destination given on the command line lands in install.ini in the system code page.
  const std::wstring chosen = L"E:\\バックアップ";
  ASSERT_EQ(Harness::RunProgram(L"\"" + SetupFile() + L"\" /S /BACKUP=" + chosen, kSetupTimeoutMs),
            std::optional<DWORD>(0));
  ExpectInstalled();
  const std::string installIni = ShiftJis(L"[Main]\r\nBackupFolder=" + chosen + L"\\\r\n");
  EXPECT_EQ(Harness::ReadFileBytes(InstallIni()), installIni);

  // At log-on the Run key's command starts the monitor, which passes the installation check.
  Harness::ChildProcess monitor;
  ASSERT_TRUE(StartCommand(monitor, RegString(kLogonStartKey, kLogonStartValue)));
  ASSERT_NE(WaitForStartedTray(monitor.Id(), kStartTimeoutMs), nullptr);
  EXPECT_EQ(Harness::FindTopWindow(L"#32770", kTitle, monitor.Id()), nullptr);  // no "not installed" box

  // Its first copy pass stops at the warning about the specified file, so a worker surely runs.
  const DWORD worker = WaitForWorkerWarning();
  ASSERT_NE(worker, 0u);

  // Upgrade: a silent setup over the running suite. Files are dated back to
  // see that they are written again; the chosen destination must stay.
  const FILETIME old = LongAgo();
  for (const std::wstring& name : FileNames(ProgramFolder()))
    if (name != kInstallIni) Harness::SetFileTime(ProgramFolder() + name, old);
  ASSERT_EQ(Harness::RunProgram(L"\"" + SetupFile() + L"\" /S", kSetupTimeoutMs), std::optional<DWORD>(0));
  // The old monitor was asked to close and did, saving its state; the worker was ended.
  EXPECT_EQ(monitor.Wait(0), std::optional<DWORD>(0));
  EXPECT_NE(Harness::ReadFileBytes(SettingsFile()).find("Trig="), std::string::npos);
  EXPECT_TRUE(ProcessEnded(worker, 0));
  for (const std::wstring& name : FileNames(ProgramFolder())) {
    if (name == kInstallIni) continue;
    const FILETIME written = Harness::GetFileWriteTime(ProgramFolder() + name);
    EXPECT_NE(CompareFileTime(&written, &old), 0) << Narrow(name) << " not replaced";
  }
  EXPECT_EQ(Harness::ReadFileBytes(InstallIni()), installIni);
  ExpectInstalled();
  // The monitor that ran is started again.
  HWND tray = nullptr;
  ASSERT_TRUE(Harness::WaitUntil(kStartTimeoutMs, [&] { return (tray = FindStartedTray(0)) != nullptr; }));
  const DWORD restarted = WindowProcess(tray);
  EXPECT_NE(restarted, monitor.Id());

  // Uninstall, while the restarted monitor and its worker run, leaves the user's data and the backup alone.
  const DWORD secondWorker = WaitForWorkerWarning();
  ASSERT_NE(secondWorker, 0u);
  Harness::WriteFileBytes(GetDataFolder() + L"spool\\DC@_待ち." + kIniName, ToAnsi(L"C:\\待ち\r\n"));
  const auto userData = Snapshot(GetDataFolder());
  const auto backup = Snapshot(L"D:\\");
  ASSERT_EQ(Harness::RunProgram(*RegString(kUninstallKey, L"QuietUninstallString"), kSetupTimeoutMs),
            std::optional<DWORD>(0));
  ASSERT_TRUE(WaitForUninstall());
  EXPECT_TRUE(ProcessEnded(restarted, 0));
  EXPECT_TRUE(ProcessEnded(secondWorker, 0));
  ExpectRemoved();
  // The monitor saves its settings and logs as it ends; everything else is as it was.
  ExpectKept(userData, Snapshot(GetDataFolder()),
             {SettingsFile().substr(GetDataFolder().size()), std::wstring(kIniName) + L".Log"});
  ExpectKept(backup, Snapshot(L"D:\\"), {});
}

TEST_F(InstallerTest, PagesOfSetupAndUninstall) {
  Harness::ChildProcess setup;
  ASSERT_TRUE(setup.Start(L"\"" + SetupFile() + L"\""));
  const HWND wizard = WaitForWizard(kSetupTitle);
  ASSERT_NE(wizard, nullptr);

  // The licence, read in its own encoding.
  ASSERT_NE(WaitForChild(wizard, L"RichEdit20W", L"カルモア 使用許諾契約書"), nullptr);
  Photograph(L"setup-1-license");
  ASSERT_TRUE(PressNext(wizard));

  // The program folder, by default under Program Files.
  const std::wstring folder = ProgramFolder().substr(0, ProgramFolder().size() - 1);
  ASSERT_NE(WaitForChild(wizard, L"Edit", folder), nullptr);
  Photograph(L"setup-2-folder");
  ASSERT_TRUE(PressNext(wizard));

  // The backup drive: the fixed disks other than C: (the prefix's D:, E:, T:
  // and Wine's Z:), the first one selected, and "後で選ぶ" last.
  const HWND list = WaitForChild(wizard, L"ListBox", L"");
  ASSERT_NE(list, nullptr);
  const std::vector<std::wstring> items = ListItems(list);
  ASSERT_GE(items.size(), 4u);
  const wchar_t* offered[] = {L"(D:)", L"(E:)", L"(T:)"};
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(items[i].find(offered[i]), std::wstring::npos) << Narrow(items[i]);
  for (const std::wstring& item : items)
    for (const wchar_t* other : {L"(C:)", L"(F:)", L"(G:)", L"(H:)", L"(N:)"})
      EXPECT_EQ(item.find(other), std::wstring::npos) << Narrow(item);
  EXPECT_EQ(items.back(), L"後で選ぶ");
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  Photograph(L"setup-3-backup-drive");
  SendMessageW(list, LB_SETCURSEL, items.size() - 1, 0);
  ASSERT_TRUE(PressNext(wizard));

  // Progress, kept on screen with its details once done.
  ASSERT_NE(WaitForChild(wizard, L"SysListView32", L""), nullptr);
  ASSERT_TRUE(Harness::WaitUntil(kSetupTimeoutMs, [&] { return IsWindowEnabled(GetDlgItem(wizard, IDOK)) != FALSE; }));
  Photograph(L"setup-4-progress");
  ASSERT_TRUE(PressNext(wizard));

  // Finish: "カルモアを起動する", ticked, starts the monitor.
  const HWND run = WaitForChild(wizard, L"Button", L"カルモアを起動する");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(SendMessageW(run, BM_GETCHECK, 0, 0), BST_CHECKED);
  Photograph(L"setup-5-finish");
  ASSERT_TRUE(PressNext(wizard));
  EXPECT_EQ(setup.Wait(kSetupTimeoutMs), std::optional<DWORD>(0));
  ExpectInstalled();
  // "後で選ぶ" leaves the destination to the monitor's first run.
  EXPECT_EQ(Harness::ReadFileBytes(InstallIni()), "[Main]\r\nBackupFolder=\r\n");
  HWND tray = nullptr;
  ASSERT_TRUE(Harness::WaitUntil(kStartTimeoutMs, [&] { return (tray = FindStartedTray(0)) != nullptr; }));
  const DWORD monitor = WindowProcess(tray);
  // Its start-up window closes right after the tray icon shows.
  EXPECT_TRUE(Harness::WaitUntil(10000, [&] { return !Harness::FindTopWindow(L"TFRM_Logo", L"", monitor); }));

  // The uninstaller says what it keeps.
  Harness::ChildProcess uninstall;
  ASSERT_TRUE(uninstall.Start(L"\"" + ProgramFolder() + L"uninstall.exe\""));
  const HWND remover = WaitForWizard(kUninstallTitle);
  ASSERT_NE(remover, nullptr);
  ASSERT_NE(WaitForChild(remover, L"Static", L"バックアップは削除しません"), nullptr);
  Photograph(L"uninstall-1-confirm");
  ASSERT_TRUE(PressNext(remover));
  ASSERT_NE(WaitForChild(remover, L"SysListView32", L""), nullptr);
  ASSERT_TRUE(Harness::WaitUntil(kSetupTimeoutMs, [&] { return IsWindowEnabled(GetDlgItem(remover, IDOK)) != FALSE; }));
  Photograph(L"uninstall-2-progress");
  ASSERT_TRUE(PressNext(remover));
  ASSERT_TRUE(Harness::WaitUntil(kStartTimeoutMs, [&] {
    return Harness::WindowText(GetDlgItem(remover, IDOK)).find(L"完了") != std::wstring::npos;
  }));
  Photograph(L"uninstall-3-finish");
  ASSERT_TRUE(PressNext(remover));
  ASSERT_TRUE(WaitForUninstall());
  EXPECT_TRUE(ProcessEnded(monitor, 10000));
  ExpectRemoved();
}

}  // namespace
