// The restore wizard's item table, the "/MAIN" rule and the presence paths.
#include <gtest/gtest.h>

#include <set>

#include "AnsiText.h"
#include "RestoreChoice.h"

namespace {

TEST(RestoreChoice, TheTablesHoldEveryItemOnce) {
  std::set<int> fixed, run;
  for (const RestoreBox& box : kRestoreBoxes) fixed.insert(static_cast<int>(box.item));
  for (RestoreItem item : kRunOrder) run.insert(static_cast<int>(item));
  EXPECT_EQ(fixed.size(), 14u);
  EXPECT_EQ(run.size(), 14u);
  EXPECT_EQ(*fixed.begin(), 1);
  EXPECT_EQ(*fixed.rbegin(), 14);
  EXPECT_EQ(BoxOf(RestoreItem::MyDoc).caption, std::wstring(L"マイドキュメントの復元"));
}

TEST(RestoreChoice, MainKeepsOnlyMyDocumentsAndTheSpecifiedFolders) {
  EXPECT_TRUE(IsMainArgument(L"/MAIN"));
  EXPECT_TRUE(IsMainArgument(L"/main"));
  EXPECT_TRUE(IsMainArgument(L"/Main"));
  EXPECT_FALSE(IsMainArgument(L"MAIN"));
  EXPECT_FALSE(IsMainArgument(L"/MAIN "));
  std::array<bool, kRestoreBoxCount> all{};
  all.fill(true);
  ApplyMainRule(all);
  for (int i = 0; i < kRestoreBoxCount; ++i) {
    const RestoreItem item = kRestoreBoxes[i].item;
    EXPECT_EQ(all[i], item == RestoreItem::MyDoc || item == RestoreItem::DriveFolders) << i;
  }
  std::array<bool, kRestoreBoxCount> none{};
  ApplyMainRule(none);
  for (bool ticked : none) EXPECT_FALSE(ticked);
}

TEST(RestoreChoice, PresencePaths) {
  PresenceFacts facts{L"5,1", L"user.wab", true, L"Microsoft IME Standard 2002", L"imjp81u.dic"};
  const std::wstring user = L"D:\\karumoa\\u\\";
  const struct {
    RestoreItem item;
    PresenceKind kind;
    const wchar_t* path;
  } cases[] = {
      {RestoreItem::Accounts, PresenceKind::File, L"REG\\5,1\\Internet Account Manager.Reg"},
      {RestoreItem::Rules, PresenceKind::File, L"REG\\5,1\\Rules.Reg"},
      {RestoreItem::AddressBook, PresenceKind::File, L"OE\\Address Book\\user.wab"},
      {RestoreItem::Messages, PresenceKind::Folder, L"OE\\Outlook Express"},
      {RestoreItem::Favorites, PresenceKind::Folder, L"IE\\Favorites"},
      {RestoreItem::History, PresenceKind::Folder, L"IE\\History.IE5"},
      {RestoreItem::MyDoc, PresenceKind::Folder, L"DR\\MyDoc"},
      {RestoreItem::DriveFolders, PresenceKind::DriveFolders, L"DR\\"},
      {RestoreItem::Network, PresenceKind::Never, L""},
      {RestoreItem::Telephony, PresenceKind::Never, L""},
      {RestoreItem::RemoteAccess, PresenceKind::Never, L""},
      {RestoreItem::Files, PresenceKind::Folder, L"Files"},
      {RestoreItem::Cookies, PresenceKind::Folder, L"IE\\Cookies"},
      {RestoreItem::UserDic, PresenceKind::File, L"UserDic\\Microsoft IME Standard 2002\\imjp81u.dic"},
  };
  for (const auto& c : cases) {
    const Presence presence = PresenceOf(c.item, user, facts);
    EXPECT_EQ(presence.kind, c.kind) << static_cast<int>(c.item);
    EXPECT_EQ(presence.path, *c.path ? user + c.path : L"") << static_cast<int>(c.item);
  }
  facts.standardIme = false;
  EXPECT_EQ(PresenceOf(RestoreItem::UserDic, user, facts).kind, PresenceKind::Never);
  facts.addressBookFile.clear();
  EXPECT_EQ(PresenceOf(RestoreItem::AddressBook, user, facts).kind, PresenceKind::Never);
}

TEST(RestoreChoice, OnlyAKnownOtherWindowsVersionAsks) {
  EXPECT_FALSE(WindowsVersionDiffers(L"", L"5,1"));
  EXPECT_FALSE(WindowsVersionDiffers(L"5,1", L"5,1"));
  EXPECT_TRUE(WindowsVersionDiffers(L"4,10", L"5,1"));
}

}  // namespace
