// Plandor.exe run for real from a scratch program folder and driven through
// its window as a user drives it (SetupWizardDriver): the automatic and the
// selecting run, the start from the settings window, the ways it ends
// without writing, and the pages a short backup disk leads to. Every page
// is photographed on the way (build/test-output/wizard-*.png).
//
// The user's folders, mail store and data folder are scratch folders named
// to the support library; D: is the backup disk. Where a test needs more
// data than the disk has room for, the files are sparse: their size is
// counted without filling the disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DbxBuilder.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "SupportLib.h"
#include "TestSupport.h"
#include "Text.h"
#include "SetupWizardDriver.h"

namespace {

constexpr wchar_t kIniName[] = L"wiztest";
constexpr wchar_t kChannel[] = L"{5B0E7D21-93C4-4F6A-8D1E-2A7C9B3F6E48}";
constexpr wchar_t kInstallKey[] = L"Software\\Quorvane Inc.\\karumoa";
constexpr wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";
constexpr DWORD kPageMs = 60000;
constexpr DWORD kDialogMs = 20000;

// Texts of the wizard as a user reads them.
constexpr wchar_t kNext[] = L"次へ >(&N)";
constexpr wchar_t kBack[] = L"< 戻る(&B)";
constexpr wchar_t kFinish[] = L"完了(&E)";
constexpr wchar_t kCancel[] = L"キャンセル";
constexpr wchar_t kSelect[] = L"設定方法";
constexpr wchar_t kMessages[] = L"メッセージをバックアップしますか？";
constexpr wchar_t kMyDoc[] = L"マイドキュメントをバックアップしますか？";
constexpr wchar_t kMainExec[] = L"実行の選択";
constexpr wchar_t kChoice[] = L"選択してください";
constexpr wchar_t kMailShortA[] = L"現在のバックアップ容量では、";
constexpr wchar_t kMailShortB[] = L"指定されたサブフォルダのメールをバックアップするには容量が不足しています。";
constexpr wchar_t kImportantRemark[] = L" 「カルモア重要」フォルダのみを指定しているのにこの画面が表示される場合は、";

const std::vector<std::wstring> kMailRoot = {L"Outlook Express", L"ローカル フォルダ"};
std::vector<std::wstring> MailPath(std::initializer_list<std::wstring> below) {
  std::vector<std::wstring> path = kMailRoot;
  path.insert(path.end(), below);
  return path;
}
std::vector<std::wstring> FolderPath(std::initializer_list<std::wstring> below) {
  std::vector<std::wstring> path = {L"作成したファイルのあるフォルダ", L"マイドキュメント"};
  path.insert(path.end(), below);
  return path;
}

bool StartsWith(const std::wstring& text, std::wstring_view prefix) { return text.rfind(prefix, 0) == 0; }

class WizardWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIniName);
    Harness::SetMakerValue(L"WMID", kChannel);
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::SetMakerValue(L"AppData", ExcludeSlash(appData_.Path()));
    Harness::SetMakerValue(L"MyDoc", ExcludeSlash(myDocs_.Path()));
    Harness::SetMakerValue(L"Favorites", ExcludeSlash(favorites_.Path()));
    Harness::SetMakerValue(L"History", ExcludeSlash(history_.Path()));
    Harness::SetMakerValue(L"Cookies", ExcludeSlash(cookies_.Path()));
    Harness::SetMakerValue(L"AddressBook", store_ / L"address.wab");
    Harness::SetMakerValue(L"OutlookExec", L"");
    Harness::SetMakerValue(L"BackupShare", L"100");
    // The mail store is found through the mail program's own key.
    Harness::SetMakerValue(L"OutlookExpress", std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Identities");
    Harness::SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", ExcludeSlash(store_.Path()));
    Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
    Harness::ResetDrive(L'D');

    for (const wchar_t* file : {L"Plandor.exe", L"karumoa.exe", L"Karumoa.dll"})
      ASSERT_TRUE(CopyFileW(Harness::ProgramPath(file).c_str(), (program_ / file).c_str(), FALSE));
    WriteInstallIni("[Main]\r\nBackupFolder=D:\\\r\n");

    Harness::WriteFileBytes(myDocs_ / L"書類\\報告.txt", "report");
    Harness::WriteFileBytes(myDocs_ / L"写真\\旅行.jpg", std::string(2048, 'p'));
    Harness::WriteFileBytes(favorites_ / L"カルモア.url", "[InternetShortcut]\r\n");
    Harness::WriteFileBytes(history_ / L"index.dat", "h");
    Harness::WriteFileBytes(cookies_ / L"user@example.txt", "c");
    Harness::WriteFileBytes(store_ / L"address.wab", std::string(300, 'a'));
    WriteStore();
  }

  void TearDown() override {
    wizard_.Kill();
    EndMonitors();
    Harness::ResetDrive(L'D');
    for (const wchar_t* name : {L"BackID", L"AppData", L"MyDoc", L"Favorites", L"History", L"Cookies", L"AddressBook",
                                L"OutlookExec", L"BackupShare"})
      Harness::SetMakerValue(name, std::nullopt);
    Harness::DeleteRegKey(HKEY_CURRENT_USER, kMailKey);
    Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  }

  static std::wstring ExcludeSlash(const std::wstring& path) { return path.substr(0, path.size() - 1); }

  // The store: 仕事 and カルモア重要 below the inbox, 控え below the sent items.
  void WriteStore() {
    using Folder = DbxBuilder::Folder;
    const std::vector<Folder> folders = {{9, 4, ToAnsi(L"仕事"), ToAnsi(L"仕事.dbx")},
                                         {10, 4, ToAnsi(L"カルモア重要"), ToAnsi(L"重要.dbx")},
                                         {11, 6, ToAnsi(L"控え"), ToAnsi(L"控え.dbx")}};
    Harness::WriteFileBytes(store_ / L"folders.dbx", DbxBuilder::Store(folders, 4));
    for (const wchar_t* file : {L"受信トレイ.dbx", L"送信済みアイテム.dbx", L"仕事.dbx", L"重要.dbx", L"控え.dbx"})
      Harness::WriteFileBytes(store_ / file, std::string(1000, 'm'));
  }

  void WriteInstallIni(std::string_view text) { Harness::WriteFileBytes(program_ / L"install.ini", text); }
  static std::wstring SettingsFile() { return GetDataFolder() + kIniName + L".ini"; }
  void WriteSettings(std::wstring_view text) {
    ForceDirectories(GetDataFolder());
    Harness::WriteFileBytes(SettingsFile(), ToAnsi(text));
  }

  void StartWizard(std::wstring_view arguments = L"") {
    ASSERT_TRUE(wizard_.Start(L"\"" + (program_ / L"Plandor.exe") + L"\" " + std::wstring(arguments), program_.Path()));
    driver_ = SetupWizardDriver(wizard_.Id());
    ASSERT_NE(driver_.WaitForWindow(kDialogMs), nullptr);
    ASSERT_TRUE(driver_.WaitForPage(L"W0", kPageMs));
  }

  // Next, then the page it leads to.
  bool Next(std::wstring_view page) { return driver_.Press(kNext) && driver_.WaitForPage(page, kPageMs); }
  bool Back(std::wstring_view page) { return driver_.Press(kBack) && driver_.WaitForPage(page, kPageMs); }

  void Shot(std::wstring_view name) {
    Sleep(300);  // painted by now
    Harness::TakeScreenshot(L"wizard-" + std::wstring(name));
  }

  // The notices on the way to the last page: the input method's, when it is
  // not a standard one, then the reminder to check the settings.
  void AnswerNotices(bool photograph = false) {
    HWND notice = nullptr;
    ASSERT_TRUE(WaitFor(kDialogMs, [&] {
      notice = driver_.WaitForDialog(L"TFRM_UserDicInfo", 0);
      if (!notice) notice = driver_.WaitForDialog(L"TFRM_Confirm", 0);
      return notice != nullptr;
    }));
    if (Harness::WindowText(notice).empty()) ADD_FAILURE() << "notice without caption";
    if (driver_.WaitForDialog(L"TFRM_UserDicInfo", 0) == notice) {
      if (photograph) Shot(L"userdicinfo");
      ASSERT_TRUE(SetupWizardDriver::PressIn(notice, L"OK"));
      notice = driver_.WaitForDialog(L"TFRM_Confirm", kDialogMs);
      ASSERT_NE(notice, nullptr);
    }
    if (photograph) Shot(L"confirm");
    ASSERT_TRUE(SetupWizardDriver::PressIn(notice, L"OK"));
    ASSERT_TRUE(driver_.WaitForPage(L"W11", kPageMs));
  }

  // Presses Finish and waits for the wizard to end.
  void FinishWizard() {
    ASSERT_TRUE(driver_.Press(kFinish));
    ASSERT_EQ(wizard_.Wait(kPageMs), std::optional<DWORD>(0));
  }

  // karumoa.exe processes started from the scratch program folder.
  std::vector<DWORD> Monitors() const {
    std::vector<DWORD> ids;
    for (DWORD id : Harness::ProcessIds(L"karumoa.exe"))
      if (UpperCase(Harness::ProcessCommandLine(id)).find(UpperCase(program_.Path())) != std::wstring::npos)
        ids.push_back(id);
    return ids;
  }

  // The monitor the finish started: its command line, once it watches (its tray icon is there).
  std::wstring StartedMonitorCommandLine() {
    std::wstring commandLine;
    WaitFor(kPageMs, [&] {
      for (DWORD id : Monitors()) {
        if (!Harness::FindTopWindow(L"UiTrayIcon", L"", id)) continue;
        commandLine = Harness::ProcessCommandLine(id);
        return true;
      }
      return false;
    });
    return commandLine;
  }

  void EndMonitors() {
    for (DWORD id : Monitors()) {
      if (const HWND main = Harness::FindTopWindow(L"TFRM_Main", L"カルモア", id)) PostMessageW(main, WM_CLOSE, 0, 0);
      HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
      if (!process) continue;
      if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 255);
      CloseHandle(process);
    }
  }

  // The room the wizard finds for the backup on D: (its allowance less what
  // is used on the drive; there is no backup yet).
  static long long RoomOnD() {
    ULARGE_INTEGER available{}, total{}, free{};
    GetDiskFreeSpaceExW(L"D:\\", &available, &total, &free);
    return Support::GetBackupPossibleSize(L'D') - static_cast<long long>(total.QuadPart - free.QuadPart);
  }

  // A file of that many bytes that takes no room on the disk (sparse).
  // False where the file system would really fill it, or where the size is
  // beyond what a file may hold: the test then cannot stand for a disk that
  // large and is skipped.
  static bool MakeSparseFile(const std::wstring& path, long long bytes) {
    if (bytes > (8LL << 40)) return false;
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    ForceDirectories(folder);
    ULARGE_INTEGER before{}, after{};
    GetDiskFreeSpaceExW(folder.c_str(), &before, nullptr, nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = bytes;
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    GetDiskFreeSpaceExW(folder.c_str(), &after, nullptr, nullptr);
    if (sized && before.QuadPart - after.QuadPart < (64ULL << 20)) return true;
    DeleteFileW(path.c_str());
    return false;
  }

  Harness::ScratchFolder program_;
  Harness::ScratchFolder appData_;
  Harness::ScratchFolder myDocs_;
  Harness::ScratchFolder favorites_;
  Harness::ScratchFolder history_;
  Harness::ScratchFolder cookies_;
  Harness::ScratchFolder store_;
  Harness::ChildProcess wizard_;
  SetupWizardDriver driver_;
};

