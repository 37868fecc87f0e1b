// The mail items of the restore tool, run in this process: accounts and rules
// through the stand-in registry editor, the address book and the messages
// through the stand-in mail program's menu and import dialogs under Xvfb.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "RestoreTesting.h"
#include "SupportLib.h"
#include "TestSupport.h"
#include "RestoreToolForm.h"

namespace {

using namespace RestoreTesting;
using Harness::ReadFileBytes;
using Harness::WriteFileBytes;

constexpr wchar_t kStoredIdentity[] = L"{11111111-AAAA-4BBB-8CCC-222222222222}";
constexpr wchar_t kCurrentIdentity[] = L"{99999999-DDDD-4EEE-8FFF-333333333333}";
constexpr wchar_t kMainClass[] = L"Outlook Express Browser Class";

std::string Utf16(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

std::wstring RulesExport(const std::wstring& identity) {
  return L"Windows Registry Editor Version 5.00\r\n\r\n"
         L"[HKEY_CURRENT_USER\\Identities\\" + identity + L"\\Software\\Microsoft\\Outlook Express\\5.0\\Rules\\Mail]\r\n"
         L"\"Version\"=dword:00000003\r\n\r\n"
         L"[HKEY_CURRENT_USER\\Identities\\" + identity + L"\\Software\\Microsoft\\Outlook Express\\5.0\\Rules\\Mail\\000]\r\n"
         L"\"Name\"=\"取引先 {" + L"\"\r\n";
}

class MailRestore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        CopyFileW(Harness::StandInPath(L"MailStandIn.exe").c_str(), (mailFolder_ / L"MailStandIn.exe").c_str(), FALSE));
    Harness::SetMakerValue(L"OutlookExec", mailFolder_ / L"MailStandIn.exe");
    Harness::SetMakerValue(L"AddressBook", L"C:\\Windows\\Application Data\\Microsoft\\Address Book\\user.wab");
    Harness::SetMakerValue(L"UserID", kCurrentIdentity);
    Harness::SetMakerValue(L"AssociatedID", std::nullopt);
  }
  void TearDown() override {
    Harness::KillProcesses(L"MailStandIn.exe");
    for (const wchar_t* name : {L"OutlookExec", L"AddressBook", L"UserID", L"AssociatedID"})
      Harness::SetMakerValue(name, std::nullopt);
  }

  struct Outcome {
    std::wstring text;
    int exitCode;
  };
  Outcome Run(std::wstring_view argument) {
    RestoreToolForm tool(machine_.Program().Path());
    tool.SetTimeLimits(limits_);
    tool.Run(argument);
    return {tool.ResultText(), tool.ExitCode()};
  }

  // The mail program already running, as a user would have it open.
  void StartMailProgram() {
    ASSERT_TRUE(mail_.Start(L"\"" + (mailFolder_ / L"MailStandIn.exe") + L"\""));
    ASSERT_TRUE(Harness::WaitForWindow(kMainClass, L"", 20000, mail_.Id()));
  }
  void SetMode(std::string_view mode) { WriteFileBytes(mailFolder_ / L"MailStandIn.mode", mode); }

  // What the stand-in mail program was told, line by line.
  std::vector<std::string> MailLog() const {
    std::vector<std::string> lines;
    const std::string text = ReadFileBytes(mailFolder_ / L"MailStandIn.log");
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
      end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  static std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
  }

  Machine machine_;
  TimeLimits limits_;
  Harness::ScratchFolder mailFolder_;
  Harness::ChildProcess mail_;
};

TEST_F(MailRestore, AccountsAreMergedAndTheAssociatedIdentityDropped) {
  EXPECT_EQ(Run(L"1").text, L"アカウントのバックアップがありません。");
  const std::wstring path = Machine::Backup(L"REG\\5,1\\Internet Account Manager.Reg");
  WriteFileBytes(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager]\r\n");
  Harness::SetMakerValue(L"AssociatedID", L"{OLD}");

  // The merge refused: the identity stays.
  RemoveRegAssociation();
  Outcome outcome = Run(L"1");
  EXPECT_EQ(outcome.text, L"アカウントの登録に失敗しました。(1)");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_TRUE(Support::RegExists(L"AssociatedID"));

  StandInRegistryEditor editor(L"boxes");
  outcome = Run(L"1");
  EXPECT_EQ(outcome.text, L"アカウントを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(editor.Merged(), std::vector<std::wstring>{path});
  EXPECT_FALSE(Support::RegExists(L"AssociatedID"));
  // Without the identity there is nothing to drop.
  EXPECT_EQ(Run(L"1").text, L"アカウントを登録しました。");
}

TEST_F(MailRestore, RulesAreMergedUnderTheCurrentMailIdentity) {
  EXPECT_EQ(Run(L"2").text, L"ルールのバックアップがありません。");
  const std::wstring path = Machine::Backup(L"REG\\5,1\\Rules.Reg");
  const std::wstring temporary = GetDataFolder() + L"NewRules.Reg";
  const std::wstring stored = RulesExport(kStoredIdentity), current = RulesExport(kCurrentIdentity);
  StandInRegistryEditor editor(L"silent");
  const struct {
    const char* name;
    std::string bytes;
    std::wstring merged;
  } cases[] = {
      {"UTF-16LE export", Utf16(stored), current},
      {"ANSI export", ToAnsi(stored), current},
      // The first line with "{" has no "}": the identity comes from a later line.
      {"identity on a later line", ToAnsi(L"REGEDIT4\r\n\"x\"=\"{\"\r\n" + stored),
       L"REGEDIT4\r\n\"x\"=\"{\"\r\n" + current},
      {"no identity at all", ToAnsi(L"REGEDIT4\r\n[HKEY_CURRENT_USER\\Rules]\r\n"),
       L"REGEDIT4\r\n[HKEY_CURRENT_USER\\Rules]\r\n"},
  };
  size_t merges = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, c.bytes);
    const Outcome outcome = Run(L"2");
    EXPECT_EQ(outcome.text, L"ルールを登録しました。");
    EXPECT_EQ(outcome.exitCode, 0);
    ASSERT_EQ(editor.Merged().size(), ++merges);
    EXPECT_EQ(editor.Merged().back(), temporary);
    EXPECT_EQ(editor.MergedBytes(merges - 1), ToAnsi(c.merged));
    EXPECT_FALSE(FileExists(temporary));
  }
  RemoveRegAssociation();
  const Outcome outcome = Run(L"2");
  EXPECT_EQ(outcome.text, L"ルールの登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_FALSE(FileExists(temporary));
}

