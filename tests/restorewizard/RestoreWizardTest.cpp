// Mendaro.exe driven through its real window under Xvfb, from a program
// folder of its own that holds a stand-in Restore.exe (it notes each run's
// item in "Restore.runs" and fails the items listed in "Restore.fail").
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "RestoreTesting.h"
#include "TestSupport.h"
#include "RestoreWizardDriver.h"

namespace {

using namespace RestoreTesting;

constexpr wchar_t kIdentity[] = L"{2B7E4C19-5A3D-4F60-9C81-7D2E0B4A6F35}";
constexpr wchar_t kIdentityFile[] = L"D:\\karumoa\\restoretest.BID";
constexpr DWORD kTimeoutMs = RestoreWizardDriver::kTimeoutMs;

class RestoreWizard : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"BackID", kIdentity);
    Harness::SetMakerValue(L"AddressBook", L"C:\\Windows\\Application Data\\Microsoft\\Address Book\\user.wab");
    ASSERT_TRUE(CopyFileW(Harness::ProgramPath(L"Mendaro.exe").c_str(), (program() / L"Mendaro.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(Harness::StandInPath(L"Restore.exe").c_str(), (program() / L"Restore.exe").c_str(), FALSE));
    Harness::WriteFileBytes(kIdentityFile, ToAnsi(std::wstring(kIdentity) + L"\r\n"));
  }
  void TearDown() override {
    wizard_.Kill();
    for (const wchar_t* name : {L"BackID", L"AddressBook"}) Harness::SetMakerValue(name, std::nullopt);
  }

  const Harness::ScratchFolder& program() const { return machine_.Program(); }

  RestoreWizardDriver Start(std::wstring_view arguments = L"") {
    EXPECT_TRUE(wizard_.Start(L"\"" + (program() / L"Mendaro.exe") + L"\"" +
                                  (arguments.empty() ? L"" : L" " + std::wstring(arguments)),
                              program().Path()));
    return RestoreWizardDriver(wizard_.Id());
  }

  std::string Runs() const { return Harness::ReadFileBytes(program() / L"Restore.runs"); }

  Machine machine_;
  Harness::ChildProcess wizard_;
};

// Backups of accounts, the address book, messages, favorites, cookies, My
// Documents, a drive folder, files and remote access; none of rules and history.
void PrepareBackups() {
  for (const wchar_t* file : {L"REG\\5,1\\Internet Account Manager.Reg", L"REG\\5,1\\RemoteAccess.Reg",
                              L"REG\\5,1\\Location0.Reg", L"REG\\4,10\\Rules.Reg", L"OE\\Address Book\\user.wab",
                              L"OE\\Outlook Express\\Folders.dbx", L"IE\\Favorites\\a.url", L"IE\\Cookies\\index.dat",
                              L"DR\\MyDoc\\a.txt", L"DR\\E\\Data\\a.txt", L"Files\\a.txt"})
    Harness::WriteFileBytes(Machine::Backup(file), "x");
}

TEST_F(RestoreWizard, PresenceTestsTickWhatHasABackupButNeverTheNetworkItems) {
  PrepareBackups();
  const RestoreWizardDriver wizard = Start();
  EXPECT_EQ(wizard.TickedItems(), (std::vector<int>{1, 3, 4, 5, 7, 8, 12, 13}));
  EXPECT_FALSE(IsWindowEnabled(wizard.Button(L"< 戻る(&B)")));
  EXPECT_TRUE(IsWindowEnabled(wizard.Button(L"次へ >(&N)")));
  Harness::TakeScreenshot(L"restore-wizard-page0");

  // Cancel closes at once and runs nothing.
  wizard.Press(L"キャンセル");
  EXPECT_EQ(wizard_.Wait(kTimeoutMs), std::optional<DWORD>(0));
  EXPECT_EQ(Runs(), "");
}

TEST_F(RestoreWizard, MainInAnyCaseKeepsOnlyMyDocumentsAndTheSpecifiedFolders) {
  PrepareBackups();
  EXPECT_EQ(Start(L"/main").TickedItems(), (std::vector<int>{7, 8}));
  wizard_.Kill();
  // Boxes keep what the presence tests gave them: without a drive folder, only My Documents.
  Harness::RemoveTree(Machine::Backup(L"DR\\E"));
  EXPECT_EQ(Start(L"/MAIN").TickedItems(), (std::vector<int>{7}));
}

TEST_F(RestoreWizard, RunsTheTickedItemsInTheRunOrderAndListsTheirOutcome) {
  PrepareBackups();
  Harness::WriteFileBytes(program() / L"Restore.fail", "4\r\n");
  const RestoreWizardDriver wizard = Start();
  wizard.Toggle(10);  // telephony, which never starts ticked
  wizard.Toggle(12);  // no specified files this time
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(kConfirmStart, IDYES);
  ASSERT_TRUE(wizard.WaitUntilFinished(60000));

  EXPECT_EQ(Runs(), "1\r\n4\r\n3\r\n10\r\n5\r\n13\r\n7\r\n8\r\n");
  const std::vector<ResultRow> expected = {
      {L"アカウントの復元", L"完了", 1},     {L"メッセージのインポート", L"失敗しました。", 2},
      {L"アドレス帳のインポート", L"完了", 1}, {L"テレフォニーの設定復元", L"完了", 1},
      {L"お気に入りの復元", L"完了", 1},     {L"クッキーの復元", L"完了", 1},
      {L"マイドキュメントの復元", L"完了", 1}, {L"指定フォルダの復元", L"完了", 1},
  };
  EXPECT_EQ(wizard.Rows(), expected);
  EXPECT_FALSE(IsWindowEnabled(wizard.Button(L"< 戻る(&B)")));
  EXPECT_FALSE(IsWindowEnabled(wizard.Button(L"キャンセル")));
  EXPECT_TRUE(IsWindowEnabled(wizard.Button(L"完了(&E)")));
  Harness::TakeScreenshot(L"restore-wizard-page1");

  // The identity file now names this machine, and keeps its attributes.
  EXPECT_EQ(Harness::ReadFileBytes(kIdentityFile), ToAnsi(std::wstring(kIdentity) + L"\r\n5,1\r\n"));
  EXPECT_EQ(GetFileAttributesW(kIdentityFile) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

  wizard.Press(L"完了(&E)");
  wizard.Answer(kRestartQuestion, IDNO);
  EXPECT_EQ(wizard_.Wait(kTimeoutMs), std::optional<DWORD>(0));
}

TEST_F(RestoreWizard, ABackupOfAnotherWindowsVersionAsksFirst) {
  PrepareBackups();
  SetFileAttributesW(kIdentityFile, FILE_ATTRIBUTE_NORMAL);
  Harness::WriteFileBytes(kIdentityFile, ToAnsi(std::wstring(kIdentity) + L"\r\n4,10\r\n"));
  SetFileAttributesW(kIdentityFile, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  const RestoreWizardDriver wizard = Start();
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(kConfirmStart, IDNO);
  // Still on the first page.
  EXPECT_TRUE(IsWindowVisible(wizard.Box(1)));
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(kConfirmStart, IDYES);
  wizard.Answer(kOtherWindows, IDNO);
  EXPECT_TRUE(IsWindowVisible(wizard.Box(1)));
  EXPECT_EQ(Runs(), "");
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(kConfirmStart, IDYES);
  wizard.Answer(kOtherWindows, IDYES);
  ASSERT_TRUE(wizard.WaitUntilFinished(60000));
  EXPECT_EQ(Runs(), "1\r\n4\r\n3\r\n5\r\n13\r\n7\r\n8\r\n12\r\n");
  // The hidden system file was rewritten all the same.
  EXPECT_EQ(Harness::ReadFileBytes(kIdentityFile), ToAnsi(std::wstring(kIdentity) + L"\r\n5,1\r\n"));
}

TEST_F(RestoreWizard, NothingTickedStillRewritesTheIdentityFile) {
  Harness::SetMakerValue(L"BackID", std::nullopt);  // a new installation: the identity is made now
  const RestoreWizardDriver wizard = Start();
  EXPECT_TRUE(wizard.TickedItems().empty());
  wizard.Press(L"次へ >(&N)");
  wizard.Answer(kConfirmStart, IDYES);
  ASSERT_TRUE(wizard.WaitUntilFinished(60000));
  EXPECT_TRUE(wizard.Rows().empty());
  EXPECT_EQ(Runs(), "");
  const std::string text = Harness::ReadFileBytes(kIdentityFile);
  EXPECT_TRUE(text.starts_with("{") && text.ends_with("}\r\n5,1\r\n")) << text;
  EXPECT_NE(text, ToAnsi(std::wstring(kIdentity) + L"\r\n5,1\r\n"));

  // Closed from its title bar on the last page, it asks about the restart as 完了 does.
  PostMessageW(wizard.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  wizard.Answer(kRestartQuestion, IDNO);
  EXPECT_EQ(wizard_.Wait(kTimeoutMs), std::optional<DWORD>(0));
}

TEST_F(RestoreWizard, ClosedFromItsTitleBarOnTheFirstPageItEndsWithoutAsking) {
  PrepareBackups();
  const RestoreWizardDriver wizard = Start();
  PostMessageW(wizard.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(wizard_.Wait(kTimeoutMs), std::optional<DWORD>(0));
  EXPECT_EQ(Runs(), "");
}

}  // namespace
