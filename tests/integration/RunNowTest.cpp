// Run-now with the real programs: karumoa.exe with Transfer.exe copying to
// D:, started from the settings window's tool button and from the tray;
// everything protected lands in the backup, registry snapshots included,
// and "キャンセル" right after the start leaves everything in the spool.
// Then the optimizer through the same window, on the backup that made.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "optimize/OptimizeDialog.h"
#include "runnow/RunNowDialog.h"
#include "PathText.h"
#include "settings/SettingsWindowIds.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"rntest";
constexpr wchar_t kChannel[] = L"{7A2C4E61-3B58-4D09-9F1A-6C8E2B4D0F17}";
constexpr wchar_t kIdentity[] = L"{1B3D5F70-8C2A-4E6B-A0D4-F3E5C7B9A281}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kDone[] = L"「今すぐ実行」を完了しました。";
constexpr wchar_t kUserFolder[] = L"D:\\karumoa\\rntest\\";
// A registry item of the snapshots, pointed at a key of the test's own.
constexpr wchar_t kSnapshotKey[] = L"Software\\KarumoaRunNowTest";
constexpr wchar_t kSnapshotFile[] = L"KarumoaRunNowTest.Reg";
constexpr DWORD kTimeoutMs = 60000;

// Every file below folder, as paths relative to it.
void CollectFiles(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& files) {
  DirectoryEntry entry;
  for (DirectoryEnumerator list(IncludeTrailingBackslash(folder)); list.Next(entry);) {
    if (entry.IsFolder()) CollectFiles(IncludeTrailingBackslash(folder) + entry.name, prefix + entry.name + L"\\", files);
    else files.push_back(prefix + entry.name);
  }
}
std::vector<std::wstring> FilesBelow(const std::wstring& folder) {
  std::vector<std::wstring> files;
  CollectFiles(folder, L"", files);
  return files;
}

