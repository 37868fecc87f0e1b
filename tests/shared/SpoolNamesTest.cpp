// The names of spool entries: kinds, subjects and the user they belong to.
#include "SpoolNames.h"

#include <gtest/gtest.h>

#include <optional>

#include "LookupNames.h"

namespace {
constexpr wchar_t kIni[] = L"alice";
}  // namespace

TEST(SpoolNames, FolderEntriesTurnBackslashesThenColonsIntoNameCharacters) {
  const struct {
    const wchar_t* directory;
    const wchar_t* subject;
  } cases[] = {
      {L"C:\\Data\\Work", L"C@_Data_Work"},
      {L"D:\\", L"D@_"},
      {L"E:\\作業表\\ソフト", L"E@_作業表_ソフト"},  // 表 and ソ end in the byte of a backslash in ANSI
      {L"\\\\server\\share", L"__server_share"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderSubject(c.directory), c.subject) << c.directory;
  EXPECT_EQ(EntryName(SpoolKind::DriveFolder, FolderSubject(L"C:\\Data\\Work"), kIni), L"DC@_Data_Work.alice");
  EXPECT_EQ(EntryName(SpoolKind::Registry, Lookup::kNetTrans, kIni), L"RNetTrans.alice");
}

TEST(SpoolNames, EveryKindHasItsLetterAndTheFixedOnesTheirSubject) {
  const struct {
    SpoolKind kind;
    const wchar_t* name;  // with a fixed subject, or the letter's entry of a folder or item
  } cases[] = {
      {SpoolKind::MailStore, L"OOutlookExpress.alice"},     {SpoolKind::AddressBook, L"AAddressBook.alice"},
      {SpoolKind::SpecifiedFiles, L"FFiles.alice"},         {SpoolKind::UserDictionary, L"UUserDic.alice"},
      {SpoolKind::Favorites, L"IInternetExplorer.alice"},   {SpoolKind::History, L"HHistory.alice"},
      {SpoolKind::Cookies, L"CCookies.alice"},              {SpoolKind::DriveFolder, L"D.alice"},
      {SpoolKind::MyDocFolder, L"M.alice"},                 {SpoolKind::Registry, L"R.alice"},
      {SpoolKind::Verify, L"VVerify.alice"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryName(c.kind, kIni), c.name);
    EXPECT_EQ(KindOfEntry(c.name), std::optional<SpoolKind>(c.kind)) << c.name;
  }
  EXPECT_EQ(KindOfEntry(L"dC@_Work.alice"), std::optional<SpoolKind>(SpoolKind::DriveFolder));  // any case
  EXPECT_EQ(KindOfEntry(L"XOther.alice"), std::nullopt);  // not the worker's
  EXPECT_EQ(KindOfEntry(L""), std::nullopt);
  EXPECT_EQ(EntryPattern(kIni), L"*.alice");
}

TEST(SpoolNames, NamesBelongToOneUser) {
  const struct {
    const wchar_t* name;
    bool ours;
    const wchar_t* subject;
  } cases[] = {
      {L"RNetTrans.alice", true, L"NetTrans"},
      {L"DC@_Data_Work.ALICE", true, L"C@_Data_Work"},
      {L"oOutlookExpress.alice", true, L"OutlookExpress"},
      {L"FFiles.alicex", false, L""},  // another user's entry, found through its short name
      {L"FFiles.xalice", false, L""},
      {L".alice", false, L""},
      {L"F.alice", true, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsEntryOf(c.name, kIni), c.ours) << c.name;
    EXPECT_EQ(EntrySubject(c.name, kIni), c.subject) << c.name;
  }
}
