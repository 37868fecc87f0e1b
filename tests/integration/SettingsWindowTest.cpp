// karumoa.exe's settings window, driven as a user drives it: opened from the
// tray while the monitor watches, its panes and figures, the drive box, OK
// and Cancel in every branch, and the setup wizard run from the toolbar. It
// runs from a scratch program folder whose Transfer.exe and Plandor.exe are
// stand-ins (fixtures/), with its data folder in a scratch AppData, D: as the
// backup disk and the user's folders on E:.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AnsiText.h"
#include "FileDrag.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "OutlookBar.h"
#include "optimize/OptimizeDialog.h"
#include "settings/SettingsWindowIds.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"windowtest";
constexpr wchar_t kChannel[] = L"{5D1C8E3A-2B47-4F96-8C0D-7E6A1B2C3D4E}";
constexpr wchar_t kIdentity[] = L"{2E4B6D8F-1A3C-4E5F-8091-A2B3C4D5E6F7}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kStopped[] = L"カルモア - 停止中";
constexpr wchar_t kSuspended[] = L"設定中のため監視を停止しています。";
constexpr wchar_t kWork[] = L"E:\\作業表";
constexpr wchar_t kWorkEntry[] = L"DE@_作業表.windowtest";
// The folder E:\作業表 as a checked specified folder.
constexpr wchar_t kWorkChecked[] =
    L"[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=E:\\作業表\r\n"
    L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\作業表/作成したファイルのあるフォルダ\r\n";
constexpr DWORD kTimeoutMs = 20000;

const struct {
  const wchar_t* name;
  const wchar_t* value;
} kLibraryValues[] = {
    {L"Favorites", L"E:\\お気に入り"}, {L"History", L"E:\\履歴"},  {L"Cookies", L"E:\\Cookies"},
    {L"MyDoc", L"E:\\My Documents"},    {L"AddressBook", L""},        {L"OutlookExpress", L""},
    {L"IEExec", L""},                   {L"OutlookExec", L""},
    // The room the backup may take is the whole disk: only a selection larger than its free space does not fit.
    {L"BackupShare", L"100"},
};

long long QueryDriveSpaceOf(const wchar_t* root) {
  ULARGE_INTEGER total{};
  return GetDiskFreeSpaceExW(root, nullptr, &total, nullptr) ? static_cast<long long>(total.QuadPart) : 0;
}

void Touch(const std::wstring& path, std::string_view content = "changed") { Harness::WriteFileBytes(path, content); }

void Pause(DWORD ms) {
  Harness::WaitUntil(ms, [] { return false; });
}

struct ChildQuery {
  int id;
  HWND found;
};
BOOL CALLBACK MatchId(HWND window, LPARAM param) {
  auto* query = reinterpret_cast<ChildQuery*>(param);
  if (GetDlgCtrlID(window) != query->id) return TRUE;
  query->found = window;
  return FALSE;
}