class RunNowTest : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIniName);
    Harness::SetMakerValue(L"WMID", kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    Harness::SetMakerValue(L"InternetSettings", L"HKEY_CURRENT_USER\\" + std::wstring(kSnapshotKey));
    // The backup may take the whole disk, so however full the machine's own disk is, nothing asks first.
    Harness::SetMakerValue(L"BackupShare", L"100");
    Harness::SetRegString(HKEY_CURRENT_USER, kSnapshotKey, L"Proxy", L"代理");
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    ASSERT_TRUE(ForceDirectories(L"D:\\karumoa"));
    for (const wchar_t* file : {L"karumoa.exe", L"Transfer.exe", L"Karumoa.dll"})
      ASSERT_TRUE(CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE));
  }

  void TearDown() override {
    if (const HWND main = monitor_.Id() ? Main() : nullptr) {
      PostMessageW(main, WM_CLOSE, 0, 0);
      monitor_.Wait(10000);
    }
    monitor_.Kill();
    Harness::KillProcesses(L"Transfer.exe");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const wchar_t* name : {L"BackID", L"AppData", L"InternetSettings", L"BackupShare"})
      Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, kSnapshotKey);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  }

  // The folders protected, each with one file; the monitor started and its start-up pass over.
  // moreSettings: further sections of the settings file.
  void StartWith(const std::vector<std::wstring>& folders, std::wstring_view moreSettings = L"") {
    // The folder tree's top-level folders, then their checks.
    std::wstring tree = L"[DRTVL1]\r\nCount=" + std::to_wstring(folders.size() + 1) + L"\r\nITEM0=マイドキュメント\r\n";
    for (size_t i = 0; i < folders.size(); ++i) tree += L"ITEM" + std::to_wstring(i + 1) + L"=" + folders[i] + L"\r\n";
    tree += L"[DRTV]\r\nCount=" + std::to_wstring(folders.size()) + L"\r\n";
    for (size_t i = 0; i < folders.size(); ++i) {
      ASSERT_TRUE(ForceDirectories(folders[i]));
      Harness::WriteFileBytes(folders[i] + L"\\メモ.txt", ToAnsi(folders[i]));
      tree += L"ITEM" + std::to_wstring(i) + L"=T/" + folders[i] + L"/作成したファイルのあるフォルダ\r\n";
    }
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    Harness::WriteFileBytes(GetDataFolder() + kIniName + L".ini",
                            ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\nNow=0\r\nTime=0\r\nCPU=0\r\n" + tree +
                                   std::wstring(moreSettings)));
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
    ASSERT_TRUE(WaitUntilSettled()) << "hint: " << ToAnsi(Hint());
  }

  std::wstring Hint() const {
    const HWND tray = Tray();
    return tray ? Harness::WindowText(tray) : L"";
  }
  HWND Tray() const { return Harness::FindTopWindow(kTrayClass, L"", monitor_.Id()); }
  HWND Main() const { return WaitForMainWindow(monitor_.Id()); }
  HWND NowDialog() const { return Harness::FindTopWindow(L"TFRM_NowDlg", L"", monitor_.Id()); }
  static bool WorkerRunning() { return Harness::FindTopWindow(L"TApplication", L"Transfer") != nullptr; }
  std::wstring StatusLine() const {
    const HWND bar = GetDlgItem(Main(), IDC_SB);
    return bar ? Harness::WindowText(bar) : L"";
  }
  bool ToolButtonEnabled(int id) const {
    const HWND bar = GetDlgItem(Main(), IDC_TB);
    return (SendMessageW(bar, TB_GETSTATE, static_cast<WPARAM>(id), 0) & TBSTATE_ENABLED) != 0;
  }

  bool WaitUntilSettled() {
    DWORD quietSince = GetTickCount();
    return Harness::WaitUntil(kTimeoutMs, [&] {
      if (Hint() != kMonitoring || WorkerRunning()) quietSince = GetTickCount();
      return GetTickCount() - quietSince >= 3000;
    });
  }

  void OpenSettingsWindow() {
    PostMessageW(Tray(), WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
      return IsWindowVisible(Main()) && IsWindowEnabled(Main()) &&
             !Harness::FindTopWindow(L"TFRM_Msg", L"", monitor_.Id());
    }));
  }

  void ClickToolButton(int id) {
    const HWND main = Main();
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, IDC_TB)));
  }
  void ClickRunNow() { ClickToolButton(TB_Now); }

  // The tray menu's second item, "今すぐ実行", chosen as a user does.
  void ChooseRunNowFromTray() {
    const HWND popup = OpenTrayMenu(Tray(), monitor_.Id());
    ASSERT_NE(popup, nullptr);
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(popup, WM_KEYDOWN, key, 0);
    ASSERT_TRUE(Harness::WaitUntil(5000, [&] { return !IsWindowVisible(popup); }));
  }

  // Forgets what start-up copied: only a run-now brings it back.
  void ClearBackup() {
    Harness::RemoveTree(std::wstring(kUserFolder) + L"DR");
    Harness::RemoveTree(std::wstring(kUserFolder) + L"REG");
    ASSERT_FALSE(DirectoryExists(std::wstring(kUserFolder) + L"DR"));
  }
  static bool HasSnapshot() {
    for (const std::wstring& file : FilesBelow(std::wstring(kUserFolder) + L"REG"))
      if (file.ends_with(kSnapshotFile)) return true;
    return false;
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
};

