// The settings file's keys, lists and check items as every program reads
// and writes them, on the texts earlier writers left.
#include "SettingsSchema.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "IniFile.h"

namespace {

IniFile FromText(const std::wstring& text) {
  IniFile ini(L"");
  ini.SetText(ToAnsi(text));
  return ini;
}

// The items present below "Count", in number order, as "number=value" texts.
std::wstring ListOf(const std::wstring& text) {
  std::wstring list;
  for (const Settings::ListItem& item : Settings::ReadItems(FromText(text), Settings::List{L"L"}))
    list += (list.empty() ? L"" : L" ") + std::to_wstring(item.number) + L"=" + item.value;
  return list;
}

}  // namespace

TEST(SettingsSchema, KeysReadTheirDefaultsWhenMissingOrUnreadable) {
  const IniFile empty = FromText(L"");
  EXPECT_EQ(Settings::Read(empty, Settings::kBackupFolder), L"");
  EXPECT_EQ(Settings::Read(empty, Settings::kTime), 300000);
  EXPECT_EQ(Settings::Read(empty, Settings::kTrig), 1);
  EXPECT_FALSE(Settings::Read(empty, Settings::kNow));
  EXPECT_TRUE(Settings::Read(empty, Settings::kCpu));
  EXPECT_TRUE(Settings::Read(empty, Settings::kTransferInfo));
  EXPECT_FALSE(Settings::ReadStored(empty, Settings::kTime));

  const IniFile odd = FromText(L"[main]\ntime=abc\nNOW=2\nCPU=x\nTop=-40\nbackupfolder=E:\\\n");
  EXPECT_EQ(Settings::Read(odd, Settings::kTime), 300000);
  EXPECT_FALSE(Settings::ReadStored(odd, Settings::kTime));  // not a number: as if missing
  EXPECT_TRUE(Settings::Read(odd, Settings::kNow));         // any integer other than 0
  EXPECT_TRUE(Settings::Read(odd, Settings::kCpu));         // not a number: the default
  EXPECT_EQ(Settings::ReadStored(odd, Settings::kTop), -40);
  EXPECT_EQ(Settings::Read(odd, Settings::kBackupFolder), L"E:\\");
  EXPECT_EQ(Settings::Read(FromText(L"[Main]\nBackupFolder=D:\\\n"), Settings::kInstallBackupFolder), L"D:\\");
}

// What another writer left stays as it was: its sections and keys, its
// comments and the spelling of the keys it wrote.
TEST(SettingsSchema, WritingKeepsWhatTheFileHolds) {
  IniFile ini = FromText(
      L"; by hand\r\n[Main]\r\nnow=0\r\nUnknown=表\r\n[OESTV]\r\nCount=4\r\nItem0=F\r\nItem1=T\r\nItem2=T\r\nItem3=T\r\n"
      L"[Other]\r\nX=1\r\n");
  Settings::Write(ini, Settings::kNow, true);
  Settings::Write(ini, Settings::kTime, 600000);
  Settings::WriteList(ini, Settings::kMailSetupTree, {L"F", L"F", L"T", L"F"});
  Settings::WriteList(ini, Settings::kSpecifiedFiles, {L"C:\\表\\a.txt"});
  EXPECT_EQ(FromAnsi(ini.GetText()),
            L"; by hand\r\n[Main]\r\nnow=1\r\nUnknown=表\r\nTime=600000\r\n"
            L"[OESTV]\r\nCount=4\r\nItem0=F\r\nItem1=F\r\nItem2=T\r\nItem3=F\r\n[Other]\r\nX=1\r\n"
            L"\r\n[Files]\r\nCount=1\r\nITEM0=C:\\表\\a.txt\r\n");
}

// An older file without the section keeps versions with the defaults.
TEST(SettingsSchema, TheVersionsSection) {
  const Settings::VersionSettings defaults{true, 30, 60};
  EXPECT_EQ(Settings::ReadVersionSettings(FromText(L"[Main]\nNow=1\n")), defaults);
  EXPECT_EQ(Settings::ReadVersionSettings(FromText(L"[versions]\nkeep=0\nDays=0\nMinutes=x\n")),
            (Settings::VersionSettings{false, 0, 60}));
  EXPECT_EQ(Settings::ReadVersionSettings(FromText(L"[Versions]\nDays=-3\nMinutes=-1\n")),
            (Settings::VersionSettings{true, 0, 0}));

  IniFile ini = FromText(L"[Main]\r\nNow=1\r\n");
  Settings::WriteVersionSettings(ini, {false, 7, 0});
  EXPECT_EQ(FromAnsi(ini.GetText()), L"[Main]\r\nNow=1\r\n\r\n[Versions]\r\nKeep=0\r\nDays=7\r\nMinutes=0\r\n");
  EXPECT_EQ(Settings::ReadVersionSettings(ini), (Settings::VersionSettings{false, 7, 0}));
}

