// Transfer.exe start-up and the spool pass: which runs do nothing, how
// entries are taken, and where every kind of entry lands.
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "AnsiText.h"
#include "ChannelMessages.h"
#include "FileSystem.h"
#include "WorkerFixture.h"

using Harness::SetMakerValue;

namespace {

const std::wstring kExtensibleCache =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Extensible Cache";
const std::wstring kNetTrans0000 = L"System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000";
const std::wstring kTestKey = L"Software\\KarumoaTest\\表ソ";

// The key lines of an export the Registry Editor's way (UTF-16LE with its mark).
std::vector<std::wstring> ExportedKeys(const std::wstring& file) {
  const std::string bytes = Harness::ReadFileBytes(file);
  std::vector<std::wstring> keys;
  if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return {L"no export"};
  std::wstring text((bytes.size() - 2) / 2, L'\0');
  memcpy(text.data(), bytes.data() + 2, text.size() * 2);
  for (size_t open = text.find(L"\r\n["); open != std::wstring::npos; open = text.find(L"\r\n[", open + 1))
    keys.push_back(text.substr(open + 3, text.find(L']', open) - open - 3));
  if (keys.empty()) keys.push_back(L"no key");
  return keys;
}

// An empty access list: nobody may read the key (below HKEY_CURRENT_USER);
// without one, everybody may.
void SetEmptyAccessList(const std::wstring& key, bool empty) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, WRITE_DAC, &handle) != ERROR_SUCCESS) return;
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  ACL list;
  InitializeAcl(&list, sizeof list, ACL_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, empty ? &list : nullptr, FALSE);
  RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, &descriptor);
  RegCloseKey(handle);
}

}  // namespace

