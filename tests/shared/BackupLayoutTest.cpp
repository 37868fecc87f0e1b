// Where every part of a backup lies below its destination.
#include "BackupLayout.h"

#include <gtest/gtest.h>

namespace {
const std::wstring kUser = L"D:\\karumoa\\alice\\";
}

TEST(BackupLayout, TheBackupFolderAndTheUsersPlacesInIt) {
  EXPECT_EQ(BackupFolderOf(L"D:"), L"D:\\karumoa\\");
  EXPECT_EQ(BackupFolderOf(L"E:\\sub\\"), L"E:\\sub\\karumoa\\");
  EXPECT_EQ(UserBackupFolder(L"D:\\", L"alice"), kUser);
  EXPECT_EQ(IdentityFileOf(L"D:\\", L"alice"), L"D:\\karumoa\\alice.BID");
  EXPECT_EQ(IdentityFileName(L"表ソ"), L"表ソ.BID");
  for (const wchar_t* name : {L"karumoa", L"KARUMOA", L"KarumoA"}) EXPECT_TRUE(IsBackupFolderName(name)) << name;
  for (const wchar_t* name : {L"karumoa2", L"karumo", L""}) EXPECT_FALSE(IsBackupFolderName(name)) << name;
  EXPECT_EQ(MailFolder(kUser), kUser + L"OE\\");
  EXPECT_EQ(FolderArea(kUser), kUser + L"DR");
}

// A protected folder must neither lie in the destination nor hold the backup
// folder: either way every pass would copy the backup into itself.
TEST(BackupLayout, FoldersThatOverlapTheBackup) {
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

TEST(BackupLayout, EveryEntryKindHasItsPlaceBelowTheUserBackupFolder) {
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
  EXPECT_EQ(RegistryExportName(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager", false),
            L"Internet Account Manager.Reg");
  EXPECT_EQ(RegistryExportName(L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000", true),
            L"NetTrans0000.Reg");
  EXPECT_EQ(RegistryExportName(L"HKEY_CURRENT_USER\\Software\\表ソ", false), L"表ソ.Reg");
}

TEST(BackupLayout, TemporaryFileReplacesTheExtension) {
  EXPECT_EQ(TemporaryName(L"D:\\k\\Data.doc"), L"D:\\k\\Data.qv~");
  EXPECT_EQ(TemporaryName(L"D:\\k\\a.txt"), TemporaryName(L"D:\\k\\a.doc"));
  EXPECT_EQ(TemporaryName(L"D:\\k.d\\README"), L"D:\\k.d\\README.qv~");
  EXPECT_EQ(TemporaryName(L"D:\\k\\表.ソ"), L"D:\\k\\表.qv~");
  // A source that is itself named *.qv~ must not share the name with its temporary file.
  EXPECT_EQ(TemporaryName(L"D:\\k\\Data.QV~"), L"D:\\k\\Data.QV~.qv~");
}
