// The restore tool's item routines run in this process against a prepared
// backup on D:, checked by what lands in the live folders, the registry and
// the stand-in registry editor's records, and by their result texts and codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "RestoreCopy.h"
#include "RestoreTesting.h"
#include "TestSupport.h"
#include "RestoreToolForm.h"

namespace {

using namespace RestoreTesting;
using Harness::ReadFileBytes;
using Harness::WriteFileBytes;

// The low half comes first in a FILETIME. The high halves decide the order of these three times:
// 01D0 is before 01D5, and 01D5 before 01D9.
constexpr FILETIME kBackupTime{0x5A3C0000u, 0x01D5C2A1u};  // January 2020
constexpr FILETIME kOlderTime{0x10000000u, 0x01D0C2A1u};   // 2015
constexpr FILETIME kNewerTime{0x5A3C0000u, 0x01D9C2A1u};   // 2023
constexpr wchar_t kCopyFailed[] = L"コピーに失敗しました。設定を確認してください。E:F10";

// The time is set after the bytes are written, because writing would stamp the file with the
// current time.
void WriteFileAt(const std::wstring& path, std::string_view bytes, const FILETIME& time) {
  WriteFileBytes(path, bytes);
  Harness::SetFileTime(path, time);
}

// Compares the full FILETIME, so a time that was rounded or taken from the clock during the copy
// does not pass.
bool SameTime(const std::wstring& path, const FILETIME& time) {
  const FILETIME actual = Harness::GetFileWriteTime(path);
  return CompareFileTime(&actual, &time) == 0;
}

// The registry as a user without an administrator's rights meets it: every
// write below HKEY_LOCAL_MACHINE is refused, or with everything set every write.
class RefusingRegistry : public RegistryAccess {
 public:
  // By default only HKEY_LOCAL_MACHINE refuses, which leaves the user's own keys as a way out;
  // with true there is none.
  explicit RefusingRegistry(bool everything = false) : everything_(everything) {}
  // A refusal returns ERROR_ACCESS_DENIED, the "error 5" that the log lines below expect. Writes
  // that are not refused reach the real registry, where RunOnceValue can read them back.
  LSTATUS WriteString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view value,
                      bool create) override {
    return Refuses(root) ? ERROR_ACCESS_DENIED : RegistryAccess::WriteString(root, key, name, value, create);
  }
  // Follows the same rule as WriteString, so the check made before a merge and the write itself
  // never disagree about a root.
  LSTATUS CheckWritable(HKEY root, std::wstring_view key) override {
    return Refuses(root) ? ERROR_ACCESS_DENIED : RegistryAccess::CheckWritable(root, key);
  }

 private:
  // Compares with the predefined root handle; a handle opened on a key below it would not be
  // recognised.
  bool Refuses(HKEY root) const { return everything_ || root == HKEY_LOCAL_MACHINE; }
  bool everything_;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own Machine and the
// default time limits.
class RestoreItems : public testing::Test {
 protected:
  // Runs one item as Restore.exe does.
  struct Outcome {
    std::wstring text;
    int exitCode;
  };
  // Each call makes a new tool, so no text or exit code carries over from an earlier item. The
  // limits are handed over before the run, and the registry is passed by reference, so a test's
  // RefusingRegistry has to outlive the call.
  Outcome Run(std::wstring_view argument, RegistryAccess& registry = SystemRegistry()) {
    RestoreToolForm tool(machine_.Program().Path(), registry);
    tool.SetTimeLimits(limits_);
    tool.Run(argument);
    return {tool.ResultText(), tool.ExitCode()};
  }