TEST_F(WorkerTest, EveryEntryKindLandsAtItsPlace) {
  const std::wstring src = Sources();
  struct Expected {
    std::wstring source, target;
  };
  std::vector<Expected> expected;
  const auto add = [&](const std::wstring& source, const std::wstring& target) {
    MakeFile(source, ToAnsi(L"内容 " + source), TimeAt(3));
    expected.push_back({source, kUser + target});
  };

  // O, spooled with a lower-case letter: only the named files, in the store's subfolders too.
  const std::wstring store = src + L"表ソ\\Outlook Express";
  add(store + L"\\Folders.dbx", L"OE\\Outlook Express\\Folders.dbx");
  add(store + L"\\受信トレイ.dbx", L"OE\\Outlook Express\\受信トレイ.dbx");
  add(store + L"\\ソフト\\送信済み.dbx", L"OE\\Outlook Express\\ソフト\\送信済み.dbx");
  MakeFile(store + L"\\not checked.dbx", "x", TimeAt(3));
  Spool(L"oOutlookExpress.alice", {store, L"Folders.dbx", L"受信トレイ.dbx", L"送信済み.DBX"});

  add(src + L"Address Book\\表ソ.wab", L"OE\\Address Book\\表ソ.wab");
  Spool(L"AAddressBook.alice", {src + L"Address Book\\表ソ.wab"});

  add(src + L"指定\\報告書.txt", L"Files\\報告書.txt");
  add(src + L"別\\ソース.ini", L"Files\\ソース.ini");
  Spool(L"FFiles.alice", {src + L"指定\\報告書.txt", src + L"別\\ソース.ini"});

  add(src + L"IME\\表ソ辞書.dic", L"UserDic\\Microsoft IME\\表ソ辞書.dic");
  Spool(L"UUserDic.alice", {src + L"IME\\表ソ辞書.dic", L"Microsoft IME"});

  add(src + L"Favorites\\リンク\\表.url", L"IE\\Favorites\\リンク\\表.url");
  Spool(L"IInternetExplorer.alice", {src + L"Favorites"});
  add(src + L"History\\History.IE5\\index.dat", L"IE\\History.IE5\\index.dat");
  Spool(L"HHistory.alice", {src + L"History\\History.IE5"});
  add(src + L"Cookies\\alice@ソ.txt", L"IE\\Cookies\\alice@ソ.txt");
  Spool(L"CCookies.alice", {src + L"Cookies"});

  add(L"E:\\Photos\\2003\\表ソ.jpg", L"DR\\E\\Photos\\2003\\表ソ.jpg");
  Spool(FolderEntryName(L'D', L"E:\\Photos\\2003"), {L"E:\\Photos\\2003"});

  const std::wstring myDoc = src + L"My Documents";
  SetMakerValue(L"MyDoc", myDoc);
  add(myDoc + L"\\手紙.doc", L"DR\\MyDoc\\手紙.doc");
  add(myDoc + L"\\Letters\\表ソ.doc", L"DR\\MyDoc\\Letters\\表ソ.doc");
  Spool(FolderEntryName(L'M', myDoc), {myDoc});

  Harness::SetRegString(HKEY_CURRENT_USER, kExtensibleCache, L"", L"cache");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, kNetTrans0000, L"DriverDesc", L"TCP/IP");
  Harness::SetRegString(HKEY_CURRENT_USER, kTestKey, L"値", L"データ");
  Spool(L"RNetTrans.alice", {L"HKEY_LOCAL_MACHINE\\" + kNetTrans0000});
  Spool(L"RAccount.alice", {L"HKEY_CURRENT_USER\\" + kTestKey, L""});  // a key this machine lacks comes as ""

  ASSERT_EQ(RunWorker(), 0u);

  for (const Expected& e : expected) {
    EXPECT_EQ(Harness::ReadFileBytes(e.target), Harness::ReadFileBytes(e.source)) << ToAnsi(e.target);
    if (FileExists(e.target)) {
      EXPECT_TRUE(SameTime(e.source, e.target)) << ToAnsi(e.target);
    }
  }
  EXPECT_FALSE(FileExists(kUser + std::wstring(L"OE\\Outlook Express\\not checked.dbx")));
  EXPECT_TRUE(SpoolFiles().empty());

  // The exports are written during the pass; each begins with its key.
  const std::wstring reg = kUser + std::wstring(L"REG\\5,1\\");
  EXPECT_EQ(ListFiles(reg), (std::vector<std::wstring>{L"NetTrans0000.Reg", L"表ソ.Reg"}));
  const std::pair<std::wstring, std::wstring> exports[] = {
      {reg + L"NetTrans0000.Reg", L"HKEY_LOCAL_MACHINE\\" + kNetTrans0000},
      {reg + L"表ソ.Reg", L"HKEY_CURRENT_USER\\" + kTestKey},
      {kUser + std::wstring(L"IE\\History.IE5\\History.Reg"), L"HKEY_CURRENT_USER\\" + kExtensibleCache}};
  for (const auto& [file, key] : exports)
    EXPECT_EQ(ExportedKeys(file).front(), key) << ToAnsi(file);

  for (const wchar_t* progress : {L"Mアドレス帳を確認中", L"M指定ファイルを確認中", L"Mユーザー辞書を確認中",
                                  L"Mお気に入りを確認中", L"M履歴を確認中", L"Mクッキーを確認中",
                                  L"Mフォルダを確認中", L"Mマイドキュメントを確認中"})
    EXPECT_EQ(CountPosted(progress), 1) << ToAnsi(progress);
  EXPECT_EQ(CountPosted(L"Mレジストリを確認中"), 2);
  EXPECT_EQ(CountPosted(L"M" + store + L"\\受信トレイ.dbx"), 1);
  const auto posted = Posted();
  ASSERT_GE(posted.size(), 2u);
  EXPECT_EQ(posted[posted.size() - 2], kTerminate);
  EXPECT_EQ(posted.back(), kTerminate);
  ASSERT_FALSE(Received().empty());
  EXPECT_EQ(Received().back(), kTerminate);

  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\KarumoaTest");
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, kNetTrans0000);
}

