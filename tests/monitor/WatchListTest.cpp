// The watch list as the settings object describes it, and the spool entries
// of its locations and of the registry snapshots. The support library's
// folders and keys are set through its per-user overrides.
#include "spool/WatchList.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "SpoolEntry.h"
#include "TestSupport.h"

namespace {

// Becomes the extension of the entry names, as in HHistory.watchtest, and the base name of the log
// file.
constexpr wchar_t kIni[] = L"watchtest";

// AddressBook names a file while the others name folders, so its watched location is the parent,
// E:\アドレス表. In Shift JIS the second byte of 表 and ソ is 0x5C, the code of the backslash, so a
// bytewise search for path separators would cut such names in two.
const struct {
  const wchar_t* name;
  const wchar_t* value;
} kFolders[] = {
    {L"AddressBook", L"E:\\アドレス表\\alice.wab"},
    {L"OutlookExpress", L"C:\\Store表"},
    {L"Favorites", L"C:\\Fav"},
    {L"History", L"C:\\Hist"},
    {L"Cookies", L"C:\\Cook"},
    {L"MyDoc", L"C:\\My Documents"},
};

class WatchList : public testing::Test {
 protected:
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIni);
    for (const auto& folder : kFolders) Harness::SetMakerValue(folder.name, folder.value);
  }
  // The overrides are stored outside the fixture and would reach later tests. A name overridden in
  // a test but absent from kFolders has to be removed by that test.
  void TearDown() override {
    for (const auto& folder : kFolders) Harness::SetMakerValue(folder.name, std::nullopt);
    Harness::SetMakerValue(L"INIFName", std::nullopt);
  }

  static IniFile Settings(const std::wstring& text) {
    IniFile ini(L"");
    ini.SetText(ToAnsi(text));
    return ini;
  }
};

using Locations = std::vector<WatchLocation>;

