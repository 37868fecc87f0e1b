// Karumoa.dll through its import library, as the programs call it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "CommaText.h"
#include "SupportLib.h"
#include "TestSupport.h"

using Harness::SetMakerValue;

namespace {

// Each name that a test here overrides belongs in this list, because TearDown removes just these;
// a missing one would change the results of later tests. A row has room for 15 characters and the
// closing zero.
constexpr wchar_t kOverridden[][16] = {L"MyDoc",     L"Favorites", L"History",  L"Cookies",    L"AddressBook",
                                       L"OutlookExpress", L"INIFName", L"OSVersion", L"BackupShare",
                                       L"BackupShareEx",  L"AssociatedID", L"TestName"};

class SupportLib : public testing::Test {
 protected:
  void TearDown() override {
    for (const wchar_t* name : kOverridden) SetMakerValue(name, std::nullopt);
  }
};

// Reads a value straight from the registry instead of through Support, so a test can see what was
// really stored. A missing key or value gives an empty text, the latter because the buffer starts
// out zeroed.
std::wstring MakerValue(const wchar_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvane Inc.\\karumoa", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  wchar_t value[256] = {};
  DWORD size = sizeof value;
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return value;
}

bool Matches(const std::wstring& text, const wchar_t* pattern) { return std::regex_match(text, std::wregex(pattern)); }

}  // namespace

TEST_F(SupportLib, ShellFoldersComeFromTheShellUnlessOverridden) {
  for (const wchar_t* name : {L"AppData", L"MyDoc", L"Favorites", L"History", L"Cookies", L"CommonFilesDir"}) {
    const std::wstring folder = Support::GetRegFolder(name);
    EXPECT_TRUE(Matches(folder, L"[A-Z]:\\\\.+")) << name;
  }
  // 表 and ソ have 0x5C, the code of the backslash, as their second byte in code page 932, so a path
  // handled byte by byte would break here.
  SetMakerValue(L"MyDoc", L"D:\\表ソ\\My Documents");
  EXPECT_EQ(Support::GetRegFolder(L"MyDoc"), L"D:\\表ソ\\My Documents");
  SetMakerValue(L"Favorites", L"");  // an empty override means "not registered"
  EXPECT_EQ(Support::GetRegFolder(L"Favorites"), L"");
  EXPECT_EQ(Support::GetRegFolder(L"NoSuchName"), L"");
  EXPECT_EQ(Support::GetRegFolder(L""), L"");
}

TEST_F(SupportLib, MailLocationsFollowTheMailProgramsKeys) {
  const std::wstring identity = L"{11111111-2222-3333-4444-555555555555}";
  const std::wstring oeKey = L"Software\\Microsoft\\Outlook Express";
  const std::wstring idKey = L"Identities\\" + identity + L"\\Software\\Microsoft\\Outlook Express\\5.0";
  // TearDown does not touch these keys, so the test empties them first and again at its end.
  Harness::DeleteRegKey(HKEY_CURRENT_USER, oeKey);
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Identities");
  EXPECT_EQ(Support::GetRegFolder(L"OutlookExpress"), L"");
  EXPECT_EQ(Support::GetRegFolder(L"UserID"), L"");
  EXPECT_EQ(Support::GetRegFolder(L"Rules"), L"");

  // Only identities: the default identity's "5.0" key, environment expanded.
  Harness::SetRegString(HKEY_CURRENT_USER, L"Identities", L"Default User ID", identity);
  Harness::SetRegString(HKEY_CURRENT_USER, idKey, L"Store Root", L"%WINDIR%\\Mail表");
  Harness::SetRegString(HKEY_CURRENT_USER, idKey + L"\\Rules", L"x", L"y");
  wchar_t windir[MAX_PATH];
  GetEnvironmentVariableW(L"WINDIR", windir, MAX_PATH);
  EXPECT_EQ(Support::GetRegFolder(L"OutlookExpress"), std::wstring(windir) + L"\\Mail表");
  EXPECT_EQ(Support::GetRegFolder(L"UserID"), identity);
  EXPECT_EQ(Support::GetRegFolder(L"Rules"), L"HKEY_CURRENT_USER\\" + idKey + L"\\Rules");

  // A "Store Root" directly under the program's key wins.
  Harness::SetRegString(HKEY_CURRENT_USER, oeKey, L"Store Root", L"C:\\Store");
  // The identity's Store Root is still registered, so this shows which of the two comes first.
  EXPECT_EQ(Support::GetRegFolder(L"OutlookExpress"), L"C:\\Store");

  Harness::SetRegString(HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB\\WAB4\\Wab File Name", L"",
                        L"C:\\Address Book\\alice.wab");
  EXPECT_EQ(Support::GetRegFolder(L"AddressBook"), L"C:\\Address Book\\alice.wab");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msimn.exe", L"",
                        L"\"%ProgramFiles%\\Outlook Express\\msimn.exe\"");
  // Unlike the Store Root, this text comes back with its quotes and its %ProgramFiles% reference
  // unchanged.
  EXPECT_EQ(Support::GetRegFolder(L"OutlookExec"), L"\"%ProgramFiles%\\Outlook Express\\msimn.exe\"");

  Harness::DeleteRegKey(HKEY_CURRENT_USER, oeKey);
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Identities");
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB");
}

