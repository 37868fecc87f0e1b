// A new user's first run with the real programs, from start to finish: the
// monitor finds no settings file and asks for the backup drive, hands over
// to the setup wizard, the wizard's automatic run writes the settings and
// starts the monitor with "/SETUP", and OK in its settings window starts the
// first backup, which brings every protected item to the backup disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "TestSupport.h"
#include "Text.h"
#include "SetupWizardDriver.h"

namespace {

constexpr wchar_t kIniName[] = L"firstrun";
constexpr wchar_t kChannel[] = L"{A3C95E10-6B7F-4D28-9E41-7F0B2C5D8A16}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kCopying[] = L"カルモア - コピー中 ";
constexpr DWORD kStepMs = 60000;
// The monitor's first pass exports the registry items, which takes a while under Wine.
constexpr DWORD kPassMs = 180000;

class FirstRunTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::SetMakerValue(L"AppData", Folder(appData_));
    Harness::SetMakerValue(L"MyDoc", Folder(myDocs_));
    for (const wchar_t* name : {L"Favorites", L"History", L"Cookies"}) Harness::SetMakerValue(name, Folder(browser_));
    Harness::SetMakerValue(L"OutlookExpress", L"");
    Harness::SetMakerValue(L"AddressBook", L"");
    Harness::SetMakerValue(L"BackupShare", L"100");
    SetInstallValue(L"Y");
    Harness::ResetDrive(L'D');
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Plandor.exe", L"Transfer.exe", L"Karumoa.dll"}));
    Harness::WriteFileBytes(myDocs_ / L"書類\\見積.txt", ToAnsi(L"見積書\r\n"));
  }

  void TearDown() override {
    for (const wchar_t* exe : {L"Plandor.exe", L"karumoa.exe", L"Transfer.exe"}) {
      for (DWORD id : Ours(exe)) {
        if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, id)) PostMessageW(main, WM_CLOSE, 0, 0);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process) continue;
        if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 255);
        CloseHandle(process);
      }
    }
    Harness::ResetDrive(L'D');
    for (const wchar_t* name : {L"BackID", L"AppData", L"MyDoc", L"Favorites", L"History", L"Cookies",
                                L"OutlookExpress", L"AddressBook", L"BackupShare"})
      Harness::SetMakerValue(name, std::nullopt);
    SetInstallValue(std::nullopt);
  }

  static std::wstring Folder(const Harness::ScratchFolder& folder) {
    return folder.Path().substr(0, folder.Path().size() - 1);
  }

  // Processes of that program started from the scratch program folder.
  std::vector<DWORD> Ours(std::wstring_view exe) const {
    std::vector<DWORD> ids;
    for (DWORD id : Harness::ProcessIds(exe))
      if (UpperCase(Harness::ProcessCommandLine(id)).find(UpperCase(program_.Path())) != std::wstring::npos)
        ids.push_back(id);
    return ids;
  }

  static std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    DirectoryEntry entry;
    for (DirectoryEnumerator list(folder); list.Next(entry);)
      if (!entry.IsFolder()) names.push_back(entry.name);
    return names;
  }

  Harness::ScratchFolder program_;
  Harness::ScratchFolder appData_;
  Harness::ScratchFolder myDocs_;
  Harness::ScratchFolder browser_;
};

