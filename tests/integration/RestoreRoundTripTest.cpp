// A backup brought back after a reinstallation, with the real programs: the
// monitor and the copy worker back up My Documents, the favorites, a folder
// and a file; the user's data and the new installation's settings are gone;
// the monitor started again finds the backup and hands over to the restore
// wizard, which brings everything back through Restore.exe. Every file must
// return with its bytes and its last-write time.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AnsiText.h"
#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "SupportLib.h"
#include "TestSupport.h"
#include "RestoreWizardDriver.h"

namespace {

using RestoreTesting::RestoreWizardDriver;

constexpr wchar_t kIniName[] = L"roundtrip";
constexpr wchar_t kChannel[] = L"{8F3A1C52-6B7D-4E09-A2C4-5D1E9B7F3A60}";
constexpr wchar_t kIdentity[] = L"{C4E91B27-0D5A-4F38-B6E2-19A7D3C5F804}";
constexpr wchar_t kMyDocuments[] = L"E:\\My Documents";
constexpr wchar_t kFavorites[] = L"E:\\Favorites";
constexpr wchar_t kWorkFolder[] = L"E:\\仕事表";  // 表 ends in the byte of a backslash in ANSI
constexpr wchar_t kSpecifiedFile[] = L"E:\\単票\\見積.txt";
constexpr wchar_t kUserFolder[] = L"D:\\karumoa\\roundtrip\\";
constexpr DWORD kTimeoutMs = 120000;

struct FileState {
  std::string bytes;
  FILETIME time;
};

// Every file below a folder by its path relative to the folder.
std::map<std::wstring, FileState> Snapshot(const std::wstring& folder, const std::wstring& prefix = L"") {
  std::map<std::wstring, FileState> files;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);) {
    if (entry.IsFolder()) files.merge(Snapshot(folder + L"\\" + entry.name, prefix + entry.name + L"\\"));
    else files[prefix + entry.name] = {Harness::ReadFileBytes(folder + L"\\" + entry.name), entry.lastWrite};
  }
  return files;
}

// Same names, bytes and last-write times.
void ExpectSameFiles(const std::map<std::wstring, FileState>& expected, const std::map<std::wstring, FileState>& actual,
                     const char* what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (const auto& [name, state] : expected) {
    const auto found = actual.find(name);
    ASSERT_NE(found, actual.end()) << what << ": " << ToAnsi(name);
    EXPECT_EQ(found->second.bytes, state.bytes) << what << ": " << ToAnsi(name);
    EXPECT_EQ(CompareFileTime(&found->second.time, &state.time), 0) << what << ": " << ToAnsi(name);
  }
}

void WriteFileAt(const std::wstring& path, std::string_view bytes, DWORD minutesAgo) {
  Harness::WriteFileBytes(path, bytes);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
  time.QuadPart -= static_cast<ULONGLONG>(minutesAgo) * 60 * 10000000ull + 1234567;  // odd fractions of a second
  Harness::SetFileTime(path, {time.LowPart, time.HighPart});
}

class RestoreRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIniName);
    Harness::SetMakerValue(L"WMID", kChannel);
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AppData", appData_.Path());
    Harness::SetMakerValue(L"MyDoc", kMyDocuments);
    Harness::SetMakerValue(L"Favorites", kFavorites);
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const wchar_t* file : {L"karumoa.exe", L"Transfer.exe", L"Mendaro.exe", L"Restore.exe", L"Swapit.exe",
                                L"Karumoa.dll"})
      ASSERT_TRUE(CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE));
    // As the installer and the setup wizard leave it: the destination D:\ in
    // install.ini and the settings, what to protect, "Now" on and a check
    // timer that walks each protected folder in turn.
    Harness::WriteFileBytes(program_ / L"install.ini", "[Main]\r\nBackupFolder=D:\\\r\n");
    ASSERT_TRUE(ForceDirectories(L"D:\\karumoa"));
    ASSERT_TRUE(ForceDirectories(GetDataFolder()));
    Harness::WriteFileBytes(
        SettingsFile(),
        ToAnsi(std::wstring(L"[Main]\r\nBackupFolder=D:\\\r\nNow=1\r\nTime=1000\r\nCPU=0\r\n") +
               L"[IETV]\r\nCount=4\r\nITEM0=F\r\nITEM1=T\r\nITEM2=F\r\nITEM3=F\r\n" +
               L"[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=" + kWorkFolder + L"\r\n" +
               L"[DRTV]\r\nCount=2\r\nITEM0=T/マイドキュメント/作成したファイルのあるフォルダ\r\nITEM1=T/" + kWorkFolder +
               L"/作成したファイルのあるフォルダ\r\n" + L"[Files]\r\nCount=1\r\nITEM0=" + kSpecifiedFile + L"\r\n"));
  }

  void TearDown() override {
    for (Harness::ChildProcess* process : {&monitor_, &wizard_}) process->Kill();
    for (const wchar_t* exe : {L"Transfer.exe", L"Restore.exe", L"Mendaro.exe"}) Harness::KillProcesses(exe);
    for (wchar_t letter : {L'D', L'E'}) Harness::ResetDrive(letter);
    for (const wchar_t* name : {L"BackID", L"AppData", L"MyDoc", L"Favorites"}) Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  }

  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }

  // The user's data: nested folders, Japanese names, several sizes.
  static void MakeUserData() {
    WriteFileAt(std::wstring(kMyDocuments) + L"\\報告書.txt", ToAnsi(L"四半期の報告\r\n"), 300);
    WriteFileAt(std::wstring(kMyDocuments) + L"\\手紙\\挨拶状.txt", std::string(70000, 'a'), 200);
    WriteFileAt(std::wstring(kMyDocuments) + L"\\手紙\\古い\\下書き.txt", "draft", 100);
    WriteFileAt(std::wstring(kFavorites) + L"\\カルモア.url", "[InternetShortcut]\r\nURL=http://localhost/\r\n", 50);
    WriteFileAt(std::wstring(kFavorites) + L"\\ニュース\\天気.url", "[InternetShortcut]\r\n", 40);
    WriteFileAt(std::wstring(kWorkFolder) + L"\\予定表.csv", "day,task\r\n", 30);
    WriteFileAt(std::wstring(kWorkFolder) + L"\\資料\\図.bmp", std::string(5000, '\x42'), 20);
    WriteFileAt(kSpecifiedFile, ToAnsi(L"見積書\r\n"), 10);
  }

  static bool BackedUp(const std::map<std::wstring, FileState>& source, const std::wstring& backupFolder) {
    const auto backup = Snapshot(backupFolder);
    for (const auto& [name, state] : source) {
      const auto found = backup.find(name);
      if (found == backup.end() || found->second.bytes != state.bytes) return false;
    }
    return true;
  }

  void StartMonitor() {
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\"", program_.Path()));
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  Harness::ChildProcess monitor_;
  Harness::ChildProcess wizard_;
};