TEST_F(SupportLib, RegistryItemsAreFullKeyTextsOfKeysThatExist) {
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"RemoteAccess");
  EXPECT_EQ(Support::GetRegFolder(L"RemoteAccess"), L"");
  Harness::SetRegString(HKEY_CURRENT_USER, L"RemoteAccess", L"x", L"1");
  EXPECT_EQ(Support::GetRegFolder(L"RemoteAccess"), L"HKEY_CURRENT_USER\\RemoteAccess");
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"RemoteAccess");

  Harness::SetRegString(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001", L"a", L"b");
  // Account names the key two levels above the one written here; creating 00000001 creates its
  // parents too.
  EXPECT_EQ(Support::GetRegFolder(L"Account"), L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager");
  // Which of these keys exist depends on the machine, so an empty answer is allowed, but any other
  // must be a full key text.
  for (const wchar_t* name : {L"Account", L"TCPIP", L"Interfaces", L"InternetSettings", L"MSTCP", L"Rules"}) {
    const std::wstring key = Support::GetRegFolder(name);
    EXPECT_TRUE(key.empty() || Matches(key, L"HKEY_(LOCAL_MACHINE|CURRENT_USER)\\\\.+")) << name;
  }
}

TEST_F(SupportLib, TelephonyAndNetTransAreCommaListsOfSubkeys) {
  const std::wstring locations = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations";
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, locations);
  EXPECT_EQ(Support::GetRegFolder(L"Telephony"), L"");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, locations + L"\\Location1", L"Name", L"a");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, locations + L"\\My Home", L"Name", L"b");
  const auto names = SplitCommaText(Support::GetRegFolder(L"Telephony"));
  // Compared as a set, so the order of the subkeys does not matter here. SplitCommaText has to
  // return My Home as one name despite its blank.
  EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()), (std::set<std::wstring>{L"Location1", L"My Home"}));
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, locations);

  const std::wstring netTrans = L"System\\CurrentControlSet\\Services\\Class\\NetTrans";
  Harness::SetRegString(HKEY_LOCAL_MACHINE, netTrans + L"\\0000", L"x", L"1");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, netTrans + L"\\0001", L"x", L"1");
  EXPECT_EQ(Support::GetRegFolder(L"NetTrans"), L"0000,0001");
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, netTrans);
}