TEST_F(WizardWindowTest, AutomaticRunWritesTheDefaultsAndStartsTheMonitor) {
  StartWizard();
  EXPECT_EQ(driver_.Chosen(kSelect), 0);
  EXPECT_FALSE(driver_.Enabled(kBack));
  Shot(L"W0");
  ASSERT_TRUE(driver_.Press(kNext));
  AnswerNotices(true);
  EXPECT_FALSE(driver_.Enabled(kBack));
  EXPECT_EQ(driver_.Chosen(kMainExec), 0);
  Shot(L"W11");
  FinishWizard();

  const IniFile saved(SettingsFile());
  EXPECT_EQ(saved.ReadString(L"Main", L"BackupFolder", L""), L"D:\\");
  EXPECT_EQ(saved.ReadString(L"Main", L"Time", L""), L"300000");
  EXPECT_EQ(saved.ReadString(L"Main", L"Now", L""), L"0");
  EXPECT_EQ(saved.ReadString(L"Main", L"OETVAllCheck", L""), L"1");
  EXPECT_EQ(saved.ReadInteger(L"OETV", L"Count", -1), 8);  // the five standard folders and the three below them
  EXPECT_EQ(saved.ReadString(L"DRTV", L"ITEM0", L""), L"T/マイドキュメント/作成したファイルのあるフォルダ");
  for (const wchar_t* section : {L"OESTV", L"IETV"})
    EXPECT_EQ(saved.ReadString(section, L"ITEM1", L"") + saved.ReadString(section, L"ITEM2", L"") +
                  saved.ReadString(section, L"ITEM3", L""),
              L"TTT");
  EXPECT_TRUE(DirectoryExists(L"D:\\karumoa"));

  const std::wstring monitor = StartedMonitorCommandLine();
  EXPECT_NE(UpperCase(monitor).find(L"KARUMOA.EXE"), std::wstring::npos) << ToAnsi(monitor);
  EXPECT_TRUE(monitor.ends_with(L" /SETUP")) << ToAnsi(monitor);
}