TEST_F(WatchList, LocationsComeFromTheCheckedItemsInTheirOrder) {
  // An item holds the check mark T or F, then the caption and its parents up to the root,
  // separated by "/". For a mail folder the parentheses after the name hold its file.
  const wchar_t* inbox = L"ITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\n";
  // Count limits the items read: with Count=3, ITEM3 is ignored even when checked. ITEM1 is the
  // address book in OESTV; in IETV, ITEM1 to ITEM3 are Favorites, History and Cookies. A DRTV item
  // is a full path or a name below マイドキュメント, so 手紙 becomes C:\My Documents\手紙. A full path inside
  // My Documents gets that kind whatever its case, and keeps its own spelling.
  const struct {
    const char* name;
    std::wstring settings;
    // The order is that of the kinds, not of the sections: the last row puts DRTV first in the
    // text, yet its folder comes last.
    Locations locations;
    // Folders.dbx leads the list as soon as one checked item names a file. With no such item the
    // list stays empty and the store is not watched.
    StringList mailFiles;
  } cases[] = {
      {"nothing chosen", L"", {}, {}},
      {"address book", L"[OESTV]\nCount=4\nITEM0=F\nITEM1=T\nITEM2=T\n", {{L"E:\\アドレス表", ProtectedKind::AddressBook}}, {}},
      {"address book unchecked", L"[OESTV]\nCount=4\nITEM1=F\n", {}, {}},
      {"address book without a count", L"[OESTV]\nCount=0\nITEM1=T\n", {}, {}},
      {"mail folders, checked ones with a file",
       std::wstring(L"[OETV]\nCount=4\n") + inbox +
           L"ITEM1=T/ローカル フォルダ/Outlook Express\n"
           L"ITEM2=F/送信済みアイテム(送信済みアイテム.dbx)/ローカル フォルダ/Outlook Express\n"
           L"ITEM3=T/仕事(仕事.dbx)/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\n",
       {{L"C:\\Store表", ProtectedKind::MailStore}},
       {L"Folders.dbx", L"受信トレイ.dbx", L"仕事.dbx"}},
      {"no mail folder names a file: the store is not watched",
       L"[OETV]\nCount=2\nITEM0=T/ローカル フォルダ/Outlook Express\nITEM1=T/Outlook Express\n", {}, {}},
      {"stale mail items beyond the count", std::wstring(L"[OETV]\nCount=0\n") + inbox, {}, {}},
      {"browser folders",
       L"[IETV]\nCount=4\nITEM0=T\nITEM1=T\nITEM2=F\nITEM3=T\n",
       {{L"C:\\Fav", ProtectedKind::Favorites}, {L"C:\\Cook", ProtectedKind::Cookies}},
       {}},
      {"browser items beyond the count", L"[IETV]\nCount=3\nITEM2=T\nITEM3=T\n", {{L"C:\\Hist", ProtectedKind::History}}, {}},
      {"folders inside and outside My Documents",
       L"[DRTV]\nCount=4\n"
       L"ITEM0=T/D:\\作業表/作成したファイルのあるフォルダ\n"
       L"ITEM1=T/手紙/マイドキュメント/作成したファイルのあるフォルダ\n"
       L"ITEM2=T/c:\\my documents\\古い/作成したファイルのあるフォルダ\n"
       L"ITEM3=T/作成したファイルのあるフォルダ\n",
       {{L"D:\\作業表", ProtectedKind::DriveFolders},
        {L"C:\\My Documents\\手紙", ProtectedKind::MyDocuments},
        {L"c:\\my documents\\古い", ProtectedKind::MyDocuments}},
       {}},
      {"everything, in watch-list order",
       std::wstring(L"[DRTV]\nCount=1\nITEM0=T/D:\\作業表/作成したファイルのあるフォルダ\n"
                    L"[IETV]\nCount=4\nITEM1=T\nITEM2=T\nITEM3=T\n[OETV]\nCount=1\n") +
           inbox + L"[OESTV]\nCount=4\nITEM1=T\n",
       {{L"E:\\アドレス表", ProtectedKind::AddressBook},
        {L"C:\\Store表", ProtectedKind::MailStore},
        {L"C:\\Fav", ProtectedKind::Favorites},
        {L"C:\\Hist", ProtectedKind::History},
        {L"C:\\Cook", ProtectedKind::Cookies},
        {L"D:\\作業表", ProtectedKind::DriveFolders}},
       {L"Folders.dbx", L"受信トレイ.dbx"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts with a leftover, so a row expecting {} also proves that
    // CollectWatchLocations clears it.
    StringList mailFiles{L"left from the last build"};
    EXPECT_EQ(CollectWatchLocations(Settings(c.settings), {}, mailFiles), c.locations);
    EXPECT_EQ(mailFiles, c.mailFiles);
  }
}

TEST_F(WatchList, LocationsTheLibraryDoesNotKnowAreLeftOut) {
  // MyDoc keeps its value. TearDown removes these empty overrides too, since the five names are in
  // kFolders.
  for (const wchar_t* name : {L"AddressBook", L"OutlookExpress", L"Favorites", L"History", L"Cookies"})
    Harness::SetMakerValue(name, L"");
  StringList mailFiles;
  const IniFile settings = Settings(
      L"[OESTV]\nCount=4\nITEM1=T\n[IETV]\nCount=4\nITEM1=T\nITEM2=T\nITEM3=T\n"
      L"[OETV]\nCount=1\nITEM0=T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express\n");
  EXPECT_EQ(CollectWatchLocations(settings, {}, mailFiles), Locations{});
  // The mail files come from the settings alone and are filled even though the store's folder is
  // unknown. A non-empty list therefore does not mean that the store is watched.
  EXPECT_EQ(mailFiles, (StringList{L"Folders.dbx", L"受信トレイ.dbx"}));
}

// A folder name may hold "/": the stored item then splits the caption, and
// the store's own file names tell where it ends.
TEST_F(WatchList, MailFoldersWithASlashInTheirNameKeepTheirFile) {
  // Splitting "2024/05(2024_05.dbx)" at "/" leaves "2024" as the first part, which names no file.
  // Only the match with 2024_05.dbx in this list shows that the caption reaches on to the next
  // part.
  const StringList store{L"受信トレイ.dbx", L"2024_05.dbx", L"請求(A_B).dbx", L"親.dbx", L"子.dbx"};
  const struct {
    const wchar_t* item;
    StringList store;
    // A nullptr expects an empty list, without even Folders.dbx.
    const wchar_t* file;
  } cases[] = {
      {L"T/2024/05(2024_05.dbx)/ローカル フォルダ/Outlook Express", store, L"2024_05.dbx"},
      {L"T/請求(A/B)(請求(A_B).dbx)/親(親.dbx)/ローカル フォルダ/Outlook Express", store, L"請求(A_B).dbx"},
      {L"T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express", store, L"受信トレイ.dbx"},
      {L"T/子(子.dbx)/親(親.dbx)/ローカル フォルダ/Outlook Express", store, L"子.dbx"},  // not the parent's
      {L"F/2024/05(2024_05.dbx)/ローカル フォルダ/Outlook Express", store, nullptr},
      // The store could not be read: the first part is the caption, as ever.
      {L"T/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express", {}, L"受信トレイ.dbx"},
  };
  for (const auto& c : cases) {
    StringList mailFiles;
    const IniFile settings = Settings(L"[OETV]\nCount=1\nITEM0=" + std::wstring(c.item) + L"\n");
    CollectWatchLocations(settings, c.store, mailFiles);
    EXPECT_EQ(mailFiles, (c.file ? StringList{L"Folders.dbx", c.file} : StringList{})) << ToAnsi(c.item);
  }
}

TEST(MailFileOfCaption, TheFileInTheCaptionsParentheses) {
  // The caption 仕事(2003)(仕事(2003).dbx) offers a candidate after each opening parenthesis. Both
  // 仕事(2003).dbx and 2003).dbx are in this store, and the longer one must win. With no store names
  // to compare, the text after the first parenthesis is taken, which gives the odd result of the
  // last row.
  const StringList store{L"受信トレイ.dbx", L"仕事(2003).dbx", L"2003).dbx"};
  const struct {
    const wchar_t* caption;
    StringList store;
    // An empty text means that the caption names no file, as with "a(" or a caption without
    // parentheses.
    const wchar_t* file;
  } cases[] = {
      {L"受信トレイ(受信トレイ.dbx)", {}, L"受信トレイ.dbx"},
      {L"受信トレイ(受信トレイ.dbx)", store, L"受信トレイ.dbx"},
      {L"ローカル フォルダ", store, L""},
      {L"a(b)", {}, L"b"},
      {L"a(", {}, L""},
      // A folder name with parentheses of its own: the store knows the file.
      {L"仕事(2003)(仕事(2003).dbx)", store, L"仕事(2003).dbx"},
      {L"仕事(2003)(仕事(2003).dbx)", {}, L"2003)(仕事(2003).dbx"},
  };
  for (const auto& c : cases) EXPECT_EQ(MailFileOfCaption(c.caption, c.store), c.file) << c.caption;
}

TEST_F(WatchList, MissingFoldersAreDroppedLastFirstAndLogged) {
  Harness::ScratchFolder scratch;
  const std::wstring kept = scratch / L"残る", gone1 = scratch / L"消えた表", gone2 = scratch / L"gone";
  CreateDirectoryW(kept.c_str(), nullptr);
  // The monitor has made its data folder (for the spool) before it builds the list.
  ASSERT_TRUE(ForceDirectories(GetDataFolder()));
  const std::wstring log = GetDataFolder() + kIni + L".Log";
  // A log left by an earlier run could already contain the expected lines, so it goes before the
  // call.
  DeleteFileW(log.c_str());

  Locations locations{{gone1, ProtectedKind::DriveFolders}, {kept, ProtectedKind::MyDocuments}, {gone2, ProtectedKind::Favorites}};
  // The list is worked through from its end, so gone2 is logged before gone1 although it stands
  // after it. The check of first against second below relies on this.
  DropMissingLocations(locations);
  EXPECT_EQ(locations, (Locations{{kept, ProtectedKind::MyDocuments}}));

  const std::wstring text = FromAnsi(Harness::ReadFileBytes(log));
  const std::wstring line = L"Main:ディレクトリが見つかりません。監視対象から除外しました。";
  const size_t first = text.find(line + gone2 + L"\r\n"), second = text.find(line + gone1 + L"\r\n");
  // npos is the largest size_t, so the comparison of the two positions would pass with the second
  // line missing. Both have to be checked for presence as well.
  EXPECT_NE(first, std::wstring::npos) << ToAnsi(text);
  EXPECT_NE(second, std::wstring::npos) << ToAnsi(text);
  EXPECT_LT(first, second);
  EXPECT_EQ(text.find(kept), std::wstring::npos);
  DeleteFileW(log.c_str());
}

TEST_F(WatchList, EntryNamesAndLinesOfEveryKind) {
  Harness::ScratchFolder spool;
  const StringList mailFiles{L"Folders.dbx", L"受信トレイ.dbx"};
  const struct {
    ProtectedKind kind;
    const wchar_t* directory;
    const wchar_t* name;
    const wchar_t* text;
  } cases[] = {
      {ProtectedKind::MailStore, L"C:\\Store表", L"OOutlookExpress.watchtest", L"C:\\Store表\r\nFolders.dbx\r\n受信トレイ.dbx\r\n"},
      {ProtectedKind::Favorites, L"C:\\お気に入り表", L"IInternetExplorer.watchtest", L"C:\\お気に入り表\r\n"},
      {ProtectedKind::DriveFolders, L"D:\\作業表\\ソフト", L"DD@_作業表_ソフト.watchtest", L"D:\\作業表\\ソフト\r\n"},
      {ProtectedKind::History, L"C:\\Hist", L"HHistory.watchtest", L"C:\\Hist\r\n"},
      {ProtectedKind::AddressBook, L"E:\\アドレス表", L"AAddressBook.watchtest", L"E:\\アドレス表\\alice.wab\r\n"},
      {ProtectedKind::MyDocuments, L"C:\\My Documents\\手紙表", L"MC@_My Documents_手紙表.watchtest",
       L"C:\\My Documents\\手紙表\r\n"},
      {ProtectedKind::Cookies, L"C:\\Cook", L"CCookies.watchtest", L"C:\\Cook\r\n"},
  };
  for (const auto& c : cases) {
    const std::wstring name = LocationEntryName(c.kind, c.directory, kIni);
    EXPECT_EQ(name, c.name);
    WriteEntry(spool.Path(), name, LocationEntryLines(c.kind, c.directory, mailFiles), EntryWrite::KeepExisting);
    // Reading the raw bytes checks the ANSI conversion and the line end after the last line too.
    EXPECT_EQ(Harness::ReadFileBytes(spool / c.name), ToAnsi(c.text)) << c.name;
  }
  // A registry item is no location.
  EXPECT_THROW(LocationEntryName(ProtectedKind::Network, spool.Path(), kIni), std::invalid_argument);
}

TEST_F(WatchList, RegistryEntriesCopyTheLibrarysKeysAndSplitItsLists) {
  const wchar_t* telephony = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations\\";
  const wchar_t* netTrans = L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\";
  // Telephony and NetTrans are lists, and each element gets the key path in front. Commas and
  // spaces both separate, so Office Work yields two lines, while quotes keep "My Home" and "表, 2"
  // whole. An empty list yields no line, but an empty single key such as MSTCP yields one empty
  // line.
  const struct {
    const wchar_t* item;
    std::optional<std::wstring> value;
    StringList lines;
  } cases[] = {
      {L"Account", L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager",
       {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager"}},
      {L"TCPIP", L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip",
       {L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip"}},
      {L"MSTCP", L"", {L""}},  // a key this machine lacks: the worker passes over the empty line
      {L"Telephony", L"\"My Home\",Office Work,\"表, 2\"",
       {std::wstring(telephony) + L"My Home", std::wstring(telephony) + L"Office", std::wstring(telephony) + L"Work",
        std::wstring(telephony) + L"表, 2"}},
      {L"Telephony", L"", {}},
      {L"NetTrans", L"0000,0001", {std::wstring(netTrans) + L"0000", std::wstring(netTrans) + L"0001"}},
  };
  for (const auto& c : cases) {
    Harness::SetMakerValue(c.item, c.value);
    EXPECT_EQ(RegistryEntryLines(c.item), c.lines) << ToAnsi(c.item);
    // These names are not in kFolders, so TearDown would leave them set.
    Harness::SetMakerValue(c.item, std::nullopt);
  }
}

}  // namespace