TEST_F(RestoreRoundTrip, EveryFileComesBackWithItsBytesAndTime) {
  MakeUserData();
  const auto myDocuments = Snapshot(kMyDocuments);
  const auto favorites = Snapshot(kFavorites);
  const auto work = Snapshot(kWorkFolder);
  const auto specified = Snapshot(L"E:\\単票");

  // Back up.
  StartMonitor();
  const bool backedUp = Harness::WaitUntil(kTimeoutMs, [&] {
    return BackedUp(myDocuments, std::wstring(kUserFolder) + L"DR\\MyDoc") &&
           BackedUp(favorites, std::wstring(kUserFolder) + L"IE\\Favorites") &&
           BackedUp(work, std::wstring(kUserFolder) + L"DR\\E\\仕事表") &&
           BackedUp(specified, std::wstring(kUserFolder) + L"Files");
  });
  ASSERT_TRUE(backedUp);
  const HWND main = WaitForMainWindow(monitor_.Id());
  ASSERT_TRUE(main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(monitor_.Wait(30000));
  ASSERT_TRUE(Harness::WaitUntil(30000, [] { return !Harness::FindTopWindow(L"TApplication", L"Transfer"); }));

  // Windows is installed anew: the data, the settings and the identity are gone.
  for (const wchar_t* folder : {kMyDocuments, kFavorites, kWorkFolder, L"E:\\単票"}) Harness::RemoveTree(folder);
  ASSERT_TRUE(DeleteFileW(SettingsFile().c_str()));
  Harness::SetMakerValue(L"BackID", std::nullopt);
  ASSERT_TRUE(ForceDirectories(kMyDocuments));
  ASSERT_TRUE(ForceDirectories(kFavorites));

  // The monitor finds the backup and offers the restore wizard.
  StartMonitor();
  const HWND choice = Harness::WaitForWindow(L"TFRM_WizChoice", kTitle, 30000, monitor_.Id());
  ASSERT_TRUE(choice);
  PostMessageW(choice, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(monitor_.Wait(30000));
  HWND wizardWindow = nullptr;
  ASSERT_TRUE(Harness::WaitUntil(30000, [&] {
    return (wizardWindow = Harness::FindTopWindow(L"TFRM_Main", L"カルモア ウィザード")) != nullptr;
  }));
  DWORD wizardId = 0;
  GetWindowThreadProcessId(wizardWindow, &wizardId);

  const RestoreWizardDriver wizard(wizardId);
  EXPECT_EQ(wizard.TickedItems(), (std::vector<int>{5, 7, 8, 12}));
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(RestoreTesting::kConfirmStart, IDYES);
  ASSERT_TRUE(wizard.WaitUntilFinished(kTimeoutMs));
  const std::vector<RestoreTesting::ResultRow> rows = {{L"お気に入りの復元", L"完了", 1},
                                                       {L"マイドキュメントの復元", L"完了", 1},
                                                       {L"指定フォルダの復元", L"完了", 1},
                                                       {L"指定ファイルの復元", L"完了", 1}};
  EXPECT_EQ(wizard.Rows(), rows);
  Harness::TakeScreenshot(L"restore-roundtrip-result");
  wizard.Press(L"完了(&E)");
  wizard.Answer(RestoreTesting::kRestartQuestion, IDNO);

  ExpectSameFiles(myDocuments, [&] {
    auto restored = Snapshot(kMyDocuments);
    restored.erase(L"カルモア指定\\見積.txt");  // the specified files come back here
    return restored;
  }(), "My Documents");
  ExpectSameFiles(favorites, Snapshot(kFavorites), "favorites");
  ExpectSameFiles(work, Snapshot(kWorkFolder), "specified folder");
  ExpectSameFiles(specified, Snapshot(std::wstring(kMyDocuments) + L"\\カルモア指定"), "specified file");
  // The backup now belongs to this installation.
  const std::string identity = Harness::ReadFileBytes(L"D:\\karumoa\\roundtrip.BID");
  EXPECT_NE(identity.find(ToAnsi(Support::GetRegFolder(L"BackID"))), std::string::npos);
}

}  // namespace