std::vector<std::wstring> ListBoxLines(HWND list) {
  std::vector<std::wstring> lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

class SettingsWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, value.value);
    SetInstallValue(L"Y");
    ResetDrives();
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Karumoa.dll"}));
    ASSERT_TRUE(CopyStandIns(program_, {L"Transfer.exe", L"Plandor.exe"}));
    for (const wchar_t* folder : {kWork, L"E:\\お気に入り", L"E:\\履歴", L"E:\\Cookies", L"E:\\My Documents", L"D:\\karumoa"})
      ASSERT_TRUE(ForceDirectories(folder));
  }

  void TearDown() override {
    monitor_.Kill();
    ResetDrives();
    for (const auto& value : kLibraryValues) Harness::SetMakerValue(value.name, std::nullopt);
    for (const wchar_t* name : {L"BackID", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
    SetInstallValue(std::nullopt);
  }

  static void ResetDrives() {
    for (wchar_t letter : {L'D', L'E', L'F', L'T'}) Harness::ResetDrive(letter);
    Harness::RemoveMedium(L'G');
  }

  // The settings file: these lines of "Main", else D:\ as the destination,
  // no check timer, no load test, no immediate backup; then these sections.
  static void WriteSettings(std::wstring_view main, std::wstring_view sections = L"") {
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    IniFile settings(SettingsFile());
    settings.SetText(ToAnsi(L"[Main]\r\n" + std::wstring(main) +
                            L"\r\nBackupFolder=D:\\\r\nTime=0\r\nCPU=0\r\nNow=0\r\n" + std::wstring(sections)));
    settings.UpdateFile();
  }
  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }
  static IniFile Saved() { return IniFile(SettingsFile()); }

  // Starts the monitor and waits until monitoring has resumed after start-up.
  void StartMonitoring() {
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
    ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
      const std::wstring hint = Tray() ? Harness::WindowText(Tray()) : L"";
      return hint == kMonitoring || hint == L"バックアップ先が確認できません。";
    })) << "log:\n" << MonitorLog();
  }

  void CloseMonitor() {
    PostMessageW(Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(0));
  }

  HWND Tray() const { return Harness::FindTopWindow(kTrayClass, L"", monitor_.Id()); }
  std::wstring Hint() const { return Harness::WindowText(Tray()); }
  HWND Main() const { return Harness::FindTopWindow(L"TFRM_Main", kTitle, monitor_.Id()); }
  HWND Item(int id) const {
    ChildQuery query{id, nullptr};
    EnumChildWindows(Main(), MatchId, reinterpret_cast<LPARAM>(&query));
    return query.found;
  }
  std::wstring Text(int id) const { return Harness::WindowText(Item(id)); }
  std::wstring StatusLine() const { return Text(IDC_SB); }
  bool WindowOpen() const {
    const HWND main = Main();
    return main && IsWindowVisible(main) && IsWindowEnabled(main) &&
           !Harness::FindTopWindow(L"TFRM_Msg", L"", monitor_.Id());
  }
  bool WaitForOpen() { return Harness::WaitUntil(kTimeoutMs, [&] { return WindowOpen(); }); }
  bool WaitForHidden() {
    return Harness::WaitUntil(kTimeoutMs, [&] { return Main() && !IsWindowVisible(Main()); });
  }
  // The figures are in when the status line no longer tells of the measuring.
  bool WaitForFigures() {
    return Harness::WaitUntil(kTimeoutMs, [&] { return SendMessageW(Item(IDC_SB), SB_ISSIMPLE, 0, 0) == 0; });
  }

  void OpenByDoubleClick() {
    PostMessageW(Tray(), WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(WaitForOpen());
    ASSERT_TRUE(WaitForFigures());
  }

  // A click on a button or tool button reaches the form as WM_COMMAND.
  void Click(int id) { PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }

  void ShowPane(int pane) {
    const HWND bar = Item(IDC_OB);
    const int x = 50;
    const int y = Ui::OutlookBar::kPageButtonHeight + pane * Ui::OutlookBar::kButtonHeight +
                  Ui::OutlookBar::kButtonHeight / 2;
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    const int panes[] = {IDC_PNL_OE, IDC_PNL_IE, IDC_PNL_FOLDERS, IDC_PNL_FILES};
    ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return IsWindowVisible(Item(panes[pane])) != FALSE; }));
  }

  void SelectDrive(wchar_t letter) {
    const HWND box = Item(IDC_CBX_DRV);
    const int index = DriveBoxIndex(letter);
    ASSERT_GE(index, 0);
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(IDC_CBX_DRV, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    Pause(300);
  }
  // Position of a drive in the drive box: the local drives in letter order.
  static int DriveBoxIndex(wchar_t letter) {
    int index = 0;
    for (wchar_t l = L'A'; l <= L'Z'; ++l) {
      const wchar_t root[] = {l, L':', L'\\', L'\0'};
      const UINT type = GetDriveTypeW(root);
      if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED && type != DRIVE_CDROM && type != DRIVE_RAMDISK) continue;
      if (l == letter) return index;
      ++index;
    }
    return -1;
  }
  int SelectedDrive() const { return static_cast<int>(SendMessageW(Item(IDC_CBX_DRV), CB_GETCURSEL, 0, 0)); }

  // The message box with this text that the window shows, answered with the button; false when none came.
  bool Answer(std::wstring_view text, int button) {
    HWND box = nullptr;
    Harness::WaitUntil(kTimeoutMs, [&] {
      box = Harness::WaitForDialog(kTitle, 100, monitor_.Id());
      return box && Harness::FindChildWindow(box, L"Static", text) != nullptr;
    });
    if (!box || !Harness::FindChildWindow(box, L"Static", text)) return false;
    PostMessageW(box, WM_COMMAND, button, 0);
    return Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(box); });
  }

  std::wstring SpoolFolderPath() const { return appData_ / L"Quorvane Inc\\karumoa\\spool\\"; }
  static std::string MonitorLog() { return Harness::ReadFileBytes(GetDataFolder() + kIniName + L".Log"); }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
};

