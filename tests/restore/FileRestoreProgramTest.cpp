// Restore.exe /FILE as a script runs it: one file or folder back from the
// mirror copy or a version, to its place or into a folder, the file it
// replaces kept in Versions, and the lines it refuses with exit code 16.
// The backup is laid out through the layout's own functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "AnsiText.h"
#include "BackupCatalog.h"
#include "FileRestoreCommand.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "RestoreTesting.h"
#include "TestSupport.h"

namespace {

using namespace RestoreTesting;
using Harness::ReadFileBytes;

constexpr UtcSeconds kBase = 13'400'000'000;  // a moment of 2025
// A specified folder on a drive this machine no longer has.
constexpr wchar_t kGoneDrive[] = L"Q:\\古いディスク";

// "YYYY-MM-DD HH:MM:SS" of a moment in this machine's local time, as a user types it.
std::wstring LocalText(UtcSeconds utc) {
  // The moment is converted with the time zone Windows is set to, then the local parts are packed
  // into a FILETIME again, because FormatLocalTime expects seconds that are already local.
  const FILETIME time = Harness::FileTimeOfSeconds(utc);
  SYSTEMTIME utcParts{}, localParts{};
  FileTimeToSystemTime(&time, &utcParts);
  SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts);
  FILETIME local{};
  SystemTimeToFileTime(&localParts, &local);
  return FormatLocalTime(UtcSecondsOf(local));
}

// Looks for the text anywhere within a line, so callers can give just the part that matters to
// them.
bool LogHas(std::wstring_view text) {
  const std::vector<std::wstring> lines = LogLines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

class FileRestore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW(Harness::ProgramPath(L"Restore.exe").c_str(), exe_.c_str(), FALSE));
    // The program learns the mail folder from this value and the test from live_.mailStore below;
    // both must name the same folder.
    Harness::SetMakerValue(L"OutlookExpress", ExcludeTrailingBackslash(mail_.Path()));
    live_.myDocuments = ExcludeTrailingBackslash(machine_.MyDocuments());
    live_.mailStore = ExcludeTrailingBackslash(mail_.Path());
    live_.specifiedFiles = {single_};
    // Count must match the number of ITEM lines under it. The folder on the missing drive is
    // listed as well, so its files count as protected although the drive is not there.
    Harness::WriteFileBytes(machine_.SettingsFile(),
                            ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\n[Files]\r\nCount=1\r\nITEM0=" + single_ +
                                   L"\r\n[DRTVL1]\r\nCount=3\r\nITEM0=マイドキュメント\r\nITEM1=" +
                                   ExcludeTrailingBackslash(folder_.Path()) + L"\r\nITEM2=" + kGoneDrive +
                                   L"\r\n"));
  }
  // The value is set apart from the settings file and so is taken back here. GoogleTest calls
  // TearDown even when an ASSERT in SetUp has failed.
  void TearDown() override { Harness::SetMakerValue(L"OutlookExpress", std::nullopt); }

  // The path is quoted here, but more is appended as it stands, so a test can pass an incomplete
  // or malformed switch. It must begin with a blank.
  std::optional<DWORD> Run(const std::wstring& path, const std::wstring& more = L"") {
    return Harness::RunProgram(L"\"" + exe_ + L"\" /FILE \"" + path + L"\"" + more);
  }
  static std::wstring At(UtcSeconds time) { return L" /AT \"" + LocalText(time) + L"\""; }
  static std::wstring To(const std::wstring& folder) { return L" /TO \"" + folder + L"\""; }

  // Members are initialized in the order they are declared: exe_ needs machine_, single_ needs
  // elsewhere_ and backup_ needs live_, so each must stay below what it uses. The contents of
  // live_ are filled in only later, by SetUp.
  Machine machine_;
  Harness::ScratchFolder folder_, mail_, elsewhere_;
  const std::wstring exe_ = machine_.Program() / L"Restore.exe";
  const std::wstring single_ = elsewhere_ / L"単独\\memo.txt";
  LiveLocations live_;
  const UserBackup backup_{live_};
};

