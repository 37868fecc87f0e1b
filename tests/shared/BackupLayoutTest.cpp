// Where every part of a backup lies below its destination.
#include "BackupLayout.h"

#include <gtest/gtest.h>

#include "PathText.h"

namespace {
// Ends in a backslash, so the expected paths are built by plain appending.
const std::wstring kUser = L"D:\\karumoa\\alice\\";
}

TEST(BackupLayout, TheBackupFolderAndTheUsersPlacesInIt) {
  // A missing backslash after the destination is supplied; one already there is not doubled, as
  // the next case shows.
  EXPECT_EQ(BackupFolderOf(L"D:"), L"D:\\karumoa\\");
  EXPECT_EQ(BackupFolderOf(L"E:\\sub\\"), L"E:\\sub\\karumoa\\");
  EXPECT_EQ(UserBackupFolder(L"D:\\", L"alice"), kUser);
  // The identity file lies beside the user's folder, not in it.
  EXPECT_EQ(IdentityFileOf(L"D:\\", L"alice"), L"D:\\karumoa\\alice.BID");
  // In code page 932 the second byte of both characters is that of a backslash. Code that looked
  // at bytes instead of characters would cut such a name, which is why these characters return
  // throughout the tests.
  EXPECT_EQ(IdentityFileName(L"表ソ"), L"表ソ.BID");
  // The whole name has to match, in any letter case; a longer or shorter one is some other folder.
  for (const wchar_t* name : {L"karumoa", L"KARUMOA", L"KarumoA"}) EXPECT_TRUE(IsBackupFolderName(name)) << name;
  for (const wchar_t* name : {L"karumoa2", L"karumo", L""}) EXPECT_FALSE(IsBackupFolderName(name)) << name;
  EXPECT_EQ(MailFolder(kUser), kUser + L"OE\\");
  // No backslash at the end here, unlike MailFolder: whoever appends a name must add it.
  EXPECT_EQ(FolderArea(kUser), kUser + L"DR");
}