  Machine machine_;
  // Run reads this at each call, so a test that shortens a limit has to do it before calling Run.
  TimeLimits limits_;
};

TEST_F(RestoreItems, FavoritesOverwriteEveryFileWhoseTimeDiffersAndSkipUnfinishedCopies) {
  const std::wstring backup = Machine::Backup(L"IE\\Favorites\\");
  const std::wstring live = machine_.Favorites();
  WriteFileAt(backup + L"older.url", "backup older", kBackupTime);
  WriteFileAt(backup + L"newer.url", "backup newer", kBackupTime);
  WriteFileAt(backup + L"same.url", "backup same", kBackupTime);
  WriteFileAt(backup + L"ニュース\\新聞.url", "backup nested", kBackupTime);
  WriteFileAt(backup + L"half.qv~", "unfinished", kBackupTime);
  // The upper-case name shows that the ending of unfinished copies is recognised regardless of
  // case, and in subfolders too.
  WriteFileAt(backup + L"ニュース\\HALF.QV~", "unfinished", kBackupTime);
  WriteFileAt(live + L"older.url", "live older", kOlderTime);
  // A live file newer than the backup is replaced as well: what counts is that the times differ,
  // not which one is later.
  WriteFileAt(live + L"newer.url", "live newer", kNewerTime);
  // Same time but different bytes, so the content afterwards tells whether the file was copied or
  // skipped.
  WriteFileAt(live + L"same.url", "live same", kBackupTime);
  // Has no counterpart in the backup. The restore adds and replaces files but does not remove any.
  WriteFileAt(live + L"mine.url", "only live", kNewerTime);

  const Outcome outcome = Run(L"5");
  EXPECT_EQ(outcome.text, L"お気に入りを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  for (const auto& [name, content] : {std::pair{L"older.url", "backup older"}, {L"newer.url", "backup newer"},
                                      {L"ニュース\\新聞.url", "backup nested"}}) {
    EXPECT_EQ(ReadFileBytes(live + name), content) << ToAnsi(name);
    // The copy carries the backup's time. Another restore would therefore find the times equal and
    // skip these files.
    EXPECT_TRUE(SameTime(live + name, kBackupTime)) << ToAnsi(name);
  }
  // Equal times: the live file is taken for the same and left alone.
  EXPECT_EQ(ReadFileBytes(live + L"same.url"), "live same");
  EXPECT_EQ(ReadFileBytes(live + L"mine.url"), "only live");
  EXPECT_FALSE(FileExists(live + L"half.qv~"));
  EXPECT_FALSE(FileExists(live + L"ニュース\\HALF.QV~"));
}

// The backup is not trusted to lead anywhere else: a link or junction in it
// is passed over, and nothing is written through one below the destination.
// (Wine shows a link to a folder as one; a link to a file it shows as a plain
// file, so only folder links can be tried here.)
TEST_F(RestoreItems, LinksInTheBackupOrBelowTheDestinationAreNeverFollowed) {
  Harness::ScratchFolder outside;
  WriteFileAt(outside / L"secret\\secret.txt", "outside", kBackupTime);
  const std::wstring backup = Machine::Backup(L"IE\\Favorites\\");
  WriteFileAt(backup + L"plain.url", "plain", kBackupTime);
  // Here "sub" is a real folder in the backup, while the live "sub" becomes a link to the outside
  // folder. A copy that followed the link would create new.url there.
  WriteFileAt(backup + L"sub\\new.url", "through the link", kBackupTime);
  ForceDirectories(machine_.Favorites());
  // The links are made by the host's ln, with both paths translated. An ASSERT needs a function
  // returning void and leaves only this lambda when it fails, not the whole test.
  const auto link = [](const std::wstring& target, const std::wstring& name) {
    ASSERT_EQ(Harness::RunHost("ln -s '" + Harness::WindowsToHost(target) + "' '" + Harness::WindowsToHost(name) + "'"),
              0);
  };
  link(outside / L"secret", backup + L"linked");
  link(outside.Path(), machine_.Favorites() + L"sub");

  EXPECT_EQ(Run(L"5").text, L"お気に入りを登録しました。");
  // Shows that the copy did run, so the two absences checked below are not simply the result of
  // nothing having been copied.
  EXPECT_EQ(ReadFileBytes(machine_.Favorites() + L"plain.url"), "plain");
  EXPECT_FALSE(DirectoryExists(machine_.Favorites() + L"linked"));
  EXPECT_FALSE(FileExists(outside / L"new.url"));
}