TEST_F(SupportLib, SetRegFolderStoresANewGuidEachTime) {
  const std::wstring first = Support::SetRegFolder(L"TestName");
  EXPECT_TRUE(Matches(first, L"\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
  EXPECT_EQ(Support::GetRegFolder(L"TestName"), first);
  EXPECT_EQ(MakerValue(L"TestName"), first);
  const std::wstring second = Support::SetRegFolder(L"TestName");
  EXPECT_NE(second, first);
  EXPECT_EQ(Support::GetRegFolder(L"TestName"), second);
  EXPECT_EQ(Support::SetRegFolder(L""), L"");
}

TEST_F(SupportLib, IniNameIsAValidFileName) {
  const std::wstring name = Support::GetINIFName();
  // Without an override only the form of the name is checked: not empty and free of characters
  // that Windows forbids.
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.find_first_of(L"\\/:*?\"<>|"), std::wstring::npos);
  SetMakerValue(L"INIFName", L"alice");
  EXPECT_EQ(Support::GetINIFName(), L"alice");
  SetMakerValue(L"INIFName", L"a:b*c");
  EXPECT_EQ(Support::GetINIFName(), L"a_b_c");
}

TEST_F(SupportLib, OsVersionIsRealUnlessOverridden) {
  // The checks below reject these start values, so a call that leaves them untouched fails.
  int major = 0, minor = -1;
  Support::GetOSVersion(major, minor);
  EXPECT_GE(major, 5);
  EXPECT_GE(minor, 0);
  SetMakerValue(L"OSVersion", L"4,10");
  Support::GetOSVersion(major, minor);
  EXPECT_EQ(major, 4);
  EXPECT_EQ(minor, 10);
  // Text that is no version is ignored. Major still holds 4 from the call before, so passing the
  // check means the real version was written over it.
  SetMakerValue(L"OSVersion", L"garbage");
  Support::GetOSVersion(major, minor);
  EXPECT_GE(major, 5);
  EXPECT_EQ(::GetOSVersion(nullptr, nullptr), TRUE);  // null out-parameters are accepted
}

TEST_F(SupportLib, TreeSizeSumsMatchingFilesBelowTheFolder) {
  Harness::ScratchFolder dir;
  // The sizes make each sum tell which files were counted: all five give 1000 + 200 + 30 + 4 + 7 =
  // 1241, the two .doc files 1000 + 30 = 1030.
  Harness::WriteFileBytes(dir / L"Report.doc", std::string(1000, 'a'));
  Harness::WriteFileBytes(dir / L"Report.xls", std::string(200, 'b'));
  Harness::WriteFileBytes(dir / L"表\\ソフト.doc", std::string(30, 'c'));
  Harness::WriteFileBytes(dir / L"表\\深い\\my notes.txt", std::string(4, 'd'));
  Harness::WriteFileBytes(dir / L"Offline.dbx", std::string(7, 'e'));
  // With an empty file name the whole tree is searched, and an empty include list takes every
  // file. Excluding *.xls and offline.dbx leaves 1241 - 200 - 7 = 1034, which also shows that
  // letter case is ignored. A mask with a blank is quoted. With a file name the include list still
  // decides: Report.xls against *.doc gives 0.
  const struct {
    const wchar_t* file;
    const wchar_t* include;
    const wchar_t* exclude;
    long long size;
  } cases[] = {
      {L"", L"", L"", 1241},
      {L"", L"*.doc", L"", 1030},
      {L"", L"*.doc,*.txt", L"", 1034},
      {L"", L"", L"*.xls,offline.dbx", 1034},
      {L"", L"*.*", L"\"my notes.txt\"", 1237},
      {L"Report.xls", L"", L"", 200},
      {L"Report.xls", L"*.doc", L"", 0},
      {L"ソフト.doc", L"", L"", 0},  // only directly in the folder
      {L"missing.doc", L"", L"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Support::GetTreeSize(dir.Path(), c.file, c.include, c.exclude), c.size)
        << c.file << L" | " << c.include << L" | " << c.exclude;
  EXPECT_EQ(Support::GetTreeSize(dir / L"表", L"", L"", L""), 34);  // without trailing backslash
  EXPECT_EQ(Support::GetTreeSize(dir / L"no such folder", L"", L"", L""), 0);
  EXPECT_EQ(Support::GetTreeSize(L"", L"", L"", L""), 0);
}

TEST_F(SupportLib, TreeSizeEndsOnLinkCyclesAndLargeTrees) {
  Harness::ScratchFolder dir;
  Harness::WriteFileBytes(dir / L"a\\b\\file.txt", "12345");
  // Two links back to ancestors in every level would explode without cycle detection.
  const std::string host = Harness::WindowsToHost(dir.Path());
  // Without the links the size would be right anyway, so the test stops if they cannot be made.
  ASSERT_EQ(Harness::RunHost("ln -s .. '" + host + "/a/b/up' && ln -s ../.. '" + host + "/a/b/top' && ln -s . '" + host +
                             "/a/self'"),
            0);
  // The link up leads from a/b to a, top to the scratch folder and self back to a, so file.txt has
  // endless paths. It counts once: 5 bytes.
  EXPECT_EQ(Support::GetTreeSize(dir.Path(), L"", L"", L""), 5);

  Harness::ScratchFolder big;
  const std::string bigHost = Harness::WindowsToHost(big.Path());
  ASSERT_EQ(Harness::RunHost("cd '" + bigHost + "' && for d in $(seq 1 100); do mkdir d$d; for f in $(seq 1 100); do "
                             "printf x > d$d/f$f.txt; done; done"),
            0);
  // 100 folders with 100 files of one byte each make 10000, so a cycle check that gave up early in
  // a large tree would show here.
  EXPECT_EQ(Support::GetTreeSize(big.Path(), L"", L"*.txt", L""), 10000);
}

TEST_F(SupportLib, SizeFormatIsReadable) {
  // Below 1024 the number is given in bytes, from there on with three digits: 1536 / 1024 is 1.50
  // KB, 102400 / 1024 is 100 KB. A negative size keeps its sign.
  const struct {
    long long bytes;
    const wchar_t* text;
  } cases[] = {
      {0, L"0 バイト"},         {1023, L"1023 バイト"},     {1024, L"1.00 KB"},
      {1536, L"1.50 KB"},      {102400, L"100 KB"},        {1048576, L"1.00 MB"},
      {1610612736, L"1.50 GB"}, {1099511627776, L"1.00 TB"}, {-2048, L"-2.00 KB"},
  };
  for (const auto& c : cases) EXPECT_EQ(Support::GetSizeFormat(c.bytes), c.text) << c.bytes;
  // The lowest value has no positive counterpart in 64 bits, so negating it would overflow; any
  // text is accepted here.
  EXPECT_FALSE(Support::GetSizeFormat(LLONG_MIN).empty());
}

TEST_F(SupportLib, BackupPossibleSizeIsAShareOfTheDrive) {
  Harness::ResetDrive(L'D');
  ULARGE_INTEGER total{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", nullptr, &total, nullptr));
  // The share is taken of the whole drive, not of its free space. The order of the integer steps
  // matters: 1050 / 100 * 90 is 900, while 1050 * 90 / 100 is 945, so the expectation has to
  // divide first to match.
  EXPECT_EQ(Support::GetBackupPossibleSize(L'D'), static_cast<long long>(total.QuadPart / 100 * 90));
  EXPECT_EQ(Support::GetBackupPossibleSizeEx(L'D'), static_cast<long long>(total.QuadPart / 100 * 95));
  SetMakerValue(L"BackupShareEx", L"50");
  EXPECT_EQ(Support::GetBackupPossibleSizeEx(L'D'), static_cast<long long>(total.QuadPart / 100 * 50));
  EXPECT_EQ(Support::GetBackupPossibleSize(L'G'), 0);  // removable drive without a medium
  EXPECT_EQ(Support::GetBackupPossibleSize(L'Q'), 0);  // no such drive
  EXPECT_EQ(Support::GetBackupPossibleSize(L'?'), 0);
}

TEST_F(SupportLib, BackupFolderFollowsTheBackupLayout) {
  // These overrides fix the expected paths: the user folder comes from INIFName, the registry
  // folder from OSVersion, and the other names from the last folder of each location. For the
  // address book the file name alice.wab is dropped first, which leaves Address Book.
  SetMakerValue(L"INIFName", L"alice");
  SetMakerValue(L"OSVersion", L"5,1");
  SetMakerValue(L"AddressBook", L"C:\\Documents\\Address Book\\alice.wab");
  SetMakerValue(L"OutlookExpress", L"C:\\Mail\\Outlook Express");
  SetMakerValue(L"Favorites", L"C:\\Profile\\お気に入り");
  SetMakerValue(L"History", L"C:\\Profile\\History");
  SetMakerValue(L"Cookies", L"C:\\Profile\\Cookies");
  const std::wstring user = L"D:\\karumoa\\alice\\";
  const struct {
    const wchar_t* code;
    std::vector<std::wstring> items;
  } cases[] = {
      {L"AD", {user + L"OE\\Address Book"}},
      {L"OE", {user + L"OE\\Outlook Express"}},
      {L"IE", {user + L"IE\\お気に入り"}},
      {L"HI", {user + L"IE\\History"}},
      {L"CO", {user + L"IE\\Cookies"}},
      {L"DR", {user + L"DR"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaText(Support::GetBackupFolder(c.code, L"D:\\")), c.items) << c.code;

  // Registry exports: the folder (whose name holds a comma) and the file name.
  const auto rules = SplitCommaText(Support::GetBackupFolder(L"RU", L"D:"));
  // Had the comma in 5,1 split the folder name, there would be three items. ASSERT also protects
  // the indexing below.
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0], user + L"REG\\5,1");
  EXPECT_EQ(rules[1], L"Rules.Reg");
  const auto accounts = SplitCommaText(Support::GetBackupFolder(L"AC", L"D:\\"));
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1], L"Internet Account Manager.Reg");

  // "DR" is one path enclosed in one character on each side.
  const std::wstring area = Support::GetBackupFolder(L"DR", L"D:\\");
  // Takes off the first and the last character, whatever they are, and compares the path between
  // them.
  EXPECT_EQ(area.substr(1, area.size() - 2), user + L"DR");
  EXPECT_EQ(Support::GetBackupFolder(L"XX", L"D:\\"), L"");
  EXPECT_EQ(Support::GetBackupFolder(L"OE", L""), L"");
}

TEST_F(SupportLib, FileSizeIsSigned32Bit) {
  Harness::ScratchFolder dir;
  Harness::WriteFileBytes(dir / L"表.txt", std::string(25000, 'x'));
  EXPECT_EQ(Support::GetFileSize(dir / L"表.txt"), 25000);
  EXPECT_EQ(Support::GetFileSize(dir / L"missing.txt"), -1);
  EXPECT_EQ(Support::GetFileSize(dir.Path()), -1);
  EXPECT_EQ(Support::GetFileSize(L""), -1);
  // A sparse 3 GB file reads as the largest 32-bit size, never as a small or negative one.
  HANDLE big = CreateFileW((dir / L"big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(big, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  // 3LL << 30 is 3221225472, beyond the signed 32-bit limit of 2147483647; cut to 32 bits it would
  // read as -1073741824. Moving the end of the file sets the size without writing the data.
  size.QuadPart = 3LL << 30;
  SetFilePointerEx(big, size, nullptr, FILE_BEGIN);
  SetEndOfFile(big);
  CloseHandle(big);
  EXPECT_EQ(Support::GetFileSize(dir / L"big.bin"), 2147483647);
}

TEST_F(SupportLib, MatchMaskTakesMasksEachFollowedByCrLf) {
  EXPECT_TRUE(Support::MatchMask(L"Report.doc", L"*.doc\r\n"));
  EXPECT_TRUE(Support::MatchMask(L"Report.xls", L"*.doc\r\n*.xls\r\n"));
  EXPECT_FALSE(Support::MatchMask(L"Report.xls", L"*.doc\r\n"));
  EXPECT_TRUE(Support::MatchMask(L"ソフト.txt", L"*\r\n"));
  // An empty list matches nothing here, whereas an empty include list of GetTreeSize takes every
  // file.
  EXPECT_FALSE(Support::MatchMask(L"Report.doc", L""));
  EXPECT_EQ(::MatchMask(nullptr, nullptr), 0);
}

TEST_F(SupportLib, RegExistsAndDelRegItem) {
  EXPECT_FALSE(Support::RegExists(L"AssociatedID"));
  SetMakerValue(L"AssociatedID", L"{x}");
  EXPECT_TRUE(Support::RegExists(L"AssociatedID"));
  // Deleting succeeds once; the second attempt below finds nothing and reports failure.
  EXPECT_TRUE(Support::DelRegItem(L"AssociatedID"));
  EXPECT_FALSE(Support::RegExists(L"AssociatedID"));
  EXPECT_FALSE(Support::DelRegItem(L"AssociatedID"));
}

TEST_F(SupportLib, ExecResultsAreShellExecuteResults) {
  // As with ShellExecute, a result above 32 means success and any other is an error code.
  EXPECT_LE(Support::ExecSHProg(nullptr, L"C:\\no such program.exe", L""), 32);
  EXPECT_LE(Support::ExecSHProg(nullptr, L"", L""), 32);
  EXPECT_LE(Support::ExecSHFile(nullptr, L"C:\\no such file.txt"), 32);
  // The argument /c exit makes the started command interpreter end at once, so the test does not
  // leave it running.
  EXPECT_GT(Support::ExecSHProg(nullptr, L"C:\\windows\\system32\\cmd.exe", L"/c exit"), 32);
}