TEST_F(WizardWindowTest, SelectingRunKeepsWhatTheUserTicked) {
  StartWizard();
  ASSERT_TRUE(driver_.Choose(kSelect, L"新規で選択しながら設定を進める"));
  ASSERT_TRUE(Next(L"W1"));
  EXPECT_TRUE(driver_.Enabled(kBack));
  ASSERT_TRUE(driver_.Choose(kMessages, L"バックアップするフォルダを選択する"));
  ASSERT_TRUE(driver_.Choose(L"ルールをバックアップしますか？", L"いいえ"));
  Shot(L"W1");
  ASSERT_TRUE(Next(L"W2"));
  ASSERT_TRUE(driver_.SetTreeNodeChecked(MailPath({L"受信トレイ(受信トレイ.dbx)", L"仕事(仕事.dbx)"}), true));
  EXPECT_EQ(driver_.TreeNodeState(MailPath({L"受信トレイ(受信トレイ.dbx)"})), 1);  // no propagation in the mail tree
  Shot(L"W2");
  ASSERT_TRUE(Next(L"W3"));
  ASSERT_TRUE(driver_.Choose(L"クッキーをバックアップしますか？", L"いいえ"));
  Shot(L"W3");
  // Back and forth keeps the answers; the mail page is built again on the way.
  ASSERT_TRUE(Back(L"W2"));
  ASSERT_TRUE(Back(L"W1"));
  EXPECT_EQ(driver_.Chosen(kMessages), 1);
  EXPECT_EQ(driver_.Chosen(L"ルールをバックアップしますか？"), 1);
  ASSERT_TRUE(Next(L"W2"));
  ASSERT_TRUE(driver_.SetTreeNodeChecked(MailPath({L"受信トレイ(受信トレイ.dbx)", L"仕事(仕事.dbx)"}), true));
  ASSERT_TRUE(Next(L"W3"));
  EXPECT_EQ(driver_.Chosen(L"クッキーをバックアップしますか？"), 1);
  ASSERT_TRUE(Next(L"W4"));
  ASSERT_TRUE(driver_.Choose(kMyDoc, L"バックアップするフォルダを選択する"));
  Shot(L"W4");
  ASSERT_TRUE(Next(L"W5"));
  EXPECT_EQ(driver_.TreeNodeState(FolderPath({})), 1);
  ASSERT_TRUE(driver_.SetTreeNodeChecked(FolderPath({L"書類"}), true));
  Shot(L"W5");
  ASSERT_TRUE(driver_.Press(kNext));
  AnswerNotices();
  FinishWizard();

  const IniFile saved(SettingsFile());
  EXPECT_EQ(saved.ReadString(L"Main", L"OETVAllCheck", L""), L"0");
  EXPECT_EQ(saved.ReadInteger(L"OETV", L"Count", -1), 1);
  EXPECT_EQ(saved.ReadString(L"OETV", L"ITEM0", L""),
            L"T/仕事(仕事.dbx)/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express");
  EXPECT_EQ(saved.ReadInteger(L"DRTV", L"Count", -1), 1);
  EXPECT_EQ(saved.ReadString(L"DRTV", L"ITEM0", L""), L"T/書類/マイドキュメント/作成したファイルのあるフォルダ");
  EXPECT_EQ(saved.ReadString(L"OESTV", L"ITEM3", L""), L"F");
  EXPECT_EQ(saved.ReadString(L"IETV", L"ITEM3", L""), L"F");
  EXPECT_EQ(saved.ReadString(L"OESTV", L"ITEM1", L""), L"T");

  const std::wstring monitor = StartedMonitorCommandLine();
  EXPECT_TRUE(monitor.ends_with(L" /SETUP")) << ToAnsi(monitor);
}