TEST_F(SettingsWindowTest, OpenWindowSuspendsMonitoringAndOkResumesIt) {
  WriteSettings(L"Information=0", kWorkChecked);
  StartMonitoring();
  const std::wstring entry = SpoolFolderPath() + kWorkEntry;
  ASSERT_FALSE(Main() && IsWindowVisible(Main()));

  // A double click on the tray icon opens the window; the watcher stops.
  OpenByDoubleClick();
  EXPECT_EQ(Hint(), kStopped);
  EXPECT_EQ(StatusLine(), kSuspended);
  Touch(std::wstring(kWork) + L"\\開いている間.txt");
  Pause(2000);
  EXPECT_FALSE(FileExists(entry));
  // The icon ignores the mouse while the window is open: its menu does not come.
  PostMessageW(Tray(), WM_APP + 1, 1, WM_RBUTTONUP);
  Pause(1000);
  EXPECT_EQ(Harness::FindTopWindow(L"#32768", L"", monitor_.Id()), nullptr);

  // OK saves, hides the window and resumes monitoring.
  Click(IDC_BTN_OK);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());
  EXPECT_EQ(StatusLine(), L"");
  Touch(std::wstring(kWork) + L"\\閉じた後.txt");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(entry); }));

  // The tray menu's "設定" opens it as well; Cancel resumes too.
  DeleteFileW(entry.c_str());
  const HWND menu = OpenTrayMenu(Tray(), monitor_.Id());
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 4; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitForOpen());
  EXPECT_EQ(Hint(), kStopped);
  Click(IDC_BTN_CANCEL);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());
  Touch(std::wstring(kWork) + L"\\また.txt");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(entry); }));
  CloseMonitor();
}