// The worker reads the keys itself: no program is started during the pass
// (the Registry Editor would ask an administrator with UAC for rights, or
// fail without a word). A key that cannot be read keeps its earlier export,
// a subkey that cannot be read is left out; each leaves one line in the log.
TEST_F(WorkerTest, RegistrySnapshotsStartNoProgramAndKeepTheLastExportOfAKeyGone) {
  Harness::SetRegString(HKEY_CURRENT_USER, kTestKey, L"値", L"データ");
  Harness::SetRegString(HKEY_CURRENT_USER, kTestKey + L"\\下", L"", L"既定");
  Harness::SetRegString(HKEY_CURRENT_USER, kTestKey + L"\\鍵", L"", L"読めない");
  SetEmptyAccessList(kTestKey + L"\\鍵", true);
  Harness::SetRegString(HKEY_LOCAL_MACHINE, kNetTrans0000, L"DriverDesc", L"TCP/IP");
  const std::wstring reg = kUser + std::wstring(L"REG\\5,1\\");
  const std::wstring gone = L"HKEY_CURRENT_USER\\Software\\KarumoaTest\\Gone";
  Harness::WriteFileBytes(reg + L"Gone.Reg", "the export of an earlier pass");
  Spool(L"RAccount.alice", {L"HKEY_CURRENT_USER\\" + kTestKey, gone});
  Spool(L"RNetTrans.alice", {L"HKEY_LOCAL_MACHINE\\" + kNetTrans0000});

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  std::set<std::wstring> started;
  Harness::WaitUntil(120000, [&] {
    for (const std::wstring& name : Harness::ChildProcessNames(worker.Id())) started.insert(name);
    return WaitForSingleObject(worker.Handle(), 0) == WAIT_OBJECT_0;
  });
  ASSERT_EQ(WaitForWorker(worker), 0u);
  EXPECT_TRUE(started.empty()) << ToAnsi(*started.begin());

  EXPECT_EQ(ExportedKeys(reg + L"表ソ.Reg"),
            (std::vector<std::wstring>{L"HKEY_CURRENT_USER\\" + kTestKey, L"HKEY_CURRENT_USER\\" + kTestKey + L"\\下"}));
  EXPECT_EQ(ExportedKeys(reg + L"NetTrans0000.Reg"), std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + kNetTrans0000});
  EXPECT_EQ(Harness::ReadFileBytes(reg + L"Gone.Reg"), "the export of an earlier pass");
  const std::vector<std::wstring> log = ReadAnsiLines(DataFolder() + L"alice.Log");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].substr(20), L"Transfer:読み取れないレジストリキーを除いて保存しました。HKEY_CURRENT_USER\\" + kTestKey +
                                   L"\\鍵 (error 5)");
  EXPECT_EQ(log[1].substr(20), L"Transfer:レジストリを保存できませんでした。" + gone + L" (error 2)");
  EXPECT_EQ(ListFiles(reg), (std::vector<std::wstring>{L"Gone.Reg", L"NetTrans0000.Reg", L"表ソ.Reg"}));

  SetEmptyAccessList(kTestKey + L"\\鍵", false);
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\KarumoaTest");
  Harness::DeleteRegKey(HKEY_LOCAL_MACHINE, kNetTrans0000);
}

TEST_F(WorkerTest, EntriesAreTakenByLetterAndNeedTheirLines) {
  const std::wstring favorites = Sources() + L"Favorites";
  MakeFile(favorites + L"\\a.url", "a", TimeAt(3));
  Spool(L"XSomething.alice", {L"keep me"});                   // no handler: left alone
  Spool(L"FFiles.bob", {favorites + L"\\a.url"});             // another user's entry
  Spool(L"IInternetExplorer.alice", {favorites, favorites});  // needs exactly one line
  Spool(L"UUserDic.alice", {favorites + L"\\a.url"});         // needs two lines
  ASSERT_TRUE(ForceDirectories(SpoolFolder() + L"DC@_folder.alice"));

  ASSERT_EQ(RunWorker(), 0u);

  EXPECT_EQ(SpoolFiles(), (std::vector<std::wstring>{L"FFiles.bob", L"XSomething.alice"}));
  EXPECT_EQ(Harness::ReadFileBytes(SpoolFolder() + L"XSomething.alice"), "keep me\r\n");
  EXPECT_TRUE(DirectoryExists(SpoolFolder() + L"DC@_folder.alice"));
  EXPECT_FALSE(DirectoryExists(kUser + std::wstring(L"IE")));
  EXPECT_FALSE(DirectoryExists(kUser + std::wstring(L"UserDic")));
  EXPECT_FALSE(DirectoryExists(kUser + std::wstring(L"Files")));
  EXPECT_EQ(CountPosted(L"Mお気に入りを確認中"), 1);
  EXPECT_EQ(CountPosted(L"Mユーザー辞書を確認中"), 1);
  EXPECT_EQ(CountPosted(kTerminate), 2);
}