TEST(SettingsSchema, ListsGiveTheItemsPresentBelowTheirCount) {
  const struct {
    const wchar_t* text;
    const wchar_t* items;
  } cases[] = {
      {L"[L]\nCount=2\nITEM1=b\nItem0=a\n", L"0=a 1=b"},
      {L"[L]\nCount=2\nITEM0=a\nITEM1=b\nITEM2=stale\nITEM3=stale\n", L"0=a 1=b"},
      {L"[L]\nCount=9\nItem7=seven\n", L"7=seven"},  // a gap loses nothing
      {L"[L]\nCount=9\nItem0=a\nItem2=c\n", L"0=a 2=c"},
      {L"[L]\nCount=3\nITEM0=\n", L"0="},
      {L"[L]\nCount=2147483647\nITEM2147483646=x\nITEM0=a\n", L"0=a 2147483646=x"},  // no loop over the numbers between
      {L"[L]\nCount=5\nITEM01=x\nITEM+2=x\nITEM-1=x\nITEM3a=x\nITEM=x\nITEM\xFF13=x\n", L""},  // not item keys
      {L"[L]\nCount=2\nITEM0=first\nITEM0=second\n", L"0=first"},
      {L"[L]\nCount=2\nITEM0=first\nitem0=second\nItem1=b\n", L"0=first 1=b"},
      {L"[L]\nCount=-3\nITEM0=a\n", L""},
      {L"[L]\nCount=abc\nITEM0=a\n", L""},
      {L"[L]\nCount=3\n", L""},
      {L"[Other]\nCount=3\nITEM0=a\n", L""},
      {L"[L]\nCount=2\nITEM0=a\n[l]\nITEM1=b\n", L"0=a"},  // of two sections of one name the first counts
  };
  for (const auto& c : cases) EXPECT_EQ(ListOf(c.text), c.items) << ToAnsi(c.text);
}

// A shorter list leaves the stale keys of a longer one, which its Count hides.
TEST(SettingsSchema, AShorterListKeepsItsStaleKeysOutOfReach) {
  IniFile ini = FromText(L"[Files]\nCount=5\nITEM0=a\nITEM1=b\nITEM2=c\nITEM3=d\nITEM4=e\n");
  Settings::WriteList(ini, Settings::kSpecifiedFiles, {L"x", L"y", L"z"});
  EXPECT_EQ(Settings::ReadValues(ini, Settings::kSpecifiedFiles), (Settings::StringList{L"x", L"y", L"z"}));
  EXPECT_EQ(ini.ReadString(L"Files", L"ITEM4", L""), L"e");
  EXPECT_EQ(Settings::StoredCount(ini, Settings::kSpecifiedFiles), 3);
  EXPECT_FALSE(Settings::StoredCount(FromText(L"[Files]\nCount=x\n"), Settings::kSpecifiedFiles));
  EXPECT_TRUE(Settings::HasList(FromText(L"[Files]\nCount=x\n"), Settings::kSpecifiedFiles));
  EXPECT_FALSE(Settings::HasList(FromText(L"[Files]\nITEM0=a\n"), Settings::kSpecifiedFiles));
  EXPECT_EQ(Settings::ReadItem(FromText(L"[IETV]\nitem2=T\n"), Settings::kBrowserTree, 2, L"F"), L"T");
  EXPECT_EQ(Settings::ReadItem(FromText(L"[IETV]\n"), Settings::kBrowserTree, 2, L"F"), L"F");
}

TEST(SettingsSchema, CheckItems) {
  EXPECT_EQ(Settings::CheckItem(true, L"*.doc"), L"T/*.doc");
  EXPECT_EQ(Settings::CheckItem(false, L"受信トレイ(受信トレイ.dbx)/ローカル フォルダ"),
            L"F/受信トレイ(受信トレイ.dbx)/ローカル フォルダ");
  const struct {
    const wchar_t* item;
    bool checked;
    const wchar_t* payload;
  } cases[] = {
      {L"T/*.*", true, L"*.*"}, {L"F/*.tmp", false, L"*.tmp"}, {L"T", true, L""},
      {L"", false, L""},        {L"t/*.x", false, L"*.x"},     {L"TX*.x", true, L"*.x"},  // the second character is not looked at
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Settings::IsCheckedItem(c.item), c.checked) << ToAnsi(c.item);
    EXPECT_EQ(Settings::CheckItemPayload(c.item), c.payload) << ToAnsi(c.item);
  }
}