TEST_F(FileRestore, AFileOverwrittenTwiceComesBackAsItWasAtEachOfItsThreeTimes) {
  const std::wstring report = machine_.MyDocuments() + L"書類\\報告書.doc";
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 150), "first", kBase + 100);
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 250), "second", kBase + 200);
  Harness::WriteFileAt(backup_.MirrorOf(report), "third", kBase + 300);
  Harness::WriteFileAt(report, "third", kBase + 300);

  // The newest copy written at or before the moment is chosen. At kBase + 299 that is "second",
  // written at 200, although it was displaced at 250, because "third" was written only at 300.
  // Without /AT the newest copy comes back.
  const struct {
    std::wstring at;
    const char* contents;
    UtcSeconds time;
  } cases[] = {
      {At(kBase + 100), "first", kBase + 100},  {At(kBase + 299), "second", kBase + 200},
      {At(kBase + 300), "third", kBase + 300},  {At(kBase + 120), "first", kBase + 100},
      {L"", "third", kBase + 300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(report, c.at), std::optional<DWORD>(0)) << ToAnsi(c.at);
    EXPECT_EQ(ReadFileBytes(report), c.contents) << ToAnsi(c.at);
    // The restored file carries the write time of its copy, not the time of the restore.
    EXPECT_EQ(UtcSecondsOf(Harness::GetFileWriteTime(report)), c.time);
  }
  EXPECT_TRUE(LogHas(L"ファイルを復元しました (" + LocalText(kBase + 300) + L" の版): " + report));

  // Before the oldest copy: refused, the file as it was.
  EXPECT_EQ(Run(report, At(kBase + 99)), std::optional<DWORD>(16));
  // "third" is what the last case of the table left, so the order of the cases matters here.
  EXPECT_EQ(ReadFileBytes(report), "third");
  // The oldest moment offered is the write time of the first version, kBase + 100, not the kBase +
  // 150 at which it was displaced.
  EXPECT_TRUE(LogHas(L"指定の日時より前のバックアップはありません。いちばん古いバックアップは " + LocalText(kBase + 100)));
}

TEST_F(FileRestore, TheFileItReplacesIsKeptInVersionsAndADeletedFileComesBack) {
  const std::wstring report = machine_.MyDocuments() + L"書類\\報告書.doc";
  Harness::WriteFileAt(backup_.VersionOf(report, kBase + 150), "good", kBase + 100);
  Harness::WriteFileAt(backup_.MirrorOf(report), "spoiled", kBase + 200);
  // These bytes exist nowhere in the backup, so replacing the file without keeping it first would
  // lose them.
  Harness::WriteFileAt(report, "spoiled again", kBase + 400);
  EXPECT_EQ(Run(report, At(kBase + 100)), std::optional<DWORD>(0));
  EXPECT_EQ(ReadFileBytes(report), "good");
  const std::vector<std::string> kept = backup_.Kept(report);
  // The backup held "good" as a version and "spoiled" as the mirror copy; the run adds the
  // replaced file as the third.
  EXPECT_EQ(kept, (std::vector<std::string>{"good", "spoiled", "spoiled again"}));
  // The same copy again writes and keeps nothing more.
  EXPECT_EQ(Run(report, At(kBase + 100)), std::optional<DWORD>(0));
  EXPECT_EQ(backup_.Kept(report).size(), 3u);

  // Deleted at its source and, by the optimizer, from the mirror: its version is left.
  const std::wstring gone = machine_.MyDocuments() + L"消した\\メモ.txt";
  // With no mirror copy written, the version is the only source, and it must be found without /AT
  // too.
  Harness::WriteFileAt(backup_.VersionOf(gone, kBase + 50), "deleted memo", kBase);
  EXPECT_EQ(Run(gone), std::optional<DWORD>(0));
  EXPECT_EQ(ReadFileBytes(gone), "deleted memo");
}

TEST_F(FileRestore, AFolderTreeToItsPlaceAndIntoAnotherFolder) {
  const std::wstring tree = folder_ / L"データ";
  Harness::WriteFileAt(backup_.MirrorOf(tree + L"\\a.txt"), "a", kBase + 100);
  Harness::WriteFileAt(backup_.VersionOf(tree + L"\\下\\b.txt", kBase + 250), "b old", kBase + 100);
  Harness::WriteFileAt(backup_.MirrorOf(tree + L"\\下\\b.txt"), "b new", kBase + 300);
  Harness::WriteFileAt(backup_.VersionOf(tree + L"\\消した\\c.txt", kBase + 250), "c", kBase + 200);
  Harness::WriteFileAt(tree + L"\\下\\b.txt", "b changed", kBase + 500);

  // At kBase + 200 the tree consists of a.txt and the old b.txt, both written at 100, and c.txt,
  // written at exactly 200. The newer b.txt, from 300, is too late.
  EXPECT_EQ(Run(tree, At(kBase + 200)), std::optional<DWORD>(0));
  EXPECT_EQ(ReadFileBytes(tree + L"\\a.txt"), "a");
  EXPECT_EQ(ReadFileBytes(tree + L"\\下\\b.txt"), "b old");
  EXPECT_EQ(ReadFileBytes(tree + L"\\消した\\c.txt"), "c");
  // "b changed" was the live file, now kept as a version. The next run depends on that.
  EXPECT_EQ(backup_.Kept(tree + L"\\下\\b.txt"), (std::vector<std::string>{"b old", "b new", "b changed"}));
  EXPECT_TRUE(LogHas(L"3 個のファイルを復元しました: " + tree));

  // Into another folder, the newest of each; the original place is not touched.
  const std::wstring into = elsewhere_ / L"戻し先";
  EXPECT_EQ(Run(tree, To(into)), std::optional<DWORD>(0));
  // The newest copy is now the one just kept: it was written at kBase + 500, after the mirror copy
  // from 300. The tree's own name, データ, is made again below the target folder.
  EXPECT_EQ(ReadFileBytes(into + L"\\データ\\下\\b.txt"), "b changed");
  EXPECT_EQ(ReadFileBytes(into + L"\\データ\\a.txt"), "a");
  EXPECT_EQ(ReadFileBytes(tree + L"\\下\\b.txt"), "b old");
}