TEST_F(SettingsWindowTest, PanesShowTheirTreesAndFigures) {
  Harness::WriteFileBytes(L"E:\\お気に入り\\a.url", std::string(10, 'f'));
  Harness::WriteFileBytes(L"E:\\履歴\\index.dat", std::string(20, 'h'));
  Harness::WriteFileBytes(L"E:\\Cookies\\c.txt", std::string(40, 'c'));
  Harness::WriteFileBytes(L"E:\\My Documents\\手紙.doc", std::string(1000, 'd'));
  Harness::WriteFileBytes(L"E:\\My Documents\\写真\\1.jpg", std::string(2000, 'j'));
  Harness::WriteFileBytes(L"E:\\My Documents\\写真\\work.tmp", std::string(500, 't'));
  Harness::WriteFileBytes(std::wstring(kWork) + L"\\表.xls", std::string(300, 'x'));
  Harness::WriteFileBytes(L"E:\\一覧.txt", std::string(7, 'l'));
  WriteSettings(L"Information=0",
                L"[OESTV]\r\nCount=4\r\nITEM1=F\r\nITEM2=T\r\nITEM3=T\r\n"
                L"[IETV]\r\nCount=4\r\nITEM1=T\r\nITEM2=F\r\nITEM3=T\r\n"
                L"[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=E:\\作業表\r\n"
                L"[DRTV]\r\nCount=1\r\nITEM0=T/写真/マイドキュメント/作成したファイルのあるフォルダ\r\n"
                L"[CLB_Neg]\r\nCount=1\r\nItem0=T/*.tmp\r\n"
                L"[Files]\r\nCount=1\r\nITEM0=E:\\一覧.txt\r\n");
  StartMonitoring();
  OpenByDoubleClick();
  Sleep(300);
  Harness::TakeScreenshot(L"settings-oe");
  // Accounts and rules count 100 KB each; no mail folder is checked.
  EXPECT_EQ(Text(IDC_LBL_OESIZE), L"総データ: 200 KB");
  EXPECT_EQ(Text(IDC_LBL_SOESIZE), L"選択データ: 200 KB");

  ShowPane(kPaneBrowser);
  Sleep(300);
  Harness::TakeScreenshot(L"settings-ie");
  EXPECT_EQ(Text(IDC_LBL_IESIZE), L"総データ: 70 バイト");
  EXPECT_EQ(Text(IDC_LBL_SIESIZE), L"選択データ: 50 バイト");

  ShowPane(kPaneFolders);
  Sleep(300);
  Harness::TakeScreenshot(L"settings-folders");
  EXPECT_EQ(Text(IDC_LBL_DRSIZE), L"総データ: 3.22 KB");  // 1000 + 2000 + 300, without the *.tmp
  EXPECT_EQ(Text(IDC_LBL_SDRSIZE), L"選択データ: 1.95 KB");

  ShowPane(kPaneFiles);
  Sleep(300);
  Harness::TakeScreenshot(L"settings-files");
  EXPECT_EQ(ListBoxLines(Item(IDC_CLB_FILES)), std::vector<std::wstring>{L"E:\\一覧.txt"});
  EXPECT_EQ(Text(IDC_LBL_SFILES), L"選択データ: 7 バイト");
  EXPECT_EQ(Text(IDC_LBL_DRVFREE).rfind(L"空き容量: ", 0), 0u);
  EXPECT_EQ(SelectedDrive(), DriveBoxIndex(L'D'));
  CloseMonitor();
}

TEST_F(SettingsWindowTest, FilesDroppedFromExplorerJoinTheListOrAreRefusedWhole) {
  Harness::WriteFileBytes(L"E:\\一覧.txt", std::string(7, 'l'));
  Harness::WriteFileBytes(std::wstring(kWork) + L"\\表.xls", std::string(3, 'x'));
  Harness::WriteFileBytes(std::wstring(kWork) + L"\\一覧.txt", "x");
  Harness::WriteFileBytes(std::wstring(kWork) + L"\\メモ.txt", "x");
  WriteSettings(L"Information=0", L"[Files]\r\nCount=1\r\nITEM0=E:\\一覧.txt\r\n");
  StartMonitoring();
  OpenByDoubleClick();
  ShowPane(kPaneFiles);
  const std::wstring listed = L"E:\\一覧.txt";
  const std::wstring added = std::wstring(kWork) + L"\\表.xls";
  struct Case {
    const char* name;
    std::vector<std::wstring> dropped;
    const wchar_t* refusal;  // nullptr: taken
    std::vector<std::wstring> list;
  };
  const Case cases[] = {
      {"a folder among files", {std::wstring(kWork) + L"\\メモ.txt", kWork}, L"ファイル以外は指定できません。", {listed}},
      {"the same name from another folder", {std::wstring(kWork) + L"\\一覧.txt"},
       L"フォルダが違っていても同名ファイルは指定できません。", {listed}},
      {"a new file and one listed already", {listed, added}, nullptr, {listed, added}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drop waits for the window's answer, which may be a message box: drag from another thread.
    DWORD effect = DROPEFFECT_NONE;
    std::thread drag([&] { effect = Harness::DragFilesOnto(Item(IDC_CLB_FILES), c.dropped); });
    if (c.refusal) {
      EXPECT_TRUE(Answer(c.refusal, IDOK));
    }
    drag.join();
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));  // never a move: Explorer keeps its files
    EXPECT_EQ(ListBoxLines(Item(IDC_CLB_FILES)), c.list);
  }
  ASSERT_TRUE(WaitForFigures());
  EXPECT_EQ(Text(IDC_LBL_SFILES), L"選択データ: 10 バイト");
  Harness::TakeScreenshot(L"settings-files-dropped");

  // OK keeps them.
  Click(IDC_BTN_OK);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_EQ(Saved().ReadString(L"Files", L"ITEM1", L""), added);
  CloseMonitor();
}

