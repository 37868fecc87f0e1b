// The restore wizard's item table, the "/MAIN" rule and the presence paths.
#include <gtest/gtest.h>

#include <set>

#include "AnsiText.h"
#include "RestoreChoice.h"

namespace {

TEST(RestoreChoice, TheTablesHoldEveryItemOnce) {
  // Sets drop duplicates, so 14 distinct numbers with 1 as the smallest and 14 as the largest can
  // only be 1 to 14. For the run order just the number of distinct items is checked.
  std::set<int> fixed, run;
  for (const RestoreBox& box : kRestoreBoxes) fixed.insert(InfoOf(box.item).restoreItem);
  for (ProtectedKind item : kRunOrder) run.insert(InfoOf(item).restoreItem);
  EXPECT_EQ(fixed.size(), 14u);
  EXPECT_EQ(run.size(), 14u);
  EXPECT_EQ(*fixed.begin(), 1);
  EXPECT_EQ(*fixed.rbegin(), 14);
  EXPECT_EQ(BoxOf(ProtectedKind::MyDocuments).caption, std::wstring(L"マイドキュメントの復元"));
}

TEST(RestoreChoice, MainKeepsOnlyMyDocumentsAndTheSpecifiedFolders) {
  EXPECT_TRUE(IsMainArgument(L"/MAIN"));
  EXPECT_TRUE(IsMainArgument(L"/main"));
  EXPECT_TRUE(IsMainArgument(L"/Main"));
  // Apart from letter case the whole argument has to match, so a missing slash or a trailing blank
  // is refused.
  EXPECT_FALSE(IsMainArgument(L"MAIN"));
  EXPECT_FALSE(IsMainArgument(L"/MAIN "));
  std::array<bool, kRestoreBoxCount> all{};
  all.fill(true);
  ApplyMainRule(all);
  for (int i = 0; i < kRestoreBoxCount; ++i) {
    // The flags follow the order of kRestoreBoxes, so index i is a table position and not an item
    // number.
    const ProtectedKind item = kRestoreBoxes[i].item;
    EXPECT_EQ(all[i], item == ProtectedKind::MyDocuments || item == ProtectedKind::DriveFolders) << i;
  }
  // The rule may clear ticks but must not set them: an item without a backup stays unticked under
  // "/MAIN" too.
  std::array<bool, kRestoreBoxCount> none{};
  ApplyMainRule(none);
  for (bool ticked : none) EXPECT_FALSE(ticked);
}

TEST(RestoreChoice, PresencePaths) {
  // The facts supply parts of the expected paths: "5,1" is the folder below REG, "user.wab" the
  // address book file, and the last two strings the folder and file below UserDic.
  PresenceFacts facts{L"5,1", L"user.wab", true, L"Microsoft IME Standard 2002", L"imjp81u.dic"};
  const std::wstring user = L"D:\\karumoa\\u\\";
  const struct {
    ProtectedKind item;
    PresenceKind kind;
    const wchar_t* path;
  } cases[] = {
      {ProtectedKind::Accounts, PresenceKind::File, L"REG\\5,1\\Internet Account Manager.Reg"},
      {ProtectedKind::Rules, PresenceKind::File, L"REG\\5,1\\Rules.Reg"},
      {ProtectedKind::AddressBook, PresenceKind::File, L"OE\\Address Book\\user.wab"},
      {ProtectedKind::MailStore, PresenceKind::Folder, L"OE\\Outlook Express"},
      {ProtectedKind::Favorites, PresenceKind::Folder, L"IE\\Favorites"},
      {ProtectedKind::History, PresenceKind::Folder, L"IE\\History.IE5"},
      {ProtectedKind::MyDocuments, PresenceKind::Folder, L"DR\\MyDoc"},
      {ProtectedKind::DriveFolders, PresenceKind::DriveFolders, L"DR\\"},
      {ProtectedKind::Network, PresenceKind::Never, L""},
      {ProtectedKind::Telephony, PresenceKind::Never, L""},
      {ProtectedKind::RemoteAccess, PresenceKind::Never, L""},
      {ProtectedKind::SpecifiedFiles, PresenceKind::Folder, L"Files"},
      {ProtectedKind::Cookies, PresenceKind::Folder, L"IE\\Cookies"},
      {ProtectedKind::UserDictionary, PresenceKind::File, L"UserDic\\Microsoft IME Standard 2002\\imjp81u.dic"},
  };
  for (const auto& c : cases) {
    const Presence presence = PresenceOf(c.item, user, facts);
    EXPECT_EQ(presence.kind, c.kind) << InfoOf(c.item).restoreItem;
    EXPECT_EQ(presence.path, *c.path ? user + c.path : L"") << InfoOf(c.item).restoreItem;
  }
  // Without the standard IME the dictionary is never present, even though both of its names are
  // still filled in.
  facts.standardIme = false;
  EXPECT_EQ(PresenceOf(ProtectedKind::UserDictionary, user, facts).kind, PresenceKind::Never);
  facts.addressBookFile.clear();
  EXPECT_EQ(PresenceOf(ProtectedKind::AddressBook, user, facts).kind, PresenceKind::Never);
}

TEST(RestoreChoice, OnlyAKnownOtherWindowsVersionAsks) {
  // An empty first version counts as unknown and raises no question; only two known, unequal
  // versions do.
  EXPECT_FALSE(WindowsVersionDiffers(L"", L"5,1"));
  EXPECT_FALSE(WindowsVersionDiffers(L"5,1", L"5,1"));
  EXPECT_TRUE(WindowsVersionDiffers(L"4,10", L"5,1"));
}

}  // namespace