TEST_F(MailRestore, TheAddressBookGoesThroughTheRunningMailProgramsImportDialog) {
  EXPECT_EQ(Run(L"3").text, L"アドレス帳のバックアップがありません。");
  const std::wstring backup = Machine::Backup(L"OE\\Address Book\\user.wab");
  WriteFileBytes(backup, "address book");
  StartMailProgram();
  const Outcome outcome = Run(L"3");
  EXPECT_EQ(outcome.text, L"アドレス帳を登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  // The tool posts the completion box's OK and ends; the mail program logs it when the click arrives.
  Harness::WaitUntil(5000, [&] { return MailLog().size() >= 4; });
  // Started by the test, not again by the tool.
  EXPECT_EQ(MailLog(), (std::vector<std::string>{"started", "address book dialog", "address book file: " + Utf8(backup),
                                                 "address book done"}));
}

TEST_F(MailRestore, MessagesAreImportedFromTheBackupStoreByAMailProgramTheToolStarts) {
  ForceDirectories(Machine::Backup(L"OE\\Outlook Express"));
  for (const char* mode : {"", "v5"}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    DeleteFileW((mailFolder_ / L"MailStandIn.log").c_str());
    const Outcome outcome = Run(L"4");
    EXPECT_EQ(outcome.text, L"メッセージを登録しました。");
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string version = *mode ? "5" : "6";
    // The tool posts the wizard's 完了 and ends; the mail program logs it when the click arrives.
    Harness::WaitUntil(5000, [&] { return MailLog().size() >= 6; });
    EXPECT_EQ(MailLog(), (std::vector<std::string>{"started", "import wizard", "program 6",
                                                   "store dialog " + version + ": store directory",
                                                   "store path: " + Utf8(Machine::Backup(L"OE\\Outlook Express")),
                                                   "messages done"}));
    Harness::KillProcesses(L"MailStandIn.exe");
  }
}

TEST_F(MailRestore, NoMailProgramOrNoBackup) {
  EXPECT_EQ(Run(L"4").text, L"メッセージのバックアップがありません。");
  ForceDirectories(Machine::Backup(L"OE\\Outlook Express"));
  WriteFileBytes(Machine::Backup(L"OE\\Address Book\\user.wab"), "address book");
  Harness::SetMakerValue(L"OutlookExec", L"");
  for (const wchar_t* item : {L"3", L"4"}) {
    const Outcome outcome = Run(item);
    EXPECT_EQ(outcome.text, L"Outlook Expressを起動できませんでした。");
    EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  }
}

// A mail program that never opens its dialog: the keys are sent again after
// each 2000 polls, and after the limit (shortened here) the item fails.
TEST_F(MailRestore, AMailProgramThatNeverOpensItsDialogFailsTheItemAfterTheLimit) {
  EXPECT_GE(TimeLimits{}.mailWindowMs, 5u * 60 * 1000);  // a slow machine's mail program is waited for
  ForceDirectories(Machine::Backup(L"OE\\Outlook Express"));
  SetMode("deaf");
  StartMailProgram();
  limits_.mailWindowMs = 15000;
  const ULONGLONG start = GetTickCount64();
  const Outcome outcome = Run(L"4");
  EXPECT_GE(GetTickCount64() - start, 15000u);
  EXPECT_EQ(outcome.text, L"メッセージの登録に失敗しました。\r\nOutlook Expressの応答がないため中止しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  const std::vector<std::string> log = MailLog();
  EXPECT_GE(std::count(log.begin(), log.end(), "menu ignored"), 2);
}

// An import that never ends: after its limit the item fails, and the import
// wizard is closed rather than left open for the user to find later.
TEST_F(MailRestore, AnImportThatNeverEndsFailsTheItemAndClosesTheWizard) {
  ForceDirectories(Machine::Backup(L"OE\\Outlook Express"));
  SetMode("endless");
  StartMailProgram();
  limits_.mailImportMs = 5000;
  const Outcome outcome = Run(L"4");
  EXPECT_EQ(outcome.text, L"メッセージの登録に失敗しました。\r\nOutlook Expressの応答がないため中止しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] {
    const std::vector<std::string> log = MailLog();
    return std::find(log.begin(), log.end(), "import wizard closed") != log.end();
  }));
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] {
    return !Harness::FindTopWindow(L"#32770", L"Outlook Express インポート", mail_.Id());
  }));
  EXPECT_TRUE(Harness::FindTopWindow(kMainClass, L"", mail_.Id()));  // the user's mail program stays
}

}  // namespace