TEST_F(SettingsWindowTest, CancelPutsTheDestinationBackAndSavesNothing) {
  WriteSettings(L"Information=0", L"[IETV]\r\nCount=4\r\nITEM1=F\r\nITEM2=F\r\nITEM3=F\r\n");
  StartMonitoring();
  OpenByDoubleClick();
  EXPECT_EQ(SelectedDrive(), DriveBoxIndex(L'D'));
  SelectDrive(L'G');  // a removable drive without a medium
  EXPECT_EQ(StatusLine(), L"メディアを確認できません。");
  EXPECT_EQ(Text(IDC_LBL_DRVFREE), L"空き容量: 0 バイト");
  const std::string before = Harness::ReadFileBytes(SettingsFile());
  Click(IDC_BTN_CANCEL);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFile()), before);
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());

  // Opened again, the window shows the destination as stored.
  OpenByDoubleClick();
  EXPECT_EQ(SelectedDrive(), DriveBoxIndex(L'D'));
  // D:'s room again (its figure moves with whatever else writes to the host disk).
  EXPECT_EQ(Text(IDC_LBL_DRVFREE).rfind(L"空き容量: ", 0), 0u);
  EXPECT_NE(Text(IDC_LBL_DRVFREE), L"空き容量: 0 バイト");
  // The status line keeps what it said: it is only filled when empty.
  EXPECT_EQ(StatusLine(), L"メディアを確認できません。");
  Click(IDC_BTN_OK);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_EQ(Saved().ReadString(L"Main", L"BackupFolder", L""), L"D:\\");
  CloseMonitor();
}

TEST_F(SettingsWindowTest, OkOverTheAllowanceAsksWhetherToGoBack) {
  if (QueryDriveSpaceOf(L"T:\\") > (16ll << 20)) GTEST_SKIP() << "T: is not a small disk here (tests not run as root)";
  // A destination of 4 MB and a specified file of 5 MB.
  ASSERT_TRUE(ForceDirectories(L"T:\\karumoa"));
  Harness::WriteFileBytes(L"E:\\大きい.bin", std::string(5 << 20, 'b'));
  WriteSettings(L"BackupFolder=T:\\\r\nInformation=1", L"[Files]\r\nCount=1\r\nITEM0=E:\\大きい.bin\r\n");
  StartMonitoring();
  OpenByDoubleClick();
  ASSERT_EQ(SelectedDrive(), DriveBoxIndex(L'T'));
  const std::wstring question =
      L"バックアップ先の空き容量が規定値に足りません。\r\n設定内容を変更するか、ウィザードを起動してください。\r\n\r\n"
      L"設定画面に戻りますか？\r\n\r\nこの通知を希望しない場合はオプションで通知設定を変更してください。";

  // Yes: back to the settings, nothing saved.
  const std::string before = Harness::ReadFileBytes(SettingsFile());
  Click(IDC_BTN_OK);
  Sleep(500);
  Harness::TakeScreenshot(L"settings-over-allowance");
  ASSERT_TRUE(Answer(question, IDYES));
  ASSERT_TRUE(WaitForOpen());
  Pause(500);
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFile()), before);
  EXPECT_EQ(Hint(), kStopped);

  // No: saved anyway.
  Click(IDC_BTN_OK);
  ASSERT_TRUE(Answer(question, IDNO));
  ASSERT_TRUE(WaitForHidden());
  EXPECT_NE(Harness::ReadFileBytes(SettingsFile()), before);
  EXPECT_EQ(Saved().ReadString(L"Main", L"BackupFolder", L""), L"T:\\");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; }));
  CloseMonitor();

  // Without the notice option nothing is asked.
  WriteSettings(L"BackupFolder=T:\\\r\nInformation=0", L"[Files]\r\nCount=1\r\nITEM0=E:\\大きい.bin\r\n");
  StartMonitoring();
  OpenByDoubleClick();
  Click(IDC_BTN_OK);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_EQ(Harness::WaitForDialog(kTitle, 1000, monitor_.Id()), nullptr);
  CloseMonitor();
}