// A protected folder must neither lie in the destination nor hold the backup
// folder: either way every pass would copy the backup into itself.
TEST(BackupLayout, FoldersThatOverlapTheBackup) {
  // Either path may hold the other, so the check runs both ways, by whole folder names.
  // "D:\Backup2" only shares its text with "D:\Backup" and "karumoa2" with "karumoa", so neither
  // overlaps. An empty destination overlaps nothing, not even a drive root.
  const struct {
    const wchar_t* folder;
    const wchar_t* destination;
    bool overlaps;
  } cases[] = {
      {L"D:\\", L"D:\\", true},
      {L"D:\\Work", L"D:\\", true},                      // a drive root destination takes the whole drive
      {L"D:\\", L"D:\\Backup\\", true},                  // the drive root holds the backup folder
      {L"D:\\Backup", L"D:\\Backup\\", true},
      {L"d:\\backup\\", L"D:\\Backup", true},            // any case, with or without the backslash
      {L"D:\\BACKUP\\karumoa\\alice", L"d:\\backup", true},
      {L"D:\\Work", L"D:\\Backup\\", false},
      {L"D:\\Backup2", L"D:\\Backup", false},
      {L"D:\\Backup\\karumoa2", L"D:\\Backup\\karumoa\\x", false},
      {L"E:\\", L"D:\\", false},
      {L"D:\\Work", L"", false},                         // no destination set yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(OverlapsBackup(c.folder, c.destination), c.overlaps) << c.folder << " / " << c.destination;
}

// Mail store and browser folders keep only their last folder name, so "History\History.IE5"
// becomes "IE\History.IE5". Folders of a drive keep their full path, with the drive letter as a
// folder of its own. The address book gets a fixed folder, whatever its file is called.
TEST(BackupLayout, EveryEntryKindHasItsPlaceBelowTheUserBackupFolder) {
  // Each function is called while the table is built, so the loop only has to compare the two
  // texts.
  const struct {
    std::wstring actual, expected;
  } cases[] = {
      {MailStoreTarget(kUser, L"C:\\WINDOWS\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express"),
       kUser + L"OE\\Outlook Express"},
      {MailStoreTarget(kUser, L"C:\\メール\\"), kUser + L"OE\\"},  // trailing backslash: files land in OE\ itself
      {AddressBookFolder(kUser, L"C:\\Application Data\\Microsoft\\Address Book\\表ソ.wab"),
       kUser + L"OE\\Address Book"},
      {SpecifiedFilesFolder(kUser), kUser + L"Files\\"},
      {UserDicFolder(kUser, L"Microsoft IME"), kUser + L"UserDic\\Microsoft IME"},
      {BrowserTarget(kUser, L"C:\\WINDOWS\\Favorites"), kUser + L"IE\\Favorites"},
      {BrowserTarget(kUser, L"C:\\WINDOWS\\History\\History.IE5"), kUser + L"IE\\History.IE5"},
      {DriveFolderTarget(kUser, L"E:\\Photos\\2003"), kUser + L"DR\\E\\Photos\\2003"},
      {DriveFolderTarget(kUser, L"C:\\表計算\\ソフト"), kUser + L"DR\\C\\表計算\\ソフト"},
      {MyDocTarget(kUser, L"C:\\My Documents", L"C:\\My Documents"), kUser + L"DR\\MyDoc"},
      {MyDocTarget(kUser, L"C:\\My Documents\\Letters", L"C:\\My Documents"), kUser + L"DR\\MyDoc\\Letters"},
      {MyDocTarget(kUser, L"C:\\my documents\\Letters", L"C:\\My Documents"),  // compared exactly
       kUser + L"DR\\MyDocC:\\my documents\\Letters"},
      {RegistryFolder(kUser, L"4,10"), kUser + L"REG\\4,10\\"},
      {RegistryFolder(kUser, L"5,1"), kUser + L"REG\\5,1\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(BackupLayout, RegistryExportNames) {
  // The name comes from the last key of the path.
  EXPECT_EQ(RegistryExportName(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager", false),
            L"Internet Account Manager.Reg");
  // With true the parent key's name goes in front: a bare "0000.Reg" would not say which key the
  // number belongs to.
  EXPECT_EQ(RegistryExportName(L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000", true),
            L"NetTrans0000.Reg");
  EXPECT_EQ(RegistryExportName(L"HKEY_CURRENT_USER\\Software\\表ソ", false), L"表ソ.Reg");
}

TEST(BackupLayout, TemporaryFileReplacesTheExtension) {
  EXPECT_EQ(TemporaryName(L"D:\\k\\Data.doc"), L"D:\\k\\Data.qv~");
  // The extension is lost, so two files of one folder that differ only in it share one temporary
  // name and cannot both be under way at once.
  EXPECT_EQ(TemporaryName(L"D:\\k\\a.txt"), TemporaryName(L"D:\\k\\a.doc"));
  // A dot in a folder name starts no extension: only the last part of the path is looked at.
  EXPECT_EQ(TemporaryName(L"D:\\k.d\\README"), L"D:\\k.d\\README.qv~");
  EXPECT_EQ(TemporaryName(L"D:\\k\\表.ソ"), L"D:\\k\\表.qv~");
  // A source that is itself named *.qv~ must not share the name with its temporary file.
  EXPECT_EQ(TemporaryName(L"D:\\k\\Data.QV~"), L"D:\\k\\Data.QV~.qv~");
}

TEST(BackupLayout, UnfinishedCopiesInAnyCase) {
  // Only the extension decides, so ".qv~" counts while "qv~" without a dot does not, nor does a
  // name with something after it.
  for (const wchar_t* name : {L"a.qv~", L"A.QV~", L"b.Qv~", L".qv~"}) EXPECT_TRUE(IsUnfinishedCopy(name)) << name;
  for (const wchar_t* name : {L"a.qv", L"a.qv~.txt", L"qv~", L"a.txt"}) EXPECT_FALSE(IsUnfinishedCopy(name)) << name;
  // Ties the check to the function that makes the names: if one changed its extension alone,
  // leftovers would pass for finished copies. The check takes a bare name, hence ExtractFileName.
  EXPECT_TRUE(IsUnfinishedCopy(ExtractFileName(TemporaryName(L"D:\\k\\Data.doc"))));
}

namespace {

// A machine as the support library reports it, with two specified files.
LiveLocations Machine() {
  // The paths are only text to the layout functions, so none of them has to exist where the tests
  // run.
  LiveLocations live;
  live.mailStore = L"C:\\Documents and Settings\\a\\Local Settings\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express";
  live.addressBook = L"C:\\Documents and Settings\\a\\Application Data\\Microsoft\\Address Book\\a.wab";
  live.favorites = L"C:\\Documents and Settings\\a\\Favorites";
  live.history = L"C:\\Documents and Settings\\a\\Local Settings\\History\\History.IE5";
  live.cookies = L"C:\\Documents and Settings\\a\\Cookies";
  // On another drive than the profile, and below a folder that has other contents too:
  // "E:\書類\Other" must go to the drive's area while its neighbour goes to MyDoc.
  live.myDocuments = L"E:\\書類\\My Documents";
  live.userDictionary = L"C:\\Documents and Settings\\a\\Application Data\\Microsoft\\IMJP8_1\\imjp81u.dic";
  // Becomes the folder name below UserDic, so the dictionary's own folder, IMJP8_1, does not
  // appear in the backup.
  live.imeName = L"Microsoft IME Standard 2002";
  // The second one lies inside My Documents on purpose: it is the file with two copies.
  live.specifiedFiles = {L"D:\\表計算\\見積.xls", L"E:\\書類\\My Documents\\memo.txt"};
  return live;
}

}  // namespace

// Every area of the layout maps a live path to its copy and the copy back,
// letter case aside; My Documents wins over the drive it lies on.
TEST(BackupLayout, LivePathsAndTheirCopiesMapBothWays) {
  const LiveLocations live = Machine();
  // The special folders lie on C: and would fit the drive area as well. The table states that the
  // narrower kind is chosen: Favorites go to "IE\Favorites", not to "DR\C\Documents and
  // Settings\...".
  const struct {
    const wchar_t* live;
    ProtectedKind kind;
    const wchar_t* copy;  // below kUser
  } cases[] = {
      {L"E:\\書類\\My Documents\\手紙\\挨拶.doc", ProtectedKind::MyDocuments, L"DR\\MyDoc\\手紙\\挨拶.doc"},
      {L"E:\\書類\\My Documents", ProtectedKind::MyDocuments, L"DR\\MyDoc"},
      {L"E:\\書類\\Other\\a.txt", ProtectedKind::DriveFolders, L"DR\\E\\書類\\Other\\a.txt"},
      {L"C:\\Data\\Work\\ソ.txt", ProtectedKind::DriveFolders, L"DR\\C\\Data\\Work\\ソ.txt"},
      {L"C:\\", ProtectedKind::DriveFolders, L"DR\\C"},
      {L"C:\\Documents and Settings\\a\\Favorites\\News\\x.url", ProtectedKind::Favorites, L"IE\\Favorites\\News\\x.url"},
      {L"C:\\Documents and Settings\\a\\Local Settings\\History\\History.IE5\\index.dat", ProtectedKind::History,
       L"IE\\History.IE5\\index.dat"},
      {L"C:\\Documents and Settings\\a\\cookies\\a@b.txt", ProtectedKind::Cookies, L"IE\\Cookies\\a@b.txt"},
      {L"C:\\Documents and Settings\\a\\Local Settings\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express\\"
       L"受信トレイ.dbx",
       ProtectedKind::MailStore, L"OE\\Outlook Express\\受信トレイ.dbx"},
      {L"C:\\Documents and Settings\\a\\Application Data\\Microsoft\\Address Book\\a.wab", ProtectedKind::AddressBook,
       L"OE\\Address Book\\a.wab"},
      {L"C:\\Documents and Settings\\a\\Application Data\\Microsoft\\IMJP8_1\\imjp81u.dic",
       ProtectedKind::UserDictionary, L"UserDic\\Microsoft IME Standard 2002\\imjp81u.dic"},
  };
  for (const auto& c : cases) {
    const std::vector<BackupCopy> copies = BackupCopiesOf(kUser, c.live, live);
    // Exactly one place each: a special folder is not copied a second time as a part of its drive.
    ASSERT_EQ(copies.size(), 1u) << c.live;
    EXPECT_EQ(copies[0].kind, c.kind) << c.live;
    EXPECT_EQ(copies[0].path, kUser + c.copy);
    // The way back starts from the expected text, not from the result above, so each direction is
    // checked on its own.
    const LiveOrigin origin = LiveOriginOf(kUser, kUser + c.copy, live);
    EXPECT_EQ(origin.kind, c.kind) << c.copy;
    EXPECT_EQ(origin.reversal, Reversal::Mirror) << c.copy;
    // Two paths that each lie within the other are the same one, apart from letter case and a
    // trailing backslash. Plain equality would be too strict: the row with "cookies" comes back in
    // the spelling of the machine's own folder, "Cookies".
    EXPECT_TRUE(IsWithinFolder(origin.livePath, c.live) && IsWithinFolder(c.live, origin.livePath))
        << c.copy << " -> " << origin.livePath;
  }
  // No drive letter, no place in the backup: an empty path, a network share and a relative name
  // yield an empty list, so a caller must check before taking the first copy.
  EXPECT_TRUE(BackupCopiesOf(kUser, L"", live).empty());
  EXPECT_TRUE(BackupCopiesOf(kUser, L"\\\\server\\share\\a.txt", live).empty());
  EXPECT_TRUE(BackupCopiesOf(kUser, L"a.txt", live).empty());
}

// "Files\" is flat: its copies map back only through the list of specified
// files, and a specified file inside a protected tree has both copies.
TEST(BackupLayout, SpecifiedFilesMapThroughTheirList) {
  const LiveLocations live = Machine();
  // Found in the list in any letter case, but the copy is named as the caller spelled it: ".XLS",
  // where the list has ".xls".
  EXPECT_EQ(BackupCopiesOf(kUser, L"d:\\表計算\\見積.XLS", live).front().path, kUser + L"Files\\見積.XLS");
  const std::vector<BackupCopy> both = BackupCopiesOf(kUser, L"E:\\書類\\My Documents\\memo.txt", live);
  ASSERT_EQ(both.size(), 2u);
  // The order matters: code that takes the first place gets the copy in "Files\", not the one in
  // the tree.
  EXPECT_EQ(both[0].kind, ProtectedKind::SpecifiedFiles);
  EXPECT_EQ(both[0].path, kUser + L"Files\\memo.txt");
  EXPECT_EQ(both[1].path, kUser + L"DR\\MyDoc\\memo.txt");

  const LiveOrigin listed = LiveOriginOf(kUser, kUser + L"files\\見積.xls", live);
  EXPECT_EQ(listed.kind, ProtectedKind::SpecifiedFiles);
  // "Files\" holds no folder of origin, so the way back is a search of the list by file name, and
  // the live path has the list's spelling.
  EXPECT_EQ(listed.reversal, Reversal::ByName);
  EXPECT_EQ(listed.livePath, L"D:\\表計算\\見積.xls");
  // No longer specified: its copy is known for one, but of no live file.
  const LiveOrigin dropped = LiveOriginOf(kUser, kUser + L"Files\\old.txt", live);
  EXPECT_EQ(dropped.kind, ProtectedKind::SpecifiedFiles);
  EXPECT_EQ(dropped.reversal, Reversal::ByName);
  // The reversal alone does not say that a live file was found; an empty path does say that none
  // was.
  EXPECT_EQ(dropped.livePath, L"");
}

TEST(BackupLayout, WhatMapsToNoLiveFile) {
  const LiveLocations live = Machine();
  // Kind and reversal are separate answers. A registry export can be recognized as one without its
  // kind being known, and an unfinished copy still has the kind of the area it lies in. Within
  // "REG\5,1" the file name makes the difference: one export belongs to the accounts, another to
  // the network.
  const struct {
    const wchar_t* copy;
    std::optional<ProtectedKind> kind;
    Reversal reversal;
  } cases[] = {
      {L"REG\\5,1\\Internet Account Manager.Reg", ProtectedKind::Accounts, Reversal::RegistryExport},
      {L"REG\\5,1\\NetTrans0000.Reg", ProtectedKind::Network, Reversal::RegistryExport},
      {L"REG\\4,10\\Location1.Reg", ProtectedKind::Telephony, Reversal::RegistryExport},
      {L"reg\\5,1\\other.Reg", std::nullopt, Reversal::RegistryExport},
      {L"IE\\History.IE5\\History.Reg", ProtectedKind::History, Reversal::RegistryExport},
      {L"DR\\E\\書類\\Other\\a.qv~", ProtectedKind::DriveFolders, Reversal::Unfinished},
      {L"Files\\見積.qv~", ProtectedKind::SpecifiedFiles, Reversal::Unfinished},
      {L"IE\\Other\\x.url", std::nullopt, Reversal::Outside},  // a browser folder this machine does not name
      {L"DR\\EE\\x.txt", std::nullopt, Reversal::Outside},
      {L"Unknown\\x.txt", std::nullopt, Reversal::Outside},
      {L"", std::nullopt, Reversal::Outside},
  };
  for (const auto& c : cases) {
    const LiveOrigin origin = LiveOriginOf(kUser, kUser + c.copy, live);
    EXPECT_EQ(origin.kind, c.kind) << c.copy;
    EXPECT_EQ(origin.reversal, c.reversal) << c.copy;
    // Holds for every row: a kind, where there is one, does not promise a live path.
    EXPECT_EQ(origin.livePath, L"") << c.copy;
  }
  // Another user's folder beside this one is outside, although the rest of the path has the right
  // form.
  EXPECT_EQ(LiveOriginOf(kUser, L"D:\\karumoa\\bob\\DR\\C\\a.txt", live).reversal, Reversal::Outside);
}

// The copies a verify reads back lie in these areas; the registry exports
// and anything else in a user backup folder do not.
TEST(BackupLayout, CopyAreasHoldEveryCopyOfALiveFileAndNothingElse) {
  const std::vector<std::wstring> areas = CopyAreas(kUser);
  // Counts the areas instead of stopping at the first, so overlapping ones would show up as 2.
  const auto inAnArea = [&](std::wstring_view path) {
    int found = 0;
    for (const std::wstring& area : areas) found += IsWithinFolder(path, area);
    return found;
  };
  const LiveLocations live = Machine();
  // One file for each of several areas: My Documents, a drive folder, the specified files, the
  // browser and the address book. Exactly 1 means that a pass over all areas meets each of these
  // copies once.
  for (const wchar_t* file : {L"E:\\書類\\My Documents\\手紙\\挨拶.doc", L"C:\\Data\\Work\\ソ.txt",
                              L"D:\\表計算\\見積.xls", L"C:\\Documents and Settings\\a\\Cookies\\a@b.txt",
                              L"C:\\Documents and Settings\\a\\Application Data\\Microsoft\\Address Book\\a.wab"})
    for (const BackupCopy& copy : BackupCopiesOf(kUser, file, live)) EXPECT_EQ(inAnArea(copy.path), 1) << copy.path;
  // "Versions\DR\C" repeats the form of a copy area further down, yet is none: areas are matched
  // from the user backup folder on.
  for (const wchar_t* other : {L"REG\\5,1\\Rules.Reg", L"Versions\\DR\\C\\a (2026_12_17 04_40_05 UTC).txt", L"x.txt"})
    EXPECT_EQ(inAnArea(kUser + other), 0) << other;
  // FolderArea gives its path without the backslash, so the list has to bring all areas to one
  // form.
  for (const std::wstring& area : areas) EXPECT_TRUE(area.ends_with(L"\\")) << area;
}