TEST_F(WorkerTest, RunsThatCannotReachTheBackupEndWithoutCopying) {
  const std::wstring file = Sources() + L"報告.txt";
  MakeFile(file, "data", TimeAt(3));
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::wstring> posted;
  } cases[] = {
      {"network share", [&] { WriteSettings(L"\\\\server\\share\\"); }, {}},
      {"no destination", [&] { WriteSettings(L""); }, {}},
      {"no settings file", [&] { DeleteFileW((DataFolder() + L"alice.ini").c_str()); }, {}},
      {"drive without a medium", [&] { WriteSettings(L"G:\\"); }, {}},
      {"no karumoa folder", [&] { WriteSettings(L"E:\\"); }, {}},
      {"another user's disk",
       [&] { Harness::WriteFileBytes(L"D:\\karumoa\\alice.BID", "{99999999-0000-1111-2222-333344445555}\r\n"); },
       {L"Eバックアップ先が存在しません。 E:000", kTerminate, kTerminate}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(L"D:\\");
    WriteIdentity(L"D:\\");
    const auto before = Posted().size();
    c.prepare();
    Spool(L"FFiles.alice", {file});

    ASSERT_EQ(RunWorker(), 0u);

    const auto posted = Posted();
    EXPECT_EQ(std::vector<std::wstring>(posted.begin() + static_cast<long>(before), posted.end()), c.posted);
    EXPECT_EQ(SpoolFiles(), std::vector<std::wstring>{L"FFiles.alice"});
    EXPECT_FALSE(DirectoryExists(kUser + std::wstring(L"Files")));
  }
}

// An error the worker cannot handle, thrown or a crash: the monitor still
// hears of the end twice, and the exit code says it failed. What was copied
// before stays.
TEST_F(WorkerTest, AnUnhandledErrorEndsTheRunWithTerminateTwiceAndCode16) {
  for (const wchar_t* kind : {L"error", L"crash"}) {
    SCOPED_TRACE(ToAnsi(kind));
    const std::wstring first = Sources() + kind + L"\\first", second = Sources() + kind + L"\\second";
    MakeFile(first + L"\\a.txt", "a", TimeAt(3));
    MakeFile(second + L"\\fault.txt", "b", TimeAt(3));
    Spool(FolderEntryName(L'D', first), {first});
    Harness::WaitUntil(20, [] { return false; });
    Spool(FolderEntryName(L'D', second), {second});
    SetEnvironmentVariableW(L"KARUMOA_WORKER_FAULT", (std::wstring(kind) + L":fault.txt").c_str());
    const size_t before = Posted().size();

    const auto exitCode = RunWorker(60000);
    SetEnvironmentVariableW(L"KARUMOA_WORKER_FAULT", nullptr);

    EXPECT_EQ(exitCode, std::optional<DWORD>(16));
    const auto all = Posted();
    const std::vector<std::wstring> posted(all.begin() + static_cast<long>(before), all.end());
    ASSERT_GE(posted.size(), 2u) << PostedText();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), kTerminate), 2) << PostedText();
    EXPECT_EQ(posted.back(), kTerminate);
    EXPECT_EQ(Harness::ReadFileBytes(kUser + std::wstring(L"DR\\C") + first.substr(2) + L"\\a.txt"), "a");
  }
}