TEST_F(SettingsWindowTest, OkWhereTheDestinationIsNoBackupFolderYet) {
  struct Case {
    const char* name;
    const wchar_t* destination;  // stored before the start
    wchar_t drive;               // chosen in the window; 0: left as it is
    bool karumoaIsAFile;         // the backup folder cannot be made
    const wchar_t* message;
    int answer;
    bool handedOver;
  };
  const Case cases[] = {
      {"a drive that is not there", L"Q:\\", 0, false, L"メディアを確認できません。", IDOK, false},
      {"a new drive the user does not want", L"D:\\", L'E', false,
       L"バックアップ先が存在しません。\r\nバックアップ先として使用しますか？", IDNO, false},
      {"a new drive whose folder cannot be made", L"D:\\", L'E', true,
       L"バックアップ先が存在しません。\r\nバックアップ先として使用しますか？", IDYES, false},
      {"a new drive handed to the setup wizard", L"D:\\", L'E', false,
       L"バックアップ先が存在しません。\r\nバックアップ先として使用しますか？", IDYES, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness::ResetDrive(L'E');
    DeleteFileW((program_ / L"Plandor.started").c_str());
    if (c.karumoaIsAFile) Harness::WriteFileBytes(L"E:\\karumoa", "in the way");
    WriteSettings(L"BackupFolder=" + std::wstring(c.destination) + L"\r\nInformation=0");
    StartMonitoring();
    OpenByDoubleClick();
    if (c.drive) SelectDrive(c.drive);
    else EXPECT_EQ(SelectedDrive(), -1);  // no such drive: the box stays empty
    Click(IDC_BTN_OK);
    ASSERT_TRUE(Answer(c.message, c.answer));
    if (c.karumoaIsAFile) {
      ASSERT_TRUE(Answer(L"ドライブ容量を確認してください。", IDOK));
    }
    if (!c.handedOver) {
      Pause(500);
      EXPECT_TRUE(WindowOpen());
      EXPECT_FALSE(FileExists(program_ / L"Plandor.started"));
      CloseMonitor();
      continue;
    }
    // The backup folder with this user's identity, the settings saved, the wizard started, the monitor ended.
    EXPECT_EQ(monitor_.Wait(kTimeoutMs), std::optional<DWORD>(0));
    EXPECT_TRUE(DirectoryExists(L"E:\\karumoa"));
    const std::string identity = Harness::ReadFileBytes(std::wstring(L"E:\\karumoa\\") + kIniName + L".BID");
    EXPECT_EQ(identity.rfind(ToAnsi(kIdentity) + "\r\n", 0), 0u) << identity;
    EXPECT_EQ(Saved().ReadString(L"Main", L"BackupFolder", L""), L"E:\\");
    ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return FileExists(program_ / L"Plandor.started"); }));
    const std::string commandLine = Harness::ReadFileBytes(program_ / L"Plandor.started");
    EXPECT_EQ(commandLine.find("/MAIN"), std::string::npos) << commandLine;
  }
}