TEST_F(RestoreItems, MyDocumentsMadeWhenMissing) {
  WriteFileAt(Machine::Backup(L"DR\\MyDoc\\手紙\\挨拶.txt"), "letter", kBackupTime);
  const Outcome outcome = Run(L"7");
  EXPECT_EQ(outcome.text, L"マイドキュメントを復元しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(machine_.MyDocuments() + L"手紙\\挨拶.txt"), "letter");
  EXPECT_TRUE(SameTime(machine_.MyDocuments() + L"手紙\\挨拶.txt", kBackupTime));
}

// Items 5, 7 and 11 say that there is no backup. The others end with the same text as after a
// successful restore, because having nothing to put back does not count as a failure for them. All
// of them return 0.
TEST_F(RestoreItems, MissingBackupsAreReportedWithoutFailing) {
  const struct {
    const wchar_t* argument;
    const wchar_t* text;
  } cases[] = {
      {L"5", L"お気に入りのバックアップがありません。"},
      {L"7", L"マイドキュメントのバックアップがありません。"},
      {L"11", L"リモートアクセスのバックアップがありません。"},
      {L"9", L"ネットワークを登録しました。"},
      {L"10", L"電話とモデムの設定を登録しました。"},
      {L"12", L"指定ファイルをを復元しました。"},
      {L"13", L"クッキーを登録しました。"},
      {L"6", L"履歴を登録しました。"},
      {L"14", L"ユーザー辞書を登録しました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToAnsi(c.argument));
    const Outcome outcome = Run(c.argument);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(outcome.exitCode, 0);
  }
  // The live folder is not even created when there is no backup to fill it from.
  EXPECT_FALSE(DirectoryExists(machine_.Favorites()));
}

TEST_F(RestoreItems, NoUserBackupFolderIsReportedAndTheRoutineStillRuns) {
  Harness::RemoveTree(kUserFolder);
  RestoreToolForm tool(machine_.Program().Path());
  // The text is already there before Run: the constructor looks for the user's backup folder. Its
  // absence alone leaves the exit code at 0.
  EXPECT_EQ(tool.ResultText(), L"バックアップフォルダを確認できません。");
  EXPECT_EQ(tool.ExitCode(), 0);
  tool.Run(L"5");
  // The item replaces the constructor's text with its own.
  EXPECT_EQ(tool.ResultText(), L"お気に入りのバックアップがありません。");
}

TEST_F(RestoreItems, UnknownArgumentsRunNothing) {
  // Gives item 5 something to restore, so an argument wrongly taken for "5" would leave a file in
  // the live folder.
  WriteFileAt(Machine::Backup(L"IE\\Favorites\\a.url"), "a", kBackupTime);
  // "0" and "15" lie just outside the items 1 to 14. "01" and " 5" would be accepted if the
  // argument were converted to a number, so they show that it is compared as text.
  for (const wchar_t* argument : {L"0", L"15", L"01", L" 5", L""}) {
    const Outcome outcome = Run(argument);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.text, L"");
  }
  EXPECT_FALSE(FileExists(machine_.Favorites() + L"a.url"));
}

TEST_F(RestoreItems, ACopyFailureIsReportedAndThenReplacedByTheClosingText) {
  WriteFileAt(Machine::Backup(L"IE\\Favorites\\locked.url"), "backup", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\Favorites\\free.url"), "backup", kBackupTime);
  WriteFileAt(machine_.Favorites() + L"locked.url", "live", kOlderTime);
  // The live file is open without sharing: the copy over it fails, the others are made.
  HANDLE locked = CreateFileW((machine_.Favorites() + L"locked.url").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  RestoreToolForm tool(machine_.Program().Path());
  RestoreCopyOptions options;
  options.overwrite = RestoreCopyOptions::Overwrite::Changed;
  // The copy is called directly as well, because the item's closing text hides its outcome. It
  // returns false for the locked file but still copies free.url.
  const bool copied = RestoreCopy(Machine::Backup(L"IE\\Favorites"), machine_.Favorites(), options);
  tool.Run(L"5");
  // The lock has to go before the checks below, since locked.url could not be opened for reading
  // while it is held without sharing. Both copies are done by now.
  CloseHandle(locked);
  EXPECT_FALSE(copied);
  EXPECT_EQ(tool.ResultText(), L"お気に入りを登録しました。");
  EXPECT_EQ(tool.ExitCode(), 0);
  EXPECT_EQ(ReadFileBytes(machine_.Favorites() + L"locked.url"), "live");
  EXPECT_EQ(ReadFileBytes(machine_.Favorites() + L"free.url"), "backup");
}

TEST_F(RestoreItems, SpecifiedFoldersGoBackToTheirDrivesWithoutOverwriting) {
  WriteFileAt(Machine::Backup(L"DR\\E\\仕事\\表.txt"), "backup table", kBackupTime);
  WriteFileAt(Machine::Backup(L"DR\\E\\仕事\\memo.txt"), "backup memo", kBackupTime);
  WriteFileAt(Machine::Backup(L"DR\\MyDoc\\doc.txt"), "my documents", kBackupTime);
  // Only a folder named by a single drive letter goes back to a drive, so neither "EE" nor "MyDoc"
  // is restored by this item.
  WriteFileAt(Machine::Backup(L"DR\\EE\\x.txt"), "not a drive", kBackupTime);
  WriteFileAt(Machine::Backup(L"DR\\E\\仕事\\表.qv~"), "unfinished", kBackupTime);
  // A tree of folders without files. It is not recreated, since folders appear on the drive only
  // where a file needs them.
  ForceDirectories(Machine::Backup(L"DR\\E\\空\\下"));
  WriteFileAt(L"E:\\仕事\\memo.txt", "live memo", kNewerTime);

  const Outcome outcome = Run(L"8");
  // The routine sets no text of its own.
  EXPECT_EQ(outcome.text, L"");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(L"E:\\仕事\\表.txt"), "backup table");
  EXPECT_TRUE(SameTime(L"E:\\仕事\\表.txt", kBackupTime));
  // Unlike the favorites, an existing file is kept here although its time differs from the
  // backup's.
  EXPECT_EQ(ReadFileBytes(L"E:\\仕事\\memo.txt"), "live memo");
  EXPECT_FALSE(DirectoryExists(L"E:\\空"));
  EXPECT_FALSE(FileExists(L"E:\\仕事\\表.qv~"));  // an unfinished copy is no file of the backup
  EXPECT_FALSE(FileExists(machine_.MyDocuments() + L"doc.txt"));
}

// A place the user may not write to never passes for restored: the item
// fails and the log says so, after everything else was put back.
TEST_F(RestoreItems, SpecifiedFoldersThatCannotBeWrittenFailTheItem) {
  WriteFileAt(Machine::Backup(L"DR\\E\\仕事\\表.txt"), "backup table", kBackupTime);
  WriteFileAt(Machine::Backup(L"DR\\E\\保護\\a.txt"), "cannot go back", kBackupTime);
  // A plain file holding the folder's name makes creating the folder fail whatever rights the test
  // runs with.
  WriteFileAt(L"E:\\保護", "a file where the folder was", kNewerTime);

  const Outcome outcome = Run(L"8");
  // This item keeps the failure text and code, where the favorites item ends with its closing text
  // and 0.
  EXPECT_EQ(outcome.text, kCopyFailed);
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_EQ(ReadFileBytes(L"E:\\仕事\\表.txt"), "backup table");
  // One line for the whole item, naming the DR folder of the backup and not the single file that
  // failed.
  EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Restore:指定フォルダに戻せなかったファイルがあります。" +
                                                  Machine::Backup(L"DR\\")});
}