// The settings window starts the wizard with "/MAIN" (any case) and waits for it.
TEST_F(WizardWindowTest, StartedFromTheSettingsWindowItWritesAndLeaves) {
  const std::wstring existing =
      L"[Main]\r\nBackupFolder=D:\\\r\nNow=1\r\nTime=600000\r\nOETVAllCheck=0\r\n"
      L"[OETV]\r\nCount=1\r\nITEM0=T/控え(控え.dbx)/送信済みアイテム(送信済みアイテム.dbx)/ローカル フォルダ/Outlook Express\r\n"
      L"[OESTV]\r\nCount=4\r\nITEM0=F\r\nITEM1=F\r\nITEM2=T\r\nITEM3=T\r\n"
      L"[DRTVL1]\r\nCount=1\r\nITEM0=マイドキュメント\r\n[DRTV]\r\nCount=1\r\nITEM0=T/写真/マイドキュメント/作成したファイルのあるフォルダ\r\n";
  WriteSettings(existing);
  StartWizard(L"/main");
  EXPECT_EQ(driver_.Chosen(kSelect), 1);  // the current settings, automatically
  ASSERT_TRUE(driver_.Press(kNext));
  AnswerNotices();
  EXPECT_FALSE(driver_.ShowsGroup(kMainExec));
  FinishWizard();

  EXPECT_TRUE(Monitors().empty());
  const IniFile saved(SettingsFile());
  EXPECT_EQ(saved.ReadString(L"Main", L"Time", L""), L"600000");
  EXPECT_EQ(saved.ReadString(L"Main", L"Now", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"OETV", L"Count", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"OESTV", L"ITEM1", L""), L"F");
  EXPECT_EQ(saved.ReadString(L"DRTV", L"ITEM0", L""), L"T/写真/マイドキュメント/作成したファイルのあるフォルダ");
}