TEST_F(SettingsWindowTest, TheSetupWizardFromTheToolbarIsWaitedForWhileTheWindowAnswers) {
  WriteSettings(L"Information=0", L"[Files]\r\nCount=1\r\nITEM0=E:\\前.txt\r\n");
  Harness::WriteFileBytes(L"E:\\前.txt", "1");
  Harness::WriteFileBytes(L"E:\\後.txt", "22");
  StartMonitoring();
  OpenByDoubleClick();
  const std::wstring hold = program_ / L"Plandor.hold";
  Harness::WriteFileBytes(hold, "");
  Click(TB_Wiz);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(program_ / L"Plandor.started"); }));
  const std::string commandLine = Harness::ReadFileBytes(program_ / L"Plandor.started");
  EXPECT_NE(commandLine.find("Plandor.exe\" /MAIN"), std::string::npos) << commandLine;

  // While the wizard runs the window paints and answers, without taking input;
  // the run buttons are off.
  const HWND toolbar = Item(IDC_TB);
  for (int i = 0; i < 5; ++i) {
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0);
    Pause(200);
  }
  EXPECT_FALSE(IsWindowEnabled(Main()));
  for (int id : {TB_Now, TB_Wiz, TB_Opt}) EXPECT_EQ(SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0), 0) << id;
  EXPECT_NE(SendMessageW(toolbar, TB_ISBUTTONENABLED, TB_Option, 0), 0);

  // The wizard changes the settings file; the window shows the change when it ends.
  IniFile changed(SettingsFile());
  changed.WriteString(L"Files", L"ITEM0", L"E:\\後.txt");
  changed.UpdateFile();
  DeleteFileW(hold.c_str());
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return IsWindowEnabled(Main()) != FALSE; }));
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    return ListBoxLines(Item(IDC_CLB_FILES)) == std::vector<std::wstring>{L"E:\\後.txt"};
  }));
  for (int id : {TB_Now, TB_Wiz, TB_Opt}) EXPECT_NE(SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0), 0) << id;
  ASSERT_TRUE(WaitForFigures());
  EXPECT_EQ(Text(IDC_LBL_SFILES), L"選択データ: 2 バイト");
  EXPECT_EQ(StatusLine(), L"");
  EXPECT_TRUE(IsWindowVisible(Main()));

  // OK saves what the wizard left.
  Click(IDC_BTN_OK);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_EQ(Saved().ReadString(L"Files", L"ITEM0", L""), L"E:\\後.txt");
  CloseMonitor();
}

// The wizard run from the toolbar leaves a settings file that cannot be read
// (another program holds it): the user is told, and the window and
// monitoring go on with the settings from before.
TEST_F(SettingsWindowTest, ASettingsFileTheWizardLeftUnreadableKeepsTheWindowUsable) {
  WriteSettings(L"Information=0", L"[Files]\r\nCount=1\r\nITEM0=E:\\前.txt\r\n" + std::wstring(kWorkChecked));
  Harness::WriteFileBytes(L"E:\\前.txt", "1");
  StartMonitoring();
  OpenByDoubleClick();
  const std::wstring hold = program_ / L"Plandor.hold";
  Harness::WriteFileBytes(hold, "");
  Click(TB_Wiz);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(program_ / L"Plandor.started"); }));
  HANDLE held = CreateFileW(SettingsFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  DeleteFileW(hold.c_str());
  const bool told = Answer(L"設定ファイルを読み込めませんでした。\r\n設定ウィザードを実行する前の設定で続けます。\r\n\r\n" +
                               SettingsFile() + L"\r\n\r\n他のプログラムがファイルを使用していないか確認してください。",
                           IDOK);
  CloseHandle(held);
  ASSERT_TRUE(told);

  ASSERT_TRUE(WaitForOpen());
  EXPECT_EQ(ListBoxLines(Item(IDC_CLB_FILES)), std::vector<std::wstring>{L"E:\\前.txt"});
  const HWND toolbar = Item(IDC_TB);
  for (int id : {TB_Now, TB_Wiz, TB_Opt}) EXPECT_NE(SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0), 0) << id;
  Click(IDC_BTN_CANCEL);
  ASSERT_TRUE(WaitForHidden());
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());
  // Watching the folders of those settings.
  Touch(std::wstring(kWork) + L"\\後で.txt");
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(SpoolFolderPath() + kWorkEntry); }));
  CloseMonitor();
}

