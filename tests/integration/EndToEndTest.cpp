// A typical change, end to end, with the real programs: karumoa.exe watches a
// protected folder with "Now" on, a file is saved there, the monitor spools
// the folder and starts Transfer.exe, which copies the file to the user
// backup folder and reports on the channel while the tray hint follows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"e2etest";
constexpr wchar_t kChannel[] = L"{6E1F0A93-2D4B-4C7E-B058-3A9D1E7F2C64}";
constexpr wchar_t kIdentity[] = L"{0D8C3B5E-7A21-4F96-8E4D-C25B9A1F7E30}";
constexpr wchar_t kMonitoring[] = L"カルモア - 監視中";
constexpr wchar_t kCopyingPrefix[] = L"カルモア - コピー中 ";
constexpr wchar_t kWorkFolder[] = L"E:\\書類表";  // 表 ends in the byte of a backslash in ANSI
constexpr wchar_t kCopiedFile[] = L"D:\\karumoa\\e2etest\\DR\\E\\書類表\\報告表.txt";
constexpr DWORD kTimeoutMs = 60000;

class EndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    SetInstallValue(L"Y");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    // As after setup: D: prepared as the destination, one folder protected, "Now" on.
    ASSERT_TRUE(ForceDirectories(L"D:\\karumoa"));
    ASSERT_TRUE(ForceDirectories(kWorkFolder));
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    Harness::WriteFileBytes(GetDataFolder() + kIniName + L".ini",
                            ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\nNow=1\r\nTime=0\r\nCPU=0\r\n"
                                   L"[DRTV]\r\nCount=1\r\nITEM0=T/E:\\書類表/作成したファイルのあるフォルダ\r\n"));
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Transfer.exe", L"Karumoa.dll"}));
  }

  void TearDown() override {
    if (const HWND main = monitor_.Id() ? WaitForMainWindow(monitor_.Id()) : nullptr) {
      PostMessageW(main, WM_CLOSE, 0, 0);
      monitor_.Wait(10000);
    }
    monitor_.Kill();
    Harness::KillProcesses(L"Transfer.exe");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const wchar_t* name : {L"BackID", L"AppData"}) Harness::SetMakerValue(name, std::nullopt);
    SetInstallValue(std::nullopt);
  }

  std::wstring Hint() const {
    const HWND tray = Harness::FindTopWindow(kTrayClass, L"", monitor_.Id());
    return tray ? Harness::WindowText(tray) : L"";
  }
  static bool WorkerRunning() { return Harness::FindTopWindow(L"TApplication", L"Transfer") != nullptr; }

  // Start-up ends with a pass of the worker; it is over once the monitor
  // has watched with no worker running for a few seconds.
  bool WaitUntilSettled() {
    DWORD quietSince = GetTickCount();
    return Harness::WaitUntil(kTimeoutMs, [&] {
      if (Hint() != kMonitoring || WorkerRunning()) quietSince = GetTickCount();
      return GetTickCount() - quietSince >= 3000;
    });
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
};

TEST_F(EndToEndTest, ASavedFileIsCopiedToTheBackupDiskWhileTheTrayFollows) {
  ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" /S", program_.Path()));
  ASSERT_TRUE(WaitUntilSettled()) << "hint: " << ToAnsi(Hint());

  // Saved the way editors save: written beside, then renamed into place,
  // so that the file's time is final when the monitor hears of it.
  const std::string content = ToAnsi(L"四半期の報告表\r\n");
  const std::wstring draft = L"E:\\下書き.tmp", saved = std::wstring(kWorkFolder) + L"\\報告表.txt";
  Harness::WriteFileBytes(draft, content);
  const FILETIME written{0x5A3C0000u, 0x01D5C2A1u};  // an afternoon in January 2020
  Harness::SetFileTime(draft, written);
  ASSERT_TRUE(MoveFileW(draft.c_str(), saved.c_str()));

  std::vector<std::wstring> hints;
  const bool copied = Harness::WaitUntil(kTimeoutMs, [&] {
    const std::wstring hint = Hint();
    if (hints.empty() || hints.back() != hint) hints.push_back(hint);
    return Harness::ReadFileBytes(kCopiedFile) == content && !WorkerRunning() && hint == kMonitoring;
  });
  std::string seen;
  for (const std::wstring& hint : hints) seen += ToAnsi(hint) + " | ";
  ASSERT_TRUE(copied) << "hints: " << seen;

  const FILETIME copyTime = Harness::GetFileWriteTime(kCopiedFile);
  EXPECT_EQ(CompareFileTime(&copyTime, &written), 0);
  const auto copying = std::find_if(hints.begin(), hints.end(), [](const std::wstring& hint) {
    return hint.starts_with(kCopyingPrefix);
  });
  EXPECT_NE(copying, hints.end()) << "hints: " << seen;
  EXPECT_EQ(hints.back(), kMonitoring);
  // Nothing half-written is left beside the copy.
  EXPECT_FALSE(FileExists(L"D:\\karumoa\\e2etest\\DR\\E\\書類表\\報告表.qv~"));
  EXPECT_FALSE(FileExists(GetDataFolder() + L"spool\\DE@_書類表.e2etest"));
}

}  // namespace