TEST_F(WizardWindowTest, CancelLeavesTheSettingsAsTheyWere) {
  const std::wstring existing = L"[Main]\r\nBackupFolder=D:\\\r\nTime=600000\r\n[OETV]\r\nCount=0\r\n";
  WriteSettings(existing);
  StartWizard();
  ASSERT_TRUE(driver_.Choose(kSelect, L"現在の指定を利用して選択しながら設定を進める"));
  ASSERT_TRUE(Next(L"W1"));
  EXPECT_EQ(driver_.Chosen(kMessages), 2);  // none stored
  ASSERT_TRUE(Next(L"W3"));
  ASSERT_TRUE(driver_.Press(kCancel));
  ASSERT_EQ(wizard_.Wait(kPageMs), std::optional<DWORD>(0));
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFile()), ToAnsi(existing));
  EXPECT_TRUE(Monitors().empty());
}

TEST_F(WizardWindowTest, WithoutADestinationNothingIsWritten) {
  WriteInstallIni("");
  ASSERT_TRUE(wizard_.Start(L"\"" + (program_ / L"Plandor.exe") + L"\"", program_.Path()));
  const HWND chooser = Harness::WaitForWindow(L"TFRM_SelTreeFolder", L"バックアップフォルダを指定してください。",
                                              kDialogMs, wizard_.Id());
  ASSERT_NE(chooser, nullptr);
  Shot(L"destination");
  PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
  const HWND box = Harness::WaitForDialog(L"カルモア 設定ウィザード", kDialogMs, wizard_.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_NE(Harness::FindChildWindow(box, L"Static",
                                     L"バックアップフォルダが指定されていません。\r\nウィザードを継続実行できません。\r\n終了します。"),
            nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(wizard_.Wait(kPageMs), std::optional<DWORD>(0));
  EXPECT_FALSE(FileExists(SettingsFile()));
}

// A destination without a medium leaves no room at all: the shortage
// question, and stopping there ends the wizard without saving.
TEST_F(WizardWindowTest, StoppingAtTheShortageQuestionSavesNothing) {
  Harness::RemoveMedium(L'G');
  WriteInstallIni("[Main]\r\nBackupFolder=G:\\\r\n");
  StartWizard();
  ASSERT_TRUE(driver_.Press(kNext));
  const HWND question = driver_.WaitForDialog(L"TFRM_NoBackup", kPageMs);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Harness::WindowText(question), L"バックアップ容量が足りません");
  Shot(L"nobackup");
  ASSERT_TRUE(SetupWizardDriver::PressIn(question, L"ウィザード中止"));
  ASSERT_EQ(wizard_.Wait(kPageMs), std::optional<DWORD>(0));
  EXPECT_FALSE(FileExists(SettingsFile()));
}

// Mail beyond the room: the wizard asks to reduce it, first with the inbox
// and sent items in mind, then, with a 「カルモア重要」 folder still too large,
// with that folder in mind; dropping the mail ends the choice.
TEST_F(WizardWindowTest, TooMuchMailLeadsThroughTheMailShortagePages) {
  const long long room = RoomOnD();
  ASSERT_GT(room, 0) << "D: has no room at all";
  if (!MakeSparseFile(store_ / L"受信トレイ.dbx", 2 * room) || !MakeSparseFile(store_ / L"重要.dbx", 2 * room))
    GTEST_SKIP() << "no sparse files of " << 2 * room << " bytes here";

  StartWizard();
  ASSERT_TRUE(driver_.Choose(kSelect, L"新規で選択しながら設定を進める"));
  ASSERT_TRUE(Next(L"W1"));
  ASSERT_TRUE(driver_.Choose(kMessages, L"バックアップするフォルダを選択する"));
  ASSERT_TRUE(Next(L"W2"));
  ASSERT_TRUE(driver_.SetTreeNodeChecked(MailPath({L"受信トレイ(受信トレイ.dbx)"}), true));
  ASSERT_TRUE(Next(L"W3"));
  ASSERT_TRUE(Next(L"W4"));
  ASSERT_TRUE(Next(L"W9"));  // through the analysis
  std::vector<std::wstring> labels = driver_.Labels();
  ASSERT_FALSE(labels.empty());
  EXPECT_TRUE(StartsWith(labels[0], kMailShortA)) << ToAnsi(labels[0]);
  Shot(L"W9-inbox");

  // Back leads to the My Documents page and then to the analysis, without analysing again.
  ASSERT_TRUE(Back(L"W7"));
  Shot(L"W7");
  ASSERT_TRUE(Back(L"W6"));
  Shot(L"W6");
  ASSERT_TRUE(Next(L"W9"));

  ASSERT_TRUE(driver_.Choose(kChoice, L"バックアップ対象にするサブフォルダを指定します。"));
  ASSERT_TRUE(Next(L"W2"));
  EXPECT_EQ(driver_.TreeNodeState(MailPath({L"受信トレイ(受信トレイ.dbx)", L"カルモア重要(重要.dbx)"})), 2);
  EXPECT_EQ(driver_.TreeNodeState(MailPath({L"受信トレイ(受信トレイ.dbx)"})), 1);
  Shot(L"W2-important");
  ASSERT_TRUE(Next(L"W9"));  // the important folder alone is still too large
  labels = driver_.Labels();
  ASSERT_FALSE(labels.empty());
  EXPECT_TRUE(StartsWith(labels[0], kMailShortB)) << ToAnsi(labels[0]);
  Shot(L"W9-important");

  ASSERT_TRUE(driver_.Choose(kChoice, L"すべてのメールをバックアップしません。"));
  ASSERT_TRUE(driver_.Press(kNext));
  AnswerNotices();
  ASSERT_TRUE(driver_.Choose(kMainExec, L"今は実行しません。"));
  FinishWizard();
  EXPECT_TRUE(Monitors().empty());
  const IniFile saved(SettingsFile());
  EXPECT_EQ(saved.ReadString(L"Main", L"OETVAllCheck", L""), L"0");
  EXPECT_EQ(saved.ReadString(L"OETV", L"Count", L""), L"0");
}

// My Documents beyond the room: a 「カルモア重要」 folder is made in it and
// becomes the only folder chosen.
TEST_F(WizardWindowTest, TooLargeMyDocumentsLeadToAnImportantFolder) {
  const long long room = RoomOnD();
  ASSERT_GT(room, 0) << "D: has no room at all";
  if (!MakeSparseFile(myDocs_ / L"書類\\大きな.dat", 2 * room)) GTEST_SKIP() << "no sparse files of " << 2 * room << " bytes here";

  StartWizard();
  ASSERT_TRUE(Next(L"W7"));  // the automatic mode, through the analysis
  EXPECT_EQ(driver_.Chosen(kChoice), 0);
  ASSERT_TRUE(driver_.Choose(kChoice, L"「カルモア重要」サブフォルダを作成し、重要なファイルのみバックアップできるようにします。"));
  ASSERT_TRUE(Next(L"W5"));
  EXPECT_TRUE(DirectoryExists(myDocs_ / L"カルモア重要"));
  EXPECT_EQ(driver_.TreeNodeState(FolderPath({L"カルモア重要"})), 2);
  EXPECT_EQ(driver_.TreeNodeState(FolderPath({L"書類"})), 1);
  const std::vector<std::wstring> labels = driver_.Labels();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::wstring& l) { return StartsWith(l, kImportantRemark); }));
  Shot(L"W5-important");

  ASSERT_TRUE(driver_.Press(kNext));  // analysed at once
  AnswerNotices();
  ASSERT_TRUE(driver_.Choose(kMainExec, L"今は実行しません。"));
  FinishWizard();
  const IniFile saved(SettingsFile());
  EXPECT_EQ(saved.ReadInteger(L"DRTV", L"Count", -1), 1);
  EXPECT_EQ(saved.ReadString(L"DRTV", L"ITEM0", L""), L"T/カルモア重要/マイドキュメント/作成したファイルのあるフォルダ");
}