TEST_F(RestoreItems, SpecifiedFilesLandInOneFolderOfMyDocumentsWithoutOverwriting) {
  WriteFileAt(Machine::Backup(L"Files\\見積.xls"), "backup estimate", kBackupTime);
  WriteFileAt(Machine::Backup(L"Files\\plan.doc"), "backup plan", kBackupTime);
  WriteFileAt(Machine::Backup(L"Files\\plan.QV~"), "unfinished", kBackupTime);
  // Only files directly in the Files folder are taken; subfolders are neither entered nor
  // recreated.
  WriteFileAt(Machine::Backup(L"Files\\sub\\deep.txt"), "not a specified file", kBackupTime);
  const std::wstring target = machine_.MyDocuments() + L"カルモア指定\\";
  // This live file is older than the backup and still stays: for this item its existence decides,
  // not its time.
  WriteFileAt(target + L"plan.doc", "live plan", kOlderTime);

  const Outcome outcome = Run(L"12");
  EXPECT_EQ(outcome.text, L"指定ファイルをを復元しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(target + L"見積.xls"), "backup estimate");
  EXPECT_TRUE(SameTime(target + L"見積.xls", kBackupTime));
  EXPECT_EQ(ReadFileBytes(target + L"plan.doc"), "live plan");
  EXPECT_FALSE(FileExists(target + L"plan.QV~"));
  EXPECT_FALSE(FileExists(target + L"deep.txt"));
  EXPECT_FALSE(DirectoryExists(target + L"sub"));
}

TEST_F(RestoreItems, CookiesAndHistoryPutTheirIndexBesideTheLiveOneAndSwapItAtTheNextStart) {
  StandInRegistryEditor editor(L"silent");
  WriteFileAt(Machine::Backup(L"IE\\Cookies\\index.dat"), "backup cookie index", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\Cookies\\user@site.txt"), "cookie", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\History.IE5\\index.dat"), "backup history index", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\History.IE5\\History.Reg"), "REGEDIT4\r\n", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\History.IE5\\MSHist01\\index.dat"), "day index", kBackupTime);

  Outcome outcome = Run(L"13");
  EXPECT_EQ(outcome.text, L"クッキーを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(machine_.Cookies() + L"user@site.txt"), "cookie");
  // The index goes in under the name index.wns, which leaves the live index.dat alone until
  // Swapit.exe exchanges them.
  EXPECT_EQ(ReadFileBytes(machine_.Cookies() + L"index.wns"), "backup cookie index");
  const std::wstring swapit = machine_.Program().Path() + L"Swapit.exe";
  // Windows runs a RunOnce value a single time. The command names the replacement first and the
  // live file second; the other way round the old index would be put over the restored one.
  EXPECT_EQ(RunOnceValue(L"KarumoaCookies"), L"\"" + swapit + L"\" \"" + machine_.Cookies() + L"index.wns\" \"" +
                                                 machine_.Cookies() + L"index.dat\"");

  outcome = Run(L"6");
  EXPECT_EQ(outcome.text, L"履歴を登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  // Only the index at the top of the history folder waits for a swap. The one in a day's subfolder
  // is copied under its own name.
  EXPECT_EQ(ReadFileBytes(machine_.History() + L"MSHist01\\index.dat"), "day index");
  EXPECT_EQ(ReadFileBytes(machine_.History() + L"index.wns"), "backup history index");
  // The cache key's export is merged from the backup, and does not stay in the live folder.
  EXPECT_FALSE(FileExists(machine_.History() + L"History.Reg"));
  EXPECT_EQ(editor.Merged(), std::vector<std::wstring>{Machine::Backup(L"IE\\History.IE5\\History.Reg")});
  EXPECT_EQ(RunOnceValue(L"KarumoaHistory"), L"\"" + swapit + L"\" \"" + machine_.History() + L"index.wns\" \"" +
                                                 machine_.History() + L"index.dat\"");
}

TEST_F(RestoreItems, TheUserDictionaryWaitsBesideTheLiveOneForTheNextStart) {
  const std::wstring ime = L"Microsoft IME Standard 2002";
  WriteFileAt(Machine::Backup(L"UserDic\\" + ime + L"\\imjp81u.dic"), "backup words", kBackupTime);
  const std::wstring dictionary = machine_.Program().Path() + L"IME\\imjp81u.dic";
  WriteFileAt(dictionary, "live words", kNewerTime);

  RestoreToolForm tool(machine_.Program().Path());
  // Calling the routine directly lets the test choose the dictionary path and the input method's
  // name, so it does not depend on what is installed.
  tool.RestoreUserDic(dictionary, ime);
  EXPECT_EQ(tool.ResultText(), L"ユーザー辞書を登録しました。");
  EXPECT_EQ(tool.ExitCode(), 0);
  // The replacement lies in the dictionary's own folder under the same name, with .dic exchanged
  // for .wns.
  const std::wstring replacement = machine_.Program().Path() + L"IME\\imjp81u.wns";
  EXPECT_EQ(ReadFileBytes(replacement), "backup words");
  EXPECT_EQ(ReadFileBytes(dictionary), "live words");
  EXPECT_EQ(RunOnceValue(L"KarumoaUserDic"),
            L"\"" + machine_.Program().Path() + L"Swapit.exe\" \"" + replacement + L"\" \"" + dictionary + L"\"");

  // No input method: nothing is placed or registered anywhere.
  DeleteRunOnceValues();
  // The tool is the same object as before, and the closing text is the usual one: without an input
  // method there is nothing to do, which is no failure.
  tool.RestoreUserDic(L"", L"");
  EXPECT_EQ(tool.ResultText(), L"ユーザー辞書を登録しました。");
  EXPECT_FALSE(RunOnceValue(L"KarumoaUserDic"));
}

// Without the rights to the machine's RunOnce key the swaps wait in the
// user's own: they replace the user's files at the user's next log-on.
TEST_F(RestoreItems, SwapsRefusedUnderTheMachineAreRegisteredForTheUsersNextLogOn) {
  WriteFileAt(Machine::Backup(L"IE\\Cookies\\index.dat"), "backup cookie index", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\History.IE5\\index.dat"), "backup history index", kBackupTime);
  const std::wstring ime = L"Microsoft IME";
  WriteFileAt(Machine::Backup(L"UserDic\\" + ime + L"\\imjp81u.dic"), "backup words", kBackupTime);
  const std::wstring dictionary = machine_.Program().Path() + L"IME\\imjp81u.dic";
  WriteFileAt(dictionary, "live words", kNewerTime);
  // Refuses only HKEY_LOCAL_MACHINE, so the second attempt under HKEY_CURRENT_USER succeeds in the
  // real registry.
  RefusingRegistry standardUser;

  EXPECT_EQ(Run(L"13", standardUser).text, L"クッキーを登録しました。");
  EXPECT_EQ(Run(L"6", standardUser).text, L"履歴を登録しました。");
  RestoreToolForm tool(machine_.Program().Path(), standardUser);
  tool.RestoreUserDic(dictionary, ime);
  EXPECT_EQ(tool.ResultText(), L"ユーザー辞書を登録しました。");
  EXPECT_EQ(tool.ExitCode(), 0);

  // Ends with the opening quote of the second argument, so the expected commands below continue
  // directly with a path.
  const std::wstring swapit = L"\"" + machine_.Program().Path() + L"Swapit.exe\" \"";
  EXPECT_EQ(RunOnceValue(L"KarumoaCookies", HKEY_CURRENT_USER),
            swapit + machine_.Cookies() + L"index.wns\" \"" + machine_.Cookies() + L"index.dat\"");
  EXPECT_EQ(RunOnceValue(L"KarumoaHistory", HKEY_CURRENT_USER),
            swapit + machine_.History() + L"index.wns\" \"" + machine_.History() + L"index.dat\"");
  EXPECT_EQ(RunOnceValue(L"KarumoaUserDic", HKEY_CURRENT_USER),
            swapit + machine_.Program().Path() + L"IME\\imjp81u.wns\" \"" + dictionary + L"\"");
  // The swap is registered in one place only; a second entry under the machine's key would start
  // it twice.
  for (const wchar_t* name : {L"KarumoaCookies", L"KarumoaHistory", L"KarumoaUserDic"})
    EXPECT_FALSE(RunOnceValue(name)) << ToAnsi(name);
  // Falling back to the user's key is a normal outcome and leaves no line in the log.
  EXPECT_TRUE(LogLines().empty());
}

// When no RunOnce key takes the swap the item has failed: the copy beside the
// live file would never be put in place.
TEST_F(RestoreItems, ASwapNoRunOnceKeyTakesFailsTheItem) {
  WriteFileAt(Machine::Backup(L"IE\\Cookies\\index.dat"), "backup cookie index", kBackupTime);
  WriteFileAt(Machine::Backup(L"IE\\History.IE5\\index.dat"), "backup history index", kBackupTime);
  const std::wstring dictionary = machine_.Program().Path() + L"IME\\imjp81u.dic";
  WriteFileAt(dictionary, "live words", kNewerTime);
  // With true both roots refuse, so the fallback that saved the items in the test above is closed
  // too.
  RefusingRegistry nothing(true);

  Outcome outcome = Run(L"13", nothing);
  EXPECT_EQ(outcome.text, L"クッキーの登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  outcome = Run(L"6", nothing);
  EXPECT_EQ(outcome.text, L"履歴の登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  RestoreToolForm tool(machine_.Program().Path(), nothing);
  tool.RestoreUserDic(dictionary, L"Microsoft IME");
  EXPECT_EQ(tool.ResultText(), L"ユーザー辞書の登録に失敗しました。");
  EXPECT_EQ(tool.ExitCode(), RestoreToolForm::kExitFailed);

  const std::wstring line =
      L"Restore:レジストリに書き込む権限がありません。HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce (error 5)";
  // One line for each of the three items. It names the user's key although the machine's key
  // refused as well, so a failed item is logged once and not once per root.
  EXPECT_EQ(LogLines(), std::vector<std::wstring>(3, line));
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const wchar_t* name : {L"KarumoaCookies", L"KarumoaHistory", L"KarumoaUserDic"})
      EXPECT_FALSE(RunOnceValue(name, root)) << ToAnsi(name);
}

// A file of keys the tool may not write is never handed to the editor, which
// would ask for rights in a prompt no one answers; the item fails and says
// which key in the log, and what may be written is still merged.
TEST_F(RestoreItems, MachineWideExportsWithoutTheRightsFailTheItemWithoutStartingTheEditor) {
  StandInRegistryEditor editor(L"silent");
  const std::wstring folder = Machine::Backup(L"REG\\5,1\\");
  // Each export has a key with a value and a subkey. The log lines expected below name the first
  // key without "\Sub", so a refused file is reported once and not for every key in it.
  const auto exportOf = [](const std::wstring& key) {
    return ToAnsi(L"REGEDIT4\r\n\r\n[" + key + L"]\r\n\"a\"=\"1\"\r\n\r\n[" + key + L"\\Sub]\r\n");
  };
  const std::wstring tcpip = L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip";
  WriteFileBytes(folder + L"Internet Settings.Reg",
                 exportOf(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"));
  WriteFileBytes(folder + L"NetTrans0000.Reg", exportOf(L"HKEY_LOCAL_MACHINE\\System\\NetTrans\\0000"));
  WriteFileBytes(folder + L"MSTCP.Reg", exportOf(L"HKEY_LOCAL_MACHINE\\System\\MSTCP"));
  WriteFileBytes(folder + L"Tcpip.Reg", exportOf(tcpip));
  WriteFileBytes(folder + L"Location0.Reg", exportOf(L"HKEY_LOCAL_MACHINE\\Software\\Telephony\\Locations\\0"));
  WriteFileBytes(folder + L"RemoteAccess.Reg", exportOf(L"HKEY_CURRENT_USER\\RemoteAccess"));
  // Splits the exports by root: those below HKEY_CURRENT_USER may be merged, those below
  // HKEY_LOCAL_MACHINE may not.
  RefusingRegistry standardUser;

  Outcome outcome = Run(L"9", standardUser);
  EXPECT_EQ(outcome.text, L"ネットワークの登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  // The one permitted export is merged although the item as a whole fails.
  EXPECT_EQ(editor.Merged(), std::vector<std::wstring>{folder + L"Internet Settings.Reg"});
  // The lines follow the merge order, and there are three of them because a refused file does not
  // stop the item from trying the next.
  EXPECT_EQ(LogLines(), (std::vector<std::wstring>{
                            L"Restore:レジストリに書き込む権限がありません。HKEY_LOCAL_MACHINE\\System\\NetTrans\\0000 (error 5)",
                            L"Restore:レジストリに書き込む権限がありません。HKEY_LOCAL_MACHINE\\System\\MSTCP (error 5)",
                            L"Restore:レジストリに書き込む権限がありません。" + tcpip + L" (error 5)"}));

  outcome = Run(L"10", standardUser);
  EXPECT_EQ(outcome.text, L"電話とモデムの設定の登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  outcome = Run(L"11", standardUser);
  EXPECT_EQ(outcome.text, L"リモートアクセスを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(editor.Merged(), (std::vector<std::wstring>{folder + L"Internet Settings.Reg", folder + L"RemoteAccess.Reg"}));

  // With the rights (an administrator's elevated restore) all of it is merged.
  outcome = Run(L"9");
  EXPECT_EQ(outcome.text, L"ネットワークを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  // The two merges from before plus the four of this run: Internet Settings, NetTrans0000, the cut
  // MSTCP and Tcpip.
  EXPECT_EQ(editor.Merged().size(), 6u);
}

TEST_F(RestoreItems, NetworkMergesItsExportsInOrderAndOnlyTheFirstKeyOfMstcp) {
  StandInRegistryEditor editor(L"silent");
  const std::wstring folder = Machine::Backup(L"REG\\5,1\\");
  for (const wchar_t* name : {L"Internet Settings.Reg", L"NetTrans0000.Reg", L"Tcpip.Reg", L"Interfaces.Reg"})
    WriteFileBytes(folder + name, "REGEDIT4\r\n");
  // Exported by the Registry Editor of Windows 2000 and later: UTF-16LE with its mark.
  const std::wstring mstcp =
      L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP]\r\n"
      L"\"HostName\"=\"事務所\"\r\n\"Comment\"=\"[x]\"\r\n\r\n"
      L"[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\Parameters]\r\n\"a\"=\"1\"\r\n"
      L"[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\Other]\r\n";
  std::string utf16 = "\xFF\xFE";
  for (wchar_t c : mstcp) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  WriteFileBytes(folder + L"MSTCP.Reg", utf16);
  // Exports of another Windows version are never merged.
  WriteFileBytes(Machine::Backup(L"REG\\4,10\\NetTrans0001.Reg"), "REGEDIT4\r\n");

  const Outcome outcome = Run(L"9");
  EXPECT_EQ(outcome.text, L"ネットワークを登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  // The cut copy of MSTCP.Reg is written here, so the export in the backup itself stays unchanged.
  const std::wstring temporary = GetDataFolder() + L"NewMSTCP.Reg";
  // MSTCP was written last but is merged third, so the order comes from the item and not from when
  // the files were made.
  EXPECT_EQ(editor.Merged(),
            (std::vector<std::wstring>{folder + L"Internet Settings.Reg", folder + L"NetTrans0000.Reg", temporary,
                                       folder + L"Tcpip.Reg", folder + L"Interfaces.Reg"}));
  // The UTF-16 export reaches the editor as ANSI and ends before the Parameters key. The "[x]"
  // value does not count as a key line, and the blank line before the cut stays.
  EXPECT_EQ(editor.MergedBytes(2),
            ToAnsi(L"Windows Registry Editor Version 5.00\r\n\r\n"
                   L"[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP]\r\n"
                   L"\"HostName\"=\"事務所\"\r\n\"Comment\"=\"[x]\"\r\n\r\n"));
  EXPECT_FALSE(FileExists(temporary));

  // Without an MSTCP export nothing is written or merged for it.
  DeleteFileW((folder + L"MSTCP.Reg").c_str());
  Run(L"9");
  // Five merges from the first run and four from the second, which has no MSTCP step.
  EXPECT_EQ(editor.Merged().size(), 9u);
}

TEST_F(RestoreItems, TelephonyMergesEveryLocation) {
  StandInRegistryEditor editor(L"silent");
  const std::wstring folder = Machine::Backup(L"REG\\5,1\\");
  // Tcpip.Reg lies in the same folder but belongs to the network item, so it must not show up
  // among the merged files.
  for (const wchar_t* name : {L"Location0.Reg", L"Location1.Reg", L"Tcpip.Reg"}) WriteFileBytes(folder + name, "x");
  const Outcome outcome = Run(L"10");
  EXPECT_EQ(outcome.text, L"電話とモデムの設定を登録しました。");
  EXPECT_EQ(outcome.exitCode, 0);
  std::vector<std::wstring> merged = editor.Merged();
  // Sorted because the order in which the locations are merged is not part of what this test
  // fixes.
  std::sort(merged.begin(), merged.end());
  EXPECT_EQ(merged, (std::vector<std::wstring>{folder + L"Location0.Reg", folder + L"Location1.Reg"}));
}

TEST_F(RestoreItems, RemoteAccessAnswersTheEditorsBoxesAndFailsWhenTheShellCannotOpenTheFile) {
  const std::wstring path = Machine::Backup(L"REG\\5,1\\RemoteAccess.Reg");
  WriteFileBytes(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\RemoteAccess]\r\n");
  {
    StandInRegistryEditor editor(L"boxes");
    const Outcome outcome = Run(L"11");
    EXPECT_EQ(outcome.text, L"リモートアクセスを登録しました。");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(editor.Merged(), std::vector<std::wstring>{path});
  }
  RemoveRegAssociation();
  const Outcome outcome = Run(L"11");
  EXPECT_EQ(outcome.text, L"リモートアクセスの登録に失敗しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
}

// A box of the same title from another program is never answered.
TEST_F(RestoreItems, OnlyTheStartedEditorsBoxesAreAnswered) {
  const std::wstring path = Machine::Backup(L"REG\\5,1\\RemoteAccess.Reg");
  WriteFileBytes(path, "REGEDIT4\r\n");
  Harness::ScratchFolder decoyFolder;
  WriteFileBytes(decoyFolder / L"other.Reg", "REGEDIT4\r\n");
  StandInRegistryEditor editor(L"boxes");
  Harness::ChildProcess decoy;
  ASSERT_TRUE(decoy.Start(L"\"" + Harness::StandInPath(L"RegEditStandIn.exe") + L"\" boxes \"" + (decoyFolder / L"other.Reg") + L"\""));
  // The decoy's box has to be open before the item runs; otherwise the tool might never meet it
  // and the test would prove nothing.
  ASSERT_TRUE(Harness::WaitForDialog(L"レジストリ エディタ", 10000, decoy.Id()));

  const Outcome outcome = Run(L"11");
  EXPECT_EQ(outcome.text, L"リモートアクセスを登録しました。");
  EXPECT_EQ(editor.Merged(), std::vector<std::wstring>{path});
  // The decoy still asks its question.
  EXPECT_TRUE(Harness::FindTopWindow(L"#32770", L"レジストリ エディタ", decoy.Id()));
  // A wait of zero milliseconds only asks whether the process has ended, and it must still be
  // running.
  EXPECT_FALSE(decoy.Wait(0));
}

// An editor that shows nothing and does not end is given up after the time
// limit (shortened here), and ended: it cannot show its question later, when
// nobody waits for it. The result says why the item failed, and so does the log.
TEST_F(RestoreItems, AnEditorThatNeverAnswersFailsTheMergeAfterTheTimeLimitAndIsEnded) {
  // Checks the default on a fresh TimeLimits, because limits_ is shortened for this test. The
  // bound is 5 * 60 * 1000 = 300000 ms.
  EXPECT_GE(TimeLimits{}.registryEditorMs, 5u * 60 * 1000);  // a slow machine's editor is waited for
  WriteFileBytes(Machine::Backup(L"REG\\5,1\\RemoteAccess.Reg"), "REGEDIT4\r\n");
  StandInRegistryEditor editor(L"mute");
  limits_.registryEditorMs = 5000;
  const ULONGLONG start = GetTickCount64();
  const Outcome outcome = Run(L"11");
  // Only the lower bound is checked: the tool must not give up early, but a slow machine may take
  // longer.
  EXPECT_GE(GetTickCount64() - start, 5000u);
  EXPECT_EQ(outcome.text, L"リモートアクセスの登録に失敗しました。\r\nレジストリ エディタの応答がないため中止しました。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_TRUE(editor.Merged().empty());
  // Looked at directly after the run without waiting, so the tool has to have ended the editor
  // before it returns.
  EXPECT_TRUE(Harness::ProcessIds(L"RegEditStandIn.exe").empty());
  EXPECT_NE(ReadFileBytes(machine_.LogFile()).find(ToAnsi(L"Restore:レジストリ エディタの応答がないため中止しました。")),
            std::string::npos);
}

// Without any destination the source paths would depend on the current
// drive: nothing runs and the item fails, after install.ini was waited for.
TEST_F(RestoreItems, NoDestinationAnywhereFailsTheItemAfterWaitingForInstallIni) {
  // The settings file exists but names no backup folder, which sends the search on to install.ini.
  WriteFileBytes(machine_.SettingsFile(), "[Main]\r\nNow=1\r\n");
  // With an empty destination the source path would begin at the root of the current drive. The
  // file put there on C: would then be restored, and the check on the favorites below would find
  // it.
  WriteFileAt(L"C:\\karumoa\\restoretest\\IE\\Favorites\\a.url", "wrong drive", kBackupTime);
  const ULONGLONG start = GetTickCount64();
  const Outcome outcome = Run(L"5");
  // At least ten seconds pass, because the item polls for install.ini with real pauses here before
  // it gives up.
  EXPECT_GE(GetTickCount64() - start, 10000u);
  EXPECT_EQ(outcome.text, L"バックアップフォルダを確認できません。");
  EXPECT_EQ(outcome.exitCode, RestoreToolForm::kExitFailed);
  EXPECT_FALSE(FileExists(machine_.Favorites() + L"a.url"));
  // This tree was made by the test itself on C:, so the test removes it. The EXPECT checks above
  // do not leave the function when they fail, so this line is still reached.
  Harness::RemoveTree(L"C:\\karumoa\\restoretest");
}

}  // namespace
