// Previous versions: their names both ways, where they lie, when a
// displaced copy becomes one, and the move that makes one.
#include "BackupVersions.h"

#include <gtest/gtest.h>

namespace {
// With the closing backslash; VersionsFolder is also tried without it.
const std::wstring kUser = L"D:\\karumoa\\alice\\";
// 2026-12-17 04:40:05 UTC.
constexpr UtcSeconds kDecember17 = 13441956005;
}  // namespace

TEST(BackupVersions, TimesAreWholeSecondsOfUtcSince1601) {
  // A file time counts units of 100 nanoseconds, ten million to the second, so dropping the last
  // seven digits gives the seconds.
  EXPECT_EQ(UtcSecondsOfFileTime(134419560050000000ull), kDecember17);
  // One unit short of the next second; rounding would give 04:40:06.
  EXPECT_EQ(UtcSecondsOfFileTime(134419560059999999ull), kDecember17);  // parts of a second are cut off
  // Each pair is checked in both directions, as a version's time is known again only from its
  // name. The last two are one second apart, across the end of a leap day.
  const struct {
    UtcSeconds time;
    const wchar_t* text;
  } cases[] = {
      {0, L"1601_01_01 00_00_00"},
      {kDecember17, L"2026_12_17 04_40_05"},
      {13353724799, L"2024_02_29 23_59_59"},  // a leap day
      {13353724800, L"2024_03_01 00_00_00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatVersionTime(c.time), c.text);
    EXPECT_EQ(ParseVersionTime(c.text), c.time) << c.text;
  }
  // Dates have to exist, not just have the right form: 2026 is no leap year, nor is 2100, being a
  // century not divisible by 400. Hour 24, minute 60 and years before 1601 are refused, and so is
  // any other separator or a missing digit.
  for (const wchar_t* text : {L"2026_02_29 00_00_00", L"2100_02_29 00_00_00", L"2026_13_01 00_00_00",
                              L"2026_12_17 24_00_00", L"2026_12_17 04_60_05", L"1600_12_31 23_59_59",
                              L"2026-12-17 04_40_05", L"2026_12_17_04_40_05", L"2026_12_17 4_40_05", L""})
    EXPECT_FALSE(ParseVersionTime(text)) << text;
}

TEST(BackupVersions, TheTimeGoesBeforeTheExtensionAndASecondVersionOfTheSecondIsNumbered) {
  // Only the last dot starts an extension, so "archive.tar.gz" is split before "gz", and a dot at
  // the very front, as in ".profile", starts none. Sequence 1 is left unwritten; numbers begin
  // with (2).
  const struct {
    const wchar_t* file;
    int sequence;
    const wchar_t* version;
  } cases[] = {
      {L"報告書.doc", 1, L"報告書 (2026_12_17 04_40_05 UTC).doc"},
      {L"報告書.doc", 2, L"報告書 (2026_12_17 04_40_05 UTC) (2).doc"},
      {L"報告書.doc", 12, L"報告書 (2026_12_17 04_40_05 UTC) (12).doc"},
      {L"archive.tar.gz", 1, L"archive.tar (2026_12_17 04_40_05 UTC).gz"},
      {L"README", 1, L"README (2026_12_17 04_40_05 UTC)"},
      {L".profile", 1, L".profile (2026_12_17 04_40_05 UTC)"},
      {L"Café 한글 €.txt", 1, L"Café 한글 € (2026_12_17 04_40_05 UTC).txt"},  // outside code page 932
      // A copy whose own name looks like a version has versions all the same.
      {L"x (2020_01_01 00_00_00 UTC).txt", 3, L"x (2020_01_01 00_00_00 UTC) (2026_12_17 04_40_05 UTC) (3).txt"},
  };
  for (const auto& c : cases) {
    const VersionStamp stamp{kDecember17, c.sequence};
    EXPECT_EQ(VersionName(c.file, stamp), c.version);
    const std::optional<ParsedVersion> parsed = ParseVersionName(c.version);
    ASSERT_TRUE(parsed) << c.version;
    // Parsing takes off the last stamp only. From "x (2020...) (2026...) (3).txt" the name "x
    // (2020...).txt" is left, with the 2020 time still a part of it.
    EXPECT_EQ(parsed->fileName, c.file);
    EXPECT_EQ(parsed->stamp, stamp);
  }
}

// Only what VersionName makes is a version: the retention deletes nothing else.
TEST(BackupVersions, NamesThatAreNotVersions) {
  // A stamp has exactly one spelling: "(1)", "(02)" and "(0)" are refused because VersionName
  // never writes them. The time must stand directly before the extension, after a blank and a name
  // that is not empty.
  for (const wchar_t* name : {
           L"報告書.doc",
           L"x (2020_01_01 00_00_00 UTC).txt",        // taken as a version of "x.txt", until...
           L"報告書 (2026_12_17 04_40_05 UTC)x.doc",  // something between the time and the extension
           L"a.b (2026_12_17 04_40_05 UTC)",          // the time after the extension
           L"x (2026_02_30 00_00_00 UTC).txt",
           L"x (2026_12_17 04_40_05 utc).txt",
           L"x (2026_12_17 04_40_05 UTC) (1).txt",    // the first of a second has no number
           L"x (2026_12_17 04_40_05 UTC) (02).txt",
           L"x (2026_12_17 04_40_05 UTC) (0).txt",
           L"x (2026_12_17 04_40_05 UTC) (two).txt",
           L"x(2026_12_17 04_40_05 UTC).txt",
           L" (2026_12_17 04_40_05 UTC).txt",
           L"desktop.ini",
           L"",
       }) {
    const std::optional<ParsedVersion> parsed = ParseVersionName(name);
    // The name alone cannot tell such a file from a real version of "x.txt", so parsing accepts
    // it; every other row must fail.
    if (std::wstring_view(name) == L"x (2020_01_01 00_00_00 UTC).txt") {
      ASSERT_TRUE(parsed);  // a version name of x.txt indeed
      EXPECT_EQ(parsed->fileName, L"x.txt");
      continue;
    }
    EXPECT_FALSE(parsed) << name;
  }
}

TEST(BackupVersions, VersionsLieBesideTheMirrorUnderTheCopysOwnPath) {
  EXPECT_EQ(VersionsFolder(kUser), kUser + L"Versions\\");
  // The trailing backslash of the user backup folder may be missing.
  EXPECT_EQ(VersionsFolder(L"D:\\karumoa\\alice"), kUser + L"Versions\\");
  const struct {
    std::wstring copy;
    std::wstring version;
  } cases[] = {
      {kUser + L"DR\\C\\Data\\報告書.doc", kUser + L"Versions\\DR\\C\\Data\\報告書 (2026_12_17 04_40_05 UTC).doc"},
      {kUser + L"Files\\表ソ.xls", kUser + L"Versions\\Files\\表ソ (2026_12_17 04_40_05 UTC).xls"},
      {kUser + L"OE\\Outlook Express\\受信トレイ.dbx",
       kUser + L"Versions\\OE\\Outlook Express\\受信トレイ (2026_12_17 04_40_05 UTC).dbx"},
      {L"d:\\KARUMOA\\alice\\IE\\Favorites\\a.url", kUser + L"Versions\\IE\\Favorites\\a (2026_12_17 04_40_05 UTC).url"},
  };
  for (const auto& c : cases) {
    // The copy's path below the user backup folder is repeated below "Versions\". The stamp gives
    // only the time, so its sequence is the default 1.
    EXPECT_EQ(VersionPathOf(kUser, c.copy, {kDecember17}), c.version);
    const std::optional<VersionOrigin> origin = CopyOfVersion(kUser, c.version);
    ASSERT_TRUE(origin);
    // The row in other letter case comes back with the spelling of kUser. Both spellings are
    // equally long, so cutting kUser.size() characters leaves the same relative path.
    EXPECT_TRUE(origin->copyPath == c.copy || origin->copyPath == kUser + c.copy.substr(kUser.size()));
    EXPECT_EQ(origin->stamp, (VersionStamp{kDecember17, 1}));
  }
  // Nothing outside the user backup folder, the folder itself, nor a version of a version.
  for (const std::wstring& path : {std::wstring(L"D:\\karumoa\\bob\\Files\\a.txt"), std::wstring(L"D:\\karumoa\\alice2\\a.txt"),
                                   kUser, kUser + L"Versions\\Files\\a (2026_12_17 04_40_05 UTC).txt"})
    EXPECT_FALSE(VersionFolderOf(kUser, path)) << path;
  // A folder's tree of versions, for a copy folder below the user backup folder only.
  EXPECT_EQ(VersionTreeOf(kUser, kUser + L"DR\\C\\Data\\"), kUser + L"Versions\\DR\\C\\Data\\");
  // The result ends in a backslash whether or not the folder was given with one.
  EXPECT_EQ(VersionTreeOf(kUser, kUser + L"DR\\MyDoc"), kUser + L"Versions\\DR\\MyDoc\\");
  for (const std::wstring& folder : {kUser, kUser + L"Versions\\DR", std::wstring(L"D:\\karumoa\\bob\\DR")})
    EXPECT_FALSE(VersionTreeOf(kUser, folder)) << folder;
  // Both conditions must hold: the file lies below this user's "Versions\", and its name parses as
  // a version. Each of the first two paths meets only one of them.
  for (const std::wstring& path : {kUser + L"Files\\a (2026_12_17 04_40_05 UTC).txt", kUser + L"Versions\\Files\\a.txt",
                                   kUser + L"Versions", std::wstring(L"D:\\karumoa\\bob\\Versions\\x (2026_12_17 04_40_05 UTC)")})
    EXPECT_FALSE(CopyOfVersion(kUser, path)) << path;
}

TEST(BackupVersions, AtMostOneVersionOfAFileInItsMinutes) {
  // Near misses around one file: the later times, 05:00 and 06:00, belong to another extension and
  // to a longer base name, and must not count for "報告書.doc".
  const std::vector<std::wstring> names = {
      L"報告書 (2026_12_17 03_00_00 UTC).doc", L"報告書 (2026_12_17 04_00_00 UTC).doc",
      L"報告書 (2026_12_17 04_00_00 UTC) (2).doc", L"報告書 (2026_12_17 05_00_00 UTC).txt",  // another file
      L"報告書2 (2026_12_17 06_00_00 UTC).doc", L"報告書.doc", L"notes.txt"};
  // 40 minutes and 5 seconds, 2405 s in all, before 04:40:05.
  const UtcSeconds four = kDecember17 - 40 * 60 - 5;  // 04:00:00
  // The later time wins, then the higher sequence: of the two at 04:00:00 it is number 2. The file
  // name is compared in any letter case.
  EXPECT_EQ(NewestVersionOf(names, L"報告書.DOC"), (VersionStamp{four, 2}));
  EXPECT_EQ(NewestVersionOf(names, L"報告書.txt"), (VersionStamp{four + 3600, 1}));
  EXPECT_FALSE(NewestVersionOf(names, L"notes.txt"));
  // The time stands before the extension, so the pattern must stop ahead of it and also finds
  // versions of "報告書.txt". That is why NewestVersionOf has to compare the full name itself.
  EXPECT_EQ(VersionSearchPattern(L"報告書.doc"), L"報告書 (*");
  EXPECT_EQ(VersionSearchPattern(L"README"), L"README (*");

  const VersionStamp newest{four, 2};
  // The interval runs from the newest version: at 60 minutes, 3599 s is too soon and 3600 s is
  // due. A newest version that lies in the future counts as due; otherwise no version would be
  // made until the clock had caught up.
  const struct {
    std::optional<VersionStamp> newest;
    UtcSeconds now;
    int minutes;
    bool due;
  } cases[] = {
      {std::nullopt, four, 60, true},  // the first version
      {newest, four + 59 * 60 + 59, 60, false},
      {newest, four + 60 * 60, 60, true},
      {newest, four, 0, true},         // 0: a version at every replace
      {newest, four, -5, true},
      {newest, four - 3600, 60, true},  // the clock was put back
  };
  for (const auto& c : cases)
    EXPECT_EQ(DueForVersion(c.newest, c.now, c.minutes), c.due) << c.now - four << " s, " << c.minutes << " min";
}

TEST(BackupVersions, AMoveTakesTheFirstFreeNameOfItsSecondOrLeavesTheCopyWhereItIs) {
  const std::wstring copy = kUser + L"DR\\C\\Data\\報告書.doc";
  // What the two callbacks were asked for, in order; the mover touches no disk.
  std::vector<std::wstring> folders, tried;
  // The first two moves find their name taken, the third gets the value of last. The counter stays
  // used up, so in the later parts the very first move returns last.
  int taken = 2;
  MoveOutcome last = MoveOutcome::Moved;
  const VersionMover mover{[&](const std::wstring& folder) {
                             folders.push_back(folder);
                             // False means the folder could not be made, which only a path with
                             // "NoRoom" brings about.
                             return folder.find(L"NoRoom") == std::wstring::npos;
                           },
                           [&](const std::wstring& from, const std::wstring& to) {
                             EXPECT_EQ(from, copy);
                             tried.push_back(to);
                             return taken-- > 0 ? MoveOutcome::NameTaken : last;
                           }};
  const std::wstring folder = kUser + L"Versions\\DR\\C\\Data\\";
  EXPECT_EQ(MoveIntoVersions(kUser, copy, kDecember17, mover), folder + L"報告書 (2026_12_17 04_40_05 UTC) (3).doc");
  // The folder is asked for once, not again for each name tried.
  EXPECT_EQ(folders, std::vector<std::wstring>{folder});
  EXPECT_EQ(tried, (std::vector<std::wstring>{folder + L"報告書 (2026_12_17 04_40_05 UTC).doc",
                                              folder + L"報告書 (2026_12_17 04_40_05 UTC) (2).doc",
                                              folder + L"報告書 (2026_12_17 04_40_05 UTC) (3).doc"}));

  tried.clear();
  last = MoveOutcome::Failed;  // the copy is held open by another program, say
  EXPECT_FALSE(MoveIntoVersions(kUser, copy, kDecember17, mover));
  // Only NameTaken leads on to the next number. A failed move would fail under any name, so trying
  // ends at once.
  EXPECT_EQ(tried.size(), 1u);

  tried.clear();
  EXPECT_FALSE(MoveIntoVersions(kUser, kUser + L"NoRoom\\a.txt", kDecember17, mover));
  // Without the folder no move is attempted, so the copy stays where it is.
  EXPECT_TRUE(tried.empty());
  // A file outside the user backup folder has no place among the versions, so there is no name to
  // move it to.
  EXPECT_FALSE(MoveIntoVersions(kUser, L"E:\\elsewhere\\a.txt", kDecember17, mover));
}

TEST(BackupVersions, WhichKindsKeepVersions) {
  for (const ProtectedKindInfo& info : kProtectedKinds) {
    // Goes through the whole table, so a kind added there is expected to keep no versions until it
    // is named here. History and cookies are among those without.
    const bool expected = info.kind == ProtectedKind::MyDocuments || info.kind == ProtectedKind::DriveFolders ||
                          info.kind == ProtectedKind::SpecifiedFiles || info.kind == ProtectedKind::MailStore ||
                          info.kind == ProtectedKind::AddressBook || info.kind == ProtectedKind::UserDictionary ||
                          info.kind == ProtectedKind::Favorites;
    EXPECT_EQ(KeepsVersions(info.kind), expected) << info.restoreItem;
  }
}
