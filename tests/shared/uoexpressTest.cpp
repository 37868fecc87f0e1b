/*
 * Checks how the mail store folder is found in the registry and how a folder list file in it is
 * read. The fixture empties both registry keys around each test, and UseStore points the store at
 * a scratch folder. ReadFolderList gets a bare file name and finds the store by itself, so
 * UseStore must come before it.
 */
#include "uoexpress.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "DbxBuilder.h"
#include "DbxFolderList.h"
#include "PathText.h"
#include "TestSupport.h"

using Harness::DeleteRegKey;
using Harness::ScratchFolder;
using Harness::SetRegString;

namespace {

const wchar_t kMailKey[] = L"Software\\Microsoft\\Outlook Express";
const wchar_t kIdentities[] = L"Identities";
const wchar_t kIdentity[] = L"{11111111-2222-3333-4444-555555555555}";

std::wstring IdentityKey() {
  return std::wstring(kIdentities) + L"\\" + kIdentity + L"\\Software\\Microsoft\\Outlook Express\\5.0";
}

class MailStore : public testing::Test {
 protected:
  void SetUp() override { ClearKeys(); }
  void TearDown() override { ClearKeys(); }
  static void ClearKeys() {
    DeleteRegKey(HKEY_CURRENT_USER, kMailKey);
    DeleteRegKey(HKEY_CURRENT_USER, kIdentities);
  }
  // A store in a scratch folder, registered directly.
  void UseStore(const ScratchFolder& folder) {
    SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", ExcludeTrailingBackslash(folder.Path()));
  }
};

std::string FolderFile(const std::vector<DbxBuilder::Folder>& folders) { return DbxBuilder::Store(folders, 3); }

}  // namespace

TEST_F(MailStore, StoreRootComesFromTheMailKeyOrTheDefaultIdentity) {
  struct Case {
    const char* name;
    const wchar_t* direct;    // nullptr: no value
    const wchar_t* identity;  // nullptr: no value
    const wchar_t* expected;
  };
  // An empty direct value counts as missing, so the identity's folder is used instead.
  const Case cases[] = {
      {"direct value", L"C:\\Direct", L"C:\\Identity", L"C:\\Direct"},
      {"identity only", nullptr, L"C:\\Identity", L"C:\\Identity"},
      {"empty direct value", L"", L"C:\\Identity", L"C:\\Identity"},
      {"nothing registered", nullptr, nullptr, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearKeys();
    if (c.direct) SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", c.direct);
    // The identity's folder is reached in two steps: Default User ID names the identity, and that
    // identity's key holds the Store Root. Both have to be written.
    if (c.identity) {
      SetRegString(HKEY_CURRENT_USER, kIdentities, L"Default User ID", kIdentity);
      SetRegString(HKEY_CURRENT_USER, IdentityKey(), L"Store Root", c.identity);
    }
    EXPECT_EQ(GetStoreRoot(), c.expected);
  }
  // An identity key without "Default User ID" is not searched.
  ClearKeys();
  SetRegString(HKEY_CURRENT_USER, IdentityKey(), L"Store Root", L"C:\\Identity");
  EXPECT_EQ(GetStoreRoot(), L"");
}

TEST_F(MailStore, StoreRootExpandsEnvironmentReferences) {
  wchar_t windir[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"WINDIR", windir, MAX_PATH), 0u);
  // A variable that is not defined stays in the text as written, while %WINDIR% is replaced.
  SetRegString(HKEY_CURRENT_USER, kMailKey, L"Store Root", L"%WINDIR%\\Mail\\%NO_SUCH_VARIABLE%");
  EXPECT_EQ(GetStoreRoot(), std::wstring(windir) + L"\\Mail\\%NO_SUCH_VARIABLE%");
}

// Names in the system code page, with second bytes 0x5C (表, ソ), come out whole.
TEST_F(MailStore, ReadsTheNamedFileOfTheStoreFolderInWalkOrder) {
  ScratchFolder store;
  UseStore(store);
  const std::vector<DbxBuilder::Folder> folders = {
      {9, 1, ToAnsi(L"表示ソフト"), ToAnsi(L"表示ソフト.dbx")},
      {10, 9, ToAnsi(L"予定"), ""},
      {11, 0, "news", ""},
  };
  Harness::WriteFileBytes(store / L"karumoa.___", FolderFile(folders));
  // An entry already in the list shows that reading appends: one kept entry and three folders make
  // four.
  Toe5_FolderList list{{42, 0, L"kept", L""}};
  ReadFolderList(L"karumoa.___", list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].name, L"kept");
  EXPECT_EQ(list[1].name, L"表示ソフト");
  EXPECT_EQ(list[1].fileName, L"表示ソフト.dbx");
  EXPECT_EQ(list[2].index, 10);
  EXPECT_EQ(list[2].parentIndex, 9);
  EXPECT_EQ(list[2].fileName, L"");
  EXPECT_EQ(list[3].index, 11);
}

TEST_F(MailStore, TheFileIsHeldWithoutSharingAndAlwaysClosed) {
  ScratchFolder store;
  UseStore(store);
  const std::wstring path = store / L"karumoa.___";
  Harness::WriteFileBytes(path, FolderFile({{9, 1, "a", "a.dbx"}}));

  Toe5_FolderList list;
  {
    // Another program holding the file open, even one that shares it, keeps it from being read.
    HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // The reader asks for the file without sharing, so its open fails while another handle exists.
    // EXPECT rather than ASSERT lets CloseHandle run even if nothing is thrown.
    EXPECT_ANY_THROW(ReadFolderList(L"karumoa.___", list));
    CloseHandle(other);
  }
  ReadFolderList(L"karumoa.___", list);
  // One entry, so the failed read before it added nothing.
  EXPECT_EQ(list.size(), 1u);

  // Closed after a failed walk too: the file can be replaced at once.
  std::string truncated = FolderFile({{9, 1, "a", "a.dbx"}, {10, 9, "b", "b.dbx"}});
  // Cutting 20 bytes off the end leaves a file that opens but ends before the walk is complete,
  // which gives DbxReadError.
  truncated.resize(truncated.size() - 20);
  Harness::WriteFileBytes(path, truncated);
  list.clear();
  EXPECT_THROW(ReadFolderList(L"karumoa.___", list), DbxReadError);
  // Deleting fails while a handle without delete sharing is open, so success means the reader
  // closed its own.
  EXPECT_TRUE(DeleteFileW(path.c_str()));

  // The file is gone now: a missing file throws as well and is not taken for an empty list.
  EXPECT_ANY_THROW(ReadFolderList(L"karumoa.___", list));
}