TEST_F(FileRestore, ASpecifiedFileAndAMailStoreFileToTheirPlacesOrIntoAFolder) {
  Harness::WriteFileAt(backup_.MirrorOf(single_), "memo", kBase);
  // Confirms that the copy was laid out where specified files belong, so that the run below really
  // exercises that place.
  EXPECT_TRUE(IsWithinFolder(backup_.MirrorOf(single_), SpecifiedFilesFolder(kUserFolder)));
  EXPECT_EQ(Run(single_), std::optional<DWORD>(0));
  EXPECT_EQ(ReadFileBytes(single_), "memo");

  const std::wstring inbox = mail_ / L"受信トレイ.dbx";
  Harness::WriteFileAt(backup_.MirrorOf(inbox), "mail", kBase);
  const std::wstring into = elsewhere_ / L"取り出し";
  EXPECT_EQ(Run(inbox, To(into)), std::optional<DWORD>(0));
  // A single file goes straight into the target folder, without the folders it came from.
  EXPECT_EQ(ReadFileBytes(into + L"\\受信トレイ.dbx"), "mail");
  // With /TO the original place stays untouched, so the inbox does not appear in the mail store.
  EXPECT_FALSE(FileExists(inbox));
}

TEST_F(FileRestore, AFileOfADriveThatIsGoneIntoAFolder) {
  const std::wstring sheet = kGoneDrive + std::wstring(L"\\表.xls");
  Harness::WriteFileAt(backup_.MirrorOf(sheet), "sheet", kBase);
  // The backup has the copy, but its own place cannot be written without the drive. The same copy
  // comes out below once /TO names another folder.
  EXPECT_EQ(Run(sheet), std::optional<DWORD>(16));
  EXPECT_TRUE(LogHas(L"ファイルを復元できませんでした: " + sheet));
  const std::wstring into = elsewhere_ / L"取り出し";
  EXPECT_EQ(Run(sheet, To(into)), std::optional<DWORD>(0));
  EXPECT_EQ(ReadFileBytes(into + L"\\表.xls"), "sheet");
}

TEST_F(FileRestore, RefusesWithAReasonAndTouchesNothing) {
  const std::wstring report = machine_.MyDocuments() + L"書類\\報告書.doc";
  Harness::WriteFileAt(backup_.MirrorOf(report), "backup", kBase);
  const std::wstring outside = elsewhere_ / L"保護外\\a.txt";
  // A copy is really there, so this refusal comes from the check for protected places and not from
  // a failed search.
  Harness::WriteFileAt(backup_.MirrorOf(outside), "an old copy of a folder no longer protected", kBase);
  // The moment kBase - 1 is one second before the only copy. Relative paths are refused both as
  // the source and as the target of /TO.
  const struct {
    std::wstring arguments;  // after the path
    std::wstring path;
    std::wstring logged;
  } cases[] = {
      {L"", outside, L"このファイルやフォルダは保護されていないため、バックアップがありません: " + outside},
      {L"", machine_.MyDocuments() + L"ない.doc", L"このファイルやフォルダのバックアップは見つかりません: "},
      {At(kBase - 1), report, L"指定の日時より前のバックアップはありません。"},
      {L" /AT \"2025-13-01 00:00:00\"", report, L"/AT の日時は"},
      {L" /TO", report, L"/TO の後に"},
      {To(L"戻し先"), report, L"復元先のフォルダは、ドライブから始まるパスで指定してください: 戻し先"},
      {L"", L"書類\\報告書.doc", L"元のファイルは"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.path, c.arguments), std::optional<DWORD>(16)) << ToAnsi(c.logged);
    EXPECT_TRUE(LogHas(c.logged)) << ToAnsi(c.logged);
  }
  // Neither file was ever written at its live place, so finding one here would mean that a refused
  // run had restored something.
  EXPECT_FALSE(FileExists(report));
  EXPECT_FALSE(FileExists(outside));
  // Nothing was set aside either: this test writes only mirror copies, so the Versions folder
  // could come only from the program.
  EXPECT_FALSE(DirectoryExists(VersionsFolder(kUserFolder)));
}

}  // namespace