// The auto-hide timer, running after an optimization, sends the window back
// to the tray when the mouse has rested; while a dialog of the window is open
// it leaves everything as it is.
TEST_F(SettingsWindowTest, TheAutoHideWaitsWhileADialogIsOpen) {
  WriteSettings(L"Information=0");
  StartMonitoring();
  OpenByDoubleClick();
  SetCursorPos(600, 700);  // the mouse rests from here on
  // A tick of the auto-hide timer, as its 5 minutes would bring it (its id is the window's).
  constexpr UINT_PTR kAutoHideTimer = 2;
  const auto tick = [&] {
    PostMessageW(Main(), WM_TIMER, kAutoHideTimer, 0);
    Pause(500);
  };
  const auto openOptimizer = [&] {
    Click(TB_Opt);
    return Harness::WaitForWindow(L"TFRM_Opt", L"最適化", kTimeoutMs, monitor_.Id());
  };

  // An optimization that finishes starts the timer.
  HWND optimizer = openOptimizer();
  ASSERT_NE(optimizer, nullptr);
  PostMessageW(optimizer, WM_COMMAND, MAKEWPARAM(TFRM_Opt::IDC_BTN_START, BN_CLICKED), 0);
  ASSERT_TRUE(Answer(L"", IDYES));  // the question before it starts
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    return Harness::WindowText(GetDlgItem(optimizer, TFRM_Opt::IDC_LBL)) == L"最適化を完了しました。";
  }));
  PostMessageW(optimizer, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(optimizer); }));

  // The optimizer open again but not started, then the options: the window stays.
  optimizer = openOptimizer();
  ASSERT_NE(optimizer, nullptr);
  tick();
  tick();
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_TRUE(IsWindow(optimizer));
  EXPECT_EQ(Hint(), kStopped);
  PostMessageW(optimizer, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(optimizer); }));
  Click(TB_Option);
  const HWND options = Harness::WaitForWindow(L"TFRM_Option", L"オプション", kTimeoutMs, monitor_.Id());
  ASSERT_NE(options, nullptr);
  tick();
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_EQ(Hint(), kStopped);
  PostMessageW(options, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(options); }));

  // With no dialog left, the resting mouse sends the window back and monitoring resumes.
  tick();
  ASSERT_TRUE(WaitForHidden());
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());
  CloseMonitor();
}

// A worker that does not answer the cancel (a long file on a slow disk): the
// run-now dialog goes and the toolbar is the user's again at once; the next
// run-now waits for that worker to end before it starts its own.
TEST_F(SettingsWindowTest, ACancelledRunNowGivesTheWindowBackAtOnce) {
  WriteSettings(L"Information=0", kWorkChecked);
  StartMonitoring();
  const std::wstring taken = program_ / L"taken\\";
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(taken + L"1.done"); }));  // start-up's pass
  OpenByDoubleClick();
  const HWND toolbar = Item(IDC_TB);
  const auto runNowEnabled = [&] { return SendMessageW(toolbar, TB_ISBUTTONENABLED, TB_Now, 0) != 0; };
  const auto nowDialog = [&] { return Harness::FindTopWindow(L"TFRM_NowDlg", L"", monitor_.Id()); };
  const auto workerRunning = [] { return Harness::FindTopWindow(L"TApplication", L"Transfer") != nullptr; };
  const std::wstring hold = program_ / L"Transfer.hold";
  Harness::WriteFileBytes(hold, "");

  Click(TB_Now);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return nowDialog() && workerRunning(); }));
  EXPECT_FALSE(runNowEnabled());
  const HWND dialog = nowDialog();
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return !nowDialog() && runNowEnabled(); }));
  EXPECT_TRUE(workerRunning());
  EXPECT_TRUE(WindowOpen());

  // Again: its entries are spooled, and its worker waits for the one still running.
  Touch(std::wstring(kWork) + L"\\二回目.txt");
  Click(TB_Now);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return nowDialog() != nullptr; }));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(SpoolFolderPath() + kWorkEntry); }));
  Pause(2000);
  EXPECT_FALSE(FileExists(taken + L"refused.txt")) << "a worker was started while the other one ran";
  EXPECT_FALSE(DirectoryExists(taken + L"3"));
  DeleteFileW(hold.c_str());
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return FileExists(taken + L"3.done"); }));
  EXPECT_TRUE(FileExists(taken + L"3\\" + kWorkEntry));
  EXPECT_FALSE(FileExists(taken + L"refused.txt"));

  // The stand-in never reports the end of its pass: the dialog is cancelled.
  if (const HWND second = nowDialog())
    PostMessageW(second, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(second, IDCANCEL)));
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return !nowDialog() && runNowEnabled(); }));
  CloseMonitor();
}

}  // namespace