// From W5 in the important mode the analysis runs at once. When the
// shortage question then sends the user to look at the destination, the
// wizard starts again at W0, as from W6.
TEST_F(WizardWindowTest, ReviewingTheDestinationAfterTheImportantFolderGoesBackToTheStart) {
  const long long room = RoomOnD();
  ASSERT_GT(room, 0) << "D: has no room at all";
  if (!MakeSparseFile(myDocs_ / L"書類\\大きな.dat", 2 * room)) GTEST_SKIP() << "no sparse files of " << 2 * room << " bytes here";

  StartWizard();
  ASSERT_TRUE(Next(L"W7"));
  ASSERT_TRUE(driver_.Choose(kChoice, L"「カルモア重要」サブフォルダを作成し、重要なファイルのみバックアップできるようにします。"));
  ASSERT_TRUE(Next(L"W5"));
  // From now on the drive allows the backup less than is used on it already.
  Harness::SetMakerValue(L"BackupShare", L"1");
  if (RoomOnD() > 0) GTEST_SKIP() << "D: is almost empty here: 1 percent of it still leaves room";
  const std::vector<DWORD> explorersBefore = Harness::ProcessIds(L"explorer.exe");
  ASSERT_TRUE(driver_.Press(kNext));
  const HWND question = driver_.WaitForDialog(L"TFRM_NoBackup", kPageMs);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(SetupWizardDriver::PressIn(question, L"OK"));  // "バックアップ先の内容を確認して設定をやり直す"
  EXPECT_TRUE(driver_.WaitForPage(L"W0", kPageMs)) << ToAnsi(driver_.Page());
  // And stays there: the move that ran the analysis is over.
  Sleep(2000);
  EXPECT_EQ(driver_.Page(), L"W0");
  EXPECT_FALSE(driver_.Enabled(kBack));
  Shot(L"W0-review");

  // The folder window the shell opened on D: for the look goes with the test.
  for (DWORD id : Harness::ProcessIds(L"explorer.exe")) {
    if (std::find(explorersBefore.begin(), explorersBefore.end(), id) != explorersBefore.end()) continue;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
      TerminateProcess(process, 0);
      CloseHandle(process);
    }
  }
}

}  // namespace