TEST_F(RunNowTest, FromTheToolButtonEverythingLandsInTheBackupAndTheWindowStays) {
  const std::vector<std::wstring> folders = {L"E:\\書類表", L"E:\\写真\\旅行"};
  StartWith(folders);
  ClearBackup();
  OpenSettingsWindow();

  ClickRunNow();
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return NowDialog() && IsWindowVisible(NowDialog()); }));
  Harness::TakeScreenshot(L"runnow-dialog");
  EXPECT_FALSE(ToolButtonEnabled(TB_Now));
  EXPECT_FALSE(ToolButtonEnabled(TB_Opt));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !NowDialog(); }));

  EXPECT_EQ(StatusLine(), kDone);
  EXPECT_TRUE(IsWindowVisible(Main()));
  for (int id : {TB_Now, TB_Wiz, TB_Opt}) EXPECT_TRUE(ToolButtonEnabled(id)) << id;
  std::string listing;
  for (const std::wstring& file : FilesBelow(kUserFolder)) listing += ToAnsi(file) + "\n";
  for (const std::wstring& folder : folders)
    EXPECT_EQ(Harness::ReadFileBytes(std::wstring(kUserFolder) + L"DR\\E" + folder.substr(2) + L"\\メモ.txt"),
              ToAnsi(folder)) << listing;
  EXPECT_TRUE(HasSnapshot()) << "REG: " << FilesBelow(std::wstring(kUserFolder) + L"REG").size() << " files";
  Harness::TakeScreenshot(L"runnow-done");
}

TEST_F(RunNowTest, FromTheTrayTheWindowGoesBackToTheTray) {
  StartWith({L"E:\\書類表"});
  ClearBackup();

  ChooseRunNowFromTray();
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return NowDialog() != nullptr; }));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !NowDialog(); }));
  ASSERT_TRUE(Harness::WaitUntil(10000, [&] { return !IsWindowVisible(Main()); }));
  EXPECT_TRUE(FileExists(std::wstring(kUserFolder) + L"DR\\E\\書類表\\メモ.txt"));
  // Monitoring resumes at the next idle moment.
  EXPECT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Hint() == kMonitoring; })) << ToAnsi(Hint());
}

// A run-now of many files tells how far it is, in the dialog (a bar and a
// line of files and bytes) and in the tray's hint, as the worker counts them.
TEST_F(RunNowTest, ALongRunNowShowsHowFarItIsInTheDialogAndTheTray) {
  const std::wstring folder = L"E:\\書類表";
  StartWith({folder});
  constexpr int kMore = 40;
  for (int i = 0; i < kMore; ++i) Harness::WriteFileBytes(folder + L"\\資料" + std::to_wstring(i) + L".txt", "資料");
  ClearBackup();
  OpenSettingsWindow();

  ClickRunNow();
  const std::wstring files = L"/" + std::to_wstring(kMore + 1) + L" ファイル";
  std::wstring line, hint;
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    const HWND dialog = NowDialog();
    const HWND label = dialog ? GetDlgItem(dialog, TFRM_NowDlg::IDC_LBL_PASS) : nullptr;
    if (!label || !IsWindowVisible(label)) return false;
    line = Harness::WindowText(label);
    hint = Hint();
    return line.find(files) != std::wstring::npos && hint.starts_with(L"カルモア - バックアップ中 ");
  })) << ToAnsi(line) << " / " << ToAnsi(hint);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(NowDialog(), TFRM_NowDlg::IDC_PRB_PASS)));
  EXPECT_NE(hint.find(files), std::wstring::npos) << ToAnsi(hint);
  Harness::TakeScreenshot(L"runnow-dialog-long-pass");
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs * 2, [&] { return !NowDialog(); }));

  EXPECT_EQ(StatusLine(), kDone);
  for (int i = 0; i < kMore; ++i)
    EXPECT_TRUE(FileExists(std::wstring(kUserFolder) + L"DR\\E\\書類表\\資料" + std::to_wstring(i) + L".txt")) << i;
}