// The channel keeps one text: a "CCancel" arriving while the worker posts
// its own messages in quick succession must still stop the pass.
TEST_F(WorkerTest, CancelIsNotLostUnderTheWorkersOwnMessages) {
  WriteSettings(L"D:\\", L"", L"[CLB_Tar]\r\nCount=1\r\nItem0=T/*.doc\r\n");
  const std::wstring folder = Sources() + L"多い";
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) MakeFile(folder + L"\\f" + std::to_wstring(i) + L".txt", "x", TimeAt(3));
  Spool(FolderEntryName(L'D', folder), {folder});
  const std::wstring next = Sources() + L"次";
  MakeFile(next + L"\\n.doc", "n", TimeAt(3));
  Harness::WaitUntil(20, [] { return false; });
  Spool(FolderEntryName(L'D', next), {next});

  // Without the journal the worker posts as fast as it walks.
  SetEnvironmentVariableW(L"KARUMOA_CHANNEL_JOURNAL", nullptr);
  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  const std::wstring fileMessage = L"M" + folder + L"\\f";
  ASSERT_TRUE(Harness::WaitUntil(30000, [&] {
    for (const std::wstring& text : Received())
      if (text.rfind(fileMessage, 0) == 0) return true;
    return false;
  }));
  PostToWorker(L"CCancel");
  ASSERT_EQ(WaitForWorker(worker), 0u);

  EXPECT_EQ(SpoolFiles(), std::vector<std::wstring>{FolderEntryName(L'D', next)});
  EXPECT_FALSE(FileExists(kUser + std::wstring(L"DR\\C") + next.substr(2) + L"\\n.doc"));
  EXPECT_EQ(Received().back(), kTerminate);
}

// A long pass tells how far it is: counts that only rise, totals that grow
// as the walk finds more folders, and at the end of the pass the counts
// stand at the totals, just before the end of the pass is posted. They
// reach the monitor's side of the channel, although a file's name follows
// each of them. A change of a few files posts none.
TEST_F(WorkerTest, ALongPassPostsCountsThatRiseToItsTotals) {
  const std::wstring folder = Sources() + L"書類";
  constexpr int kFolders = 3, kPerFolder = 15;
  std::uint64_t bytes = 0;
  for (int f = 0; f < kFolders; ++f)
    for (int i = 0; i < kPerFolder; ++i) {
      const std::string text(50 + f * kPerFolder + i, 'x');
      MakeFile(folder + L"\\" + std::to_wstring(f) + L"\\" + std::to_wstring(i) + L".txt", text, TimeAt(3));
      bytes += text.size();
    }
  Spool(FolderEntryName(L'D', folder), {folder});
  ASSERT_EQ(RunWorker(), 0u);

  const auto posted = Posted();
  std::vector<PassCounts> counts;
  for (const std::wstring& message : posted)
    if (const std::optional<PassCounts> parsed = ParsePassProgress(message)) counts.push_back(*parsed);
  ASSERT_GE(counts.size(), 2u) << PostedText();
  for (size_t i = 1; i < counts.size(); ++i) {
    EXPECT_GE(counts[i].files, counts[i - 1].files) << PostedText();
    EXPECT_GE(counts[i].bytes, counts[i - 1].bytes) << PostedText();
    EXPECT_GE(counts[i].totalFiles, counts[i - 1].totalFiles) << PostedText();
  }
  const std::uint64_t files = kFolders * kPerFolder;
  EXPECT_LT(counts.front().totalFiles, files) << "the totals grow as the walk goes";
  EXPECT_EQ(counts.back(), (PassCounts{files, files, bytes, bytes}));
  ASSERT_GE(posted.size(), 3u);
  EXPECT_EQ(posted[posted.size() - 3], PassProgressMessage(counts.back()));
  EXPECT_TRUE(std::any_of(Received().begin(), Received().end(),
                          [](const std::wstring& text) { return ParsePassProgress(text).has_value(); }));

  const size_t before = posted.size();
  // Not smaller than the copies: a much smaller file would ask the user first.
  const std::string changed(100, 'c');
  for (int i = 0; i < 3; ++i) MakeFile(folder + L"\\1\\" + std::to_wstring(i) + L".txt", changed, TimeAt(4));
  Spool(FolderEntryName(L'D', folder), {folder});
  ASSERT_EQ(RunWorker(), 0u);
  const auto again = Posted();
  EXPECT_EQ(std::count_if(again.begin() + static_cast<long>(before), again.end(),
                          [](const std::wstring& text) { return ParsePassProgress(text).has_value(); }),
            0);
  EXPECT_EQ(Harness::ReadFileBytes(kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\1\\2.txt"), changed);
}