TEST_F(FirstRunTest, FromTheDriveChoiceThroughTheWizardToTheFirstBackup) {
  Harness::ChildProcess firstStart;
  ASSERT_TRUE(firstStart.Start(L"\"" + (program_ / L"karumoa.exe") + L"\"", program_.Path()));

  // No settings file and no installation default: the backup drive is asked for (D: is offered).
  const HWND drive = Harness::WaitForWindow(L"TFRM_BKSelDrv", kTitle, kStepMs, firstStart.Id());
  ASSERT_NE(drive, nullptr);
  Sleep(300);
  Harness::TakeScreenshot(L"first-run-1-drive");
  PostMessageW(drive, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(firstStart.Wait(kStepMs), std::optional<DWORD>(0));
  EXPECT_EQ(IniFile(program_ / L"install.ini").ReadString(L"Main", L"BackupFolder", L""), L"D:\\");

  // The wizard the monitor handed over to, through its automatic run.
  std::vector<DWORD> wizards;
  ASSERT_TRUE(WaitFor(kStepMs, [&] { return !(wizards = Ours(L"Plandor.exe")).empty(); }));
  SetupWizardDriver wizard(wizards.front());
  ASSERT_NE(wizard.WaitForWindow(kStepMs), nullptr);
  ASSERT_TRUE(wizard.WaitForPage(L"W0", kStepMs));
  Sleep(300);
  Harness::TakeScreenshot(L"first-run-2-wizard");
  ASSERT_TRUE(wizard.Press(L"次へ >(&N)"));
  for (const wchar_t* notice : {L"TFRM_UserDicInfo", L"TFRM_Confirm"}) {
    // The input method's notice comes only where the input method is not a standard one.
    const HWND box = wizard.WaitForDialog(notice, std::wstring_view(notice) == L"TFRM_Confirm" ? kStepMs : 3000);
    if (box) SetupWizardDriver::PressIn(box, L"OK");
  }
  ASSERT_TRUE(wizard.WaitForPage(L"W11", kStepMs));
  ASSERT_TRUE(wizard.Press(L"完了(&E)"));

  // The monitor, started with "/SETUP", opens its settings window; the user
  // looks at what will be backed up and closes it with OK.
  HWND settingsWindow = nullptr;
  ASSERT_TRUE(WaitFor(kStepMs, [&] {
    for (DWORD id : Ours(L"karumoa.exe"))
      if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", kTitle, id); main && IsWindowVisible(main))
        settingsWindow = main;
    return settingsWindow != nullptr;
  })) << "no settings window";
  ASSERT_TRUE(WaitUntilSettled(settingsWindow, kStepMs));
  Sleep(300);
  Harness::TakeScreenshot(L"first-run-3-settings");
  ASSERT_TRUE(SetupWizardDriver::PressIn(settingsWindow, L"OK"));

  DWORD monitor = 0;
  ASSERT_TRUE(WaitFor(kStepMs, [&] {
    for (DWORD id : Ours(L"karumoa.exe"))
      if (Harness::FindTopWindow(kTrayClass, L"", id)) monitor = id;
    return monitor != 0;
  })) << "no monitor";
  const std::wstring commandLine = Harness::ProcessCommandLine(monitor);
  EXPECT_TRUE(commandLine.ends_with(L" /SETUP")) << ToAnsi(commandLine);

  // OK starts the first backup of everything the wizard chose: My Documents
  // reaches the backup disk without a press of 今すぐ実行, and the tray shows the copying.
  const std::wstring copy = std::wstring(L"D:\\karumoa\\") + kIniName + L"\\DR\\MyDoc\\書類\\見積.txt";
  bool copyingShown = false;
  EXPECT_TRUE(WaitFor(kPassMs, [&] {
    const HWND tray = Harness::FindTopWindow(kTrayClass, L"", monitor);
    if (tray && Harness::WindowText(tray).starts_with(kCopying)) copyingShown = true;
    return FileExists(copy);
  })) << ToAnsi(copy);
  EXPECT_EQ(Harness::ReadFileBytes(copy), ToAnsi(L"見積書\r\n"));
  EXPECT_TRUE(copyingShown);

  // Then it watches the backup disk the user chose.
  EXPECT_TRUE(WaitFor(kPassMs, [&] { return Harness::FindTopWindow(kTrayClass, kMonitoring, monitor) != nullptr; }))
      << "not watching";
  Harness::TakeScreenshot(L"first-run-4-monitor");

  const IniFile settings(GetSettingsFileName());
  EXPECT_EQ(settings.ReadString(L"Main", L"BackupFolder", L""), L"D:\\");
  EXPECT_EQ(settings.ReadString(L"Main", L"Time", L""), L"300000");
  EXPECT_EQ(settings.ReadString(L"DRTV", L"ITEM0", L""), L"T/マイドキュメント/作成したファイルのあるフォルダ");

  // Its first pass: the identity file and the registry items on the backup disk.
  const std::wstring registryFolder =
      std::wstring(L"D:\\karumoa\\") + kIniName + L"\\REG\\" + GetOSVersionText() + L"\\";
  EXPECT_TRUE(WaitFor(kPassMs, [&] { return !FilesIn(registryFolder).empty(); })) << ToAnsi(registryFolder);
  EXPECT_TRUE(FileExists(std::wstring(L"D:\\karumoa\\") + kIniName + L".BID"));
}

}  // namespace