TEST_F(RunNowTest, CancelRightAfterTheStartStopsTheWorkerBeforeItCopies) {
  std::vector<std::wstring> folders;
  for (int i = 0; i < 24; ++i) folders.push_back(L"E:\\案件" + std::to_wstring(i));
  // The worker writes what it posts here, to tell what it did after the request.
  const std::wstring journal = appData_ / L"channel.txt";
  SetEnvironmentVariableW(L"KARUMOA_CHANNEL_JOURNAL", journal.c_str());
  StartWith(folders);
  SetEnvironmentVariableW(L"KARUMOA_CHANNEL_JOURNAL", nullptr);
  ClearBackup();
  OpenSettingsWindow();

  ClickRunNow();
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return NowDialog() != nullptr; }));
  const HWND dialog = NowDialog();
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !NowDialog() || !IsWindowVisible(NowDialog()); }));
  // The worker got the request and ended; the window is back for the user.
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !NowDialog() && !WorkerRunning(); }));
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_TRUE(ToolButtonEnabled(TB_Now));

  // The click lands while the locations are spooled, before the worker would start: nothing is
  // copied, and every entry waits in the spool for the next pass.
  size_t copied = 0;
  for (const std::wstring& folder : folders)
    copied += FileExists(std::wstring(kUserFolder) + L"DR\\E" + folder.substr(2) + L"\\メモ.txt");
  EXPECT_EQ(copied, 0u) << "the worker copied after the cancel; it posted:\n" << Harness::ReadFileBytes(journal);
  EXPECT_GE(FilesBelow(GetDataFolder() + L"spool").size(), folders.size());
}

TEST_F(RunNowTest, OptimizeRemovesTheBackupOfWhatIsNoLongerProtectedAndKeepsTheRest) {
  const std::wstring user = kUserFolder;
  ASSERT_TRUE(ForceDirectories(L"E:\\"));
  Harness::WriteFileBytes(L"E:\\一覧.txt", "list");
  StartWith({L"E:\\書類表"}, L"[Files]\r\nCount=1\r\nITEM0=E:\\一覧.txt\r\n");
  // The copy of a protected file, whether or not the start-up pass made it already.
  const std::wstring kept = user + L"DR\\E\\書類表\\メモ.txt";
  Harness::WriteFileBytes(kept, ToAnsi(L"E:\\書類表"));
  // Left over from an earlier selection: a file since deleted at its source, a folder and a
  // drive no longer protected, a specified file taken off the list.
  const std::vector<std::wstring> stale = {user + L"DR\\E\\書類表\\消えた.txt", user + L"DR\\E\\旧案件\\古い.txt",
                                           user + L"DR\\F\\外付け\\写真.jpg", user + L"Files\\削除済み.txt"};
  for (const std::wstring& file : stale) Harness::WriteFileBytes(file, "old");
  Harness::WriteFileBytes(user + L"Files\\一覧.txt", "list");
  OpenSettingsWindow();

  ClickToolButton(TB_Opt);
  const HWND dialog = Harness::WaitForWindow(L"TFRM_Opt", L"最適化", kTimeoutMs, monitor_.Id());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(ToolButtonEnabled(TB_Now));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(TFRM_Opt::IDC_BTN_START, BN_CLICKED), 0);
  const HWND confirm = Harness::WaitForDialog(kTitle, kTimeoutMs, monitor_.Id());
  ASSERT_NE(confirm, nullptr);
  // Nothing is deleted before the answer.
  for (const std::wstring& file : stale) EXPECT_TRUE(FileExists(file)) << ToAnsi(file);
  PostMessageW(confirm, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
    return Harness::WindowText(GetDlgItem(dialog, TFRM_Opt::IDC_LBL)) == L"最適化を完了しました。";
  }));
  const auto rows = Harness::ListViewRows(GetDlgItem(dialog, TFRM_Opt::IDC_LV));
  ASSERT_EQ(rows.size(), 9u);
  for (const auto& row : rows) EXPECT_EQ(row.at(1), L"完了") << ToAnsi(row.at(0));
  EXPECT_EQ(StatusLine(), L"最適化を完了しました。");
  Harness::TakeScreenshot(L"optimize-real-finished");

  for (const std::wstring& file : stale) EXPECT_FALSE(FileExists(file)) << ToAnsi(file);
  EXPECT_FALSE(DirectoryExists(user + L"DR\\F"));
  EXPECT_FALSE(DirectoryExists(user + L"DR\\E\\旧案件"));
  EXPECT_EQ(Harness::ReadFileBytes(kept), ToAnsi(L"E:\\書類表"));
  EXPECT_EQ(Harness::ReadFileBytes(user + L"Files\\一覧.txt"), "list");

  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(ToolButtonEnabled(TB_Opt));
}

}  // namespace
