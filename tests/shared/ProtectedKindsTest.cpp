// The protected kinds and the names each part of the suite gives them.
#include "ProtectedKinds.h"

#include <gtest/gtest.h>

#include <set>

#include "AnsiText.h"

// Walks the shared table of protected kinds and then looks kinds up from each side that refers to
// them: the number given as a restore argument, the name of a spool entry and the code of a
// backup. The lookups must lead back to the same table row, so a number turned into a kind has to
// turn back into the same text. Codes are weaker than numbers, since two kinds can share one.
TEST(ProtectedKinds, EveryKindHasItsRestoreItemOnceAndTheCodesThePartsGive) {
  std::set<int> items;
  for (const ProtectedKindInfo& info : kProtectedKinds) {
    // Compares addresses, so InfoOf must hand out the table's own row and not an equal copy.
    EXPECT_EQ(&InfoOf(info.kind), &info);
    items.insert(info.restoreItem);
  }
  // The set drops repeats, so equal sizes mean that no two kinds share a restore item.
  EXPECT_EQ(items.size(), std::size(kProtectedKinds));
  EXPECT_EQ(*items.begin(), 1);
  EXPECT_EQ(*items.rbegin(), 14);

  const struct {
    ProtectedKind kind;
    int item;
    SpoolKind spool;
    // MyDocuments and DriveFolders share DR and F10, so neither code is a unique key; the restore
    // item and the spool kind tell them apart.
    const wchar_t* backupCode;
    const wchar_t* copyCode;
  } cases[] = {
      {ProtectedKind::Accounts, 1, SpoolKind::Registry, L"AC", L""},
      {ProtectedKind::AddressBook, 3, SpoolKind::AddressBook, L"AD", L"F0"},
      {ProtectedKind::MailStore, 4, SpoolKind::MailStore, L"OE", L"F11"},
      {ProtectedKind::History, 6, SpoolKind::History, L"HI", L"F08"},
      {ProtectedKind::MyDocuments, 7, SpoolKind::MyDocFolder, L"DR", L"F10"},
      {ProtectedKind::DriveFolders, 8, SpoolKind::DriveFolder, L"DR", L"F10"},
      {ProtectedKind::SpecifiedFiles, 12, SpoolKind::SpecifiedFiles, L"FI", L"F1"},
      {ProtectedKind::UserDictionary, 14, SpoolKind::UserDictionary, L"", L"F2"},
  };
  for (const auto& c : cases) {
    const ProtectedKindInfo& info = InfoOf(c.kind);
    EXPECT_EQ(info.restoreItem, c.item);
    EXPECT_EQ(info.spoolKind, c.spool) << c.item;
    EXPECT_EQ(info.backupCode, c.backupCode) << c.item;
    EXPECT_EQ(info.copyCode, c.copyCode) << c.item;
  }
}

TEST(ProtectedKinds, RestoreArgumentsAreExactlyOneToFourteen) {
  for (int n = 1; n <= 14; ++n) {
    const auto kind = KindOfRestoreArgument(std::to_wstring(n));
    ASSERT_TRUE(kind) << n;
    EXPECT_EQ(InfoOf(*kind).restoreItem, n);
    EXPECT_EQ(RestoreArgument(*kind), std::to_wstring(n));
  }
  // A plain number parser would take "01", " 1" or "+1" as 1; the argument has to match the exact
  // text instead, in ASCII digits.
  for (const wchar_t* other : {L"", L"0", L"15", L"01", L" 1", L"1 ", L"+1", L"５", L"1a"})
    EXPECT_FALSE(KindOfRestoreArgument(other)) << ToAnsi(other);
}

TEST(ProtectedKinds, EntriesAndCodesNameTheirKinds) {
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::MailStore, L"OutlookExpress"), ProtectedKind::MailStore);
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::MyDocFolder, L"C@_Docs"), ProtectedKind::MyDocuments);
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::DriveFolder, L"E@_Work"), ProtectedKind::DriveFolders);
  // For registry entries the spool kind is not enough: the subject picks the kind, in any case of
  // letters, and an unknown subject gives none.
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::Registry, L"Account"), ProtectedKind::Accounts);
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::Registry, L"nettrans"), ProtectedKind::Network);
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::Registry, L"Telephony"), ProtectedKind::Telephony);
  EXPECT_EQ(ProtectedKindOfEntry(SpoolKind::Registry, L"RemoteAccess"), ProtectedKind::RemoteAccess);
  EXPECT_FALSE(ProtectedKindOfEntry(SpoolKind::Registry, L"Unknown"));
  for (const RegistryItem& item : kRegistryItems) EXPECT_EQ(KindOfRegistryItem(item.name), item.kind);

  EXPECT_EQ(KindOfBackupCode(L"AD"), ProtectedKind::AddressBook);
  EXPECT_EQ(KindOfBackupCode(L"CO"), ProtectedKind::Cookies);
  // DR stands for two kinds and the lookup answers with MyDocuments, so a caller cannot learn from
  // the code alone that drive folders were meant.
  EXPECT_EQ(KindOfBackupCode(L"DR"), ProtectedKind::MyDocuments);
  // Unlike registry subjects, codes are matched by case, and F0 is a copy code of the address
  // book, not a backup code.
  for (const wchar_t* other : {L"", L"ad", L"XX", L"F0"}) EXPECT_FALSE(KindOfBackupCode(other)) << ToAnsi(other);
}
