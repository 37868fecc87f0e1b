// Transfer.exe copying: when a file is copied, the small-file warning, the
// temporary file and the replace step, retries, locked and changing sources,
// disk full, capacity, cancel, shutdown and a killed worker.
#include <algorithm>
#include <atomic>
#include <thread>

#include "AnsiText.h"
#include "FileSystem.h"
#include "PathText.h"
#include "WorkerFixture.h"

using Harness::SetMakerValue;

namespace {

constexpr wchar_t kTerminate[] = L"TTerminate";
// Large enough that a copy is still running when a test has seen its temporary file and steps in.
constexpr unsigned long long kLargeFile = 256ull << 20;

// The callback has no captures, so it can be passed as a plain function pointer; the vector
// reaches it through the LPARAM. Returning TRUE keeps the enumeration going to the last child.
std::vector<std::wstring> ChildTexts(HWND parent) {
  std::vector<std::wstring> texts;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) {
        reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(Harness::WindowText(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Posts the button's command instead of sending it, so the test does not wait inside the worker's
// dialog procedure. The ASSERT leaves only this helper: the calling test runs on after a missing
// button.
void Click(HWND dialog, std::wstring_view caption) {
  HWND button = Harness::FindChildWindow(dialog, L"Button", caption);
  ASSERT_NE(button, nullptr);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

TEST_F(WorkerTest, OnlyFilesWhoseTimeDiffersAreCopied) {
  const std::wstring folder = Sources() + L"作業";
  // A folder's backup lies under DR and its drive letter: substr(2) cuts off "C:", so C:\x\作業 is
  // expected in DR\C\x\作業\.
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  FILETIME oddSecond = TimeAt(3);
  oddSecond.dwLowDateTime += 10000000;  // one second on: the same two-second step
  // A FILETIME counts steps of 100 nanoseconds in two 32-bit halves. If the low half is now
  // smaller than what was added to it, it has wrapped, and the carry belongs in the high half.
  if (oddSecond.dwLowDateTime < 10000000) ++oddSecond.dwHighDateTime;
  // Any difference in time makes a file due, even a backup newer than its source. In code page 932
  // both 表 and ソ end in the byte of a backslash, so that name also shows up code that splits paths
  // byte by byte.
  const struct {
    const wchar_t* name;
    FILETIME sourceTime;
    std::optional<FILETIME> backupTime;
    bool copied;
  } cases[] = {
      {L"same.txt", TimeAt(3), TimeAt(3), false},  // same time, different content: stays
      {L"one second on.txt", oddSecond, TimeAt(3), true},  // D: keeps exact times: no two-second steps
      {L"older.txt", TimeAt(4), TimeAt(3), true},
      {L"newer backup.txt", TimeAt(4), TimeAt(5), true},
      {L"表ソ.txt", TimeAt(4), std::nullopt, true},
  };
  for (const auto& c : cases) {
    MakeFile(folder + L"\\" + c.name, "new contents", c.sourceTime);
    if (c.backupTime) MakeFile(target + c.name, "old", *c.backupTime);
  }
  Spool(FolderEntryName(L'D', folder), {folder});

  ASSERT_EQ(RunWorker(), 0u);

  for (const auto& c : cases) {
    SCOPED_TRACE(ToAnsi(c.name));
    // Source and old backup always differ in contents, so the bytes alone tell whether a copy took
    // place, also for the file whose times agree.
    EXPECT_EQ(Harness::ReadFileBytes(target + c.name), c.copied ? "new contents" : "old");
    EXPECT_EQ(CountPosted(L"M" + folder + L"\\" + c.name), c.copied ? 1 : 0);
    if (c.copied) {
      EXPECT_TRUE(SameTime(folder + L"\\" + c.name, target + c.name));
    }
  }
  EXPECT_EQ(ListFiles(target).size(), std::size(cases));  // no temporary file left
}

TEST_F(WorkerTest, FolderLinksAreNotFollowed) {
  const std::wstring folder = Sources() + L"Links";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  MakeFile(folder + L"\\sub\\real.txt", "real", TimeAt(3));
  MakeFile(Sources() + L"elsewhere\\outside.txt", "outside", TimeAt(3));
  // The links are made by a command on the host, which needs the host's spelling of the path.
  // Their targets are relative to the link: ".." in sub is the folder itself, and "../elsewhere"
  // lies beside the folder, outside what is backed up.
  const std::string host = Harness::WindowsToHost(folder);
  // A link back to the folder itself would make the walk endless.
  ASSERT_EQ(Harness::RunHost("ln -s .. '" + host + "/sub/loop' && ln -s ../elsewhere '" + host + "/out'"), 0);
  Spool(FolderEntryName(L'D', folder), {folder});

  ASSERT_EQ(RunWorker(), 0u);
  EXPECT_EQ(Harness::ReadFileBytes(target + L"sub\\real.txt"), "real");
  EXPECT_FALSE(DirectoryExists(target + L"sub\\loop"));
  EXPECT_FALSE(DirectoryExists(target + L"out"));
}

TEST_F(WorkerTest, MasksChooseWhatIsCopiedButEveryChangedFileIsAnnounced) {
  WriteSettings(L"D:\\", L"",
                L"[CLB_Tar]\r\nCount=2\r\nItem0=T/*.doc\r\nItem1=F/*.*\r\n"
                L"[CLB_Neg]\r\nCount=2\r\nItem0=T/~*\r\nItem1=F/*.tmp\r\n");
  const std::wstring folder = Sources() + L"Docs";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  // The .DOC name shows that letter case does not matter to a mask. ~Report.doc fits a mask of
  // both lists, and the excluding one wins.
  const struct {
    const wchar_t* name;
    bool copied;
  } cases[] = {{L"Report.doc", true}, {L"表ソ.DOC", true}, {L"Report.xls", false}, {L"~Report.doc", false}};
  for (const auto& c : cases) MakeFile(folder + L"\\" + c.name, "data", TimeAt(3));
  Spool(FolderEntryName(L'D', folder), {folder});

  ASSERT_EQ(RunWorker(), 0u);

  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(target + c.name), c.copied) << ToAnsi(c.name);
    // The message comes once for each file, copied or not, so it cannot be read as proof of a
    // copy.
    EXPECT_EQ(CountPosted(L"M" + folder + L"\\" + c.name), 1) << ToAnsi(c.name);
  }
}

TEST_F(WorkerTest, SmallFileWarning) {
  const std::wstring source = Sources() + L"表ソ\\とても長い名前のフォルダが続きます\\さらに深いフォルダ\\報告.txt";
  const std::wstring backup = kUser + std::wstring(L"Files\\報告.txt");
  // With a source of 10000 bytes, a backup of 25000 is more than twice as large and one of 19000
  // is not. The fourth case has the sizes of a warning, so only the setting can hold it back.
  const struct {
    const char* name;
    bool warnSetting;
    size_t backupSize;
    const wchar_t* answer;  // nullptr: no warning expected
  } cases[] = {
      {"much smaller, kept", true, 25000, L"いいえ"},
      {"much smaller, replaced", true, 25000, L"はい"},
      {"not half the size", true, 19000, nullptr},
      {"warning switched off", false, 25000, nullptr},
  };
  bool looked = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(L"D:\\", c.warnSetting ? L"TransferInfo=1\r\n" : L"TransferInfo=0\r\n");
    // Both files are written anew for each case, because the case before may have replaced the
    // backup. Their times differ, so the file is due for copying every time.
    MakeFile(source, std::string(10000, 'n'), TimeAt(4));
    MakeFile(backup, std::string(c.backupSize, 'o'), TimeAt(3));
    Spool(L"FFiles.alice", {source});
    // The posted messages pile up over the cases; this case's own begin at this index.
    const size_t postedBefore = Posted().size();

    Harness::ChildProcess worker;
    ASSERT_TRUE(StartWorker(worker));
    HWND dialog = nullptr;
    // Ends at the dialog or at the worker's exit, whichever comes first, so a case without a
    // warning does not sit out the 30 seconds.
    Harness::WaitUntil(30000, [&] {
      dialog = Harness::FindTopWindow(L"#32770", L"カルモア", worker.Id());
      return dialog || WaitForSingleObject(worker.Handle(), 0) == WAIT_OBJECT_0;
    });
    ASSERT_EQ(dialog != nullptr, c.answer != nullptr);
    // The dialog's look and texts are checked at its first appearance only; later cases just
    // answer it.
    if (dialog && !looked) {
      looked = true;
      // The condition is never true, so this is a plain pause of half a second before the picture
      // is taken.
      Harness::WaitUntil(500, [] { return false; });
      EXPECT_TRUE(Harness::TakeScreenshot(L"TransferWarning"));
      const auto texts = ChildTexts(dialog);
      for (const std::wstring& text :
           {std::wstring(L"バックアップ対象ファイルがバックアップされているファイルより小さくなっています。\r\n"
                         L"バックアップしても問題ないですか？"),
            source + L"\r\nのファイル容量が規定容量より小さくなっています。", std::wstring(L"はい"),
            std::wstring(L"いいえ")})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << ToAnsi(text);
      // While it asks, the worker shows that it runs, and a second one ends at once.
      HWND presence = Harness::FindTopWindow(L"TApplication", L"Transfer", worker.Id());
      // The worker is known by a window of this class and title that stays hidden. The second
      // worker must end with 0 while the first is still running, which the timeout of the zero
      // wait below shows.
      ASSERT_NE(presence, nullptr);
      EXPECT_FALSE(IsWindowVisible(presence));
      EXPECT_EQ(Harness::RunProgram(L"\"" + Harness::ProgramPath(L"Transfer.exe") + L"\"", 20000), 0u);
      EXPECT_EQ(WaitForSingleObject(worker.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    if (dialog) Click(dialog, c.answer);
    ASSERT_EQ(WaitForWorker(worker), 0u);

    // Only an answer of いいえ keeps the old backup. The cases without a warning have no answer and
    // expect the new contents, like はい.
    const bool kept = c.answer && std::wstring_view(c.answer) == L"いいえ";
    EXPECT_EQ(Harness::ReadFileBytes(backup), kept ? std::string(c.backupSize, 'o') : std::string(10000, 'n'));
    const auto posted = Posted();
    std::vector<std::wstring> messages(posted.begin() + static_cast<long>(postedBefore), posted.end());
    std::erase(messages, L"M以前の版を整理中");  // the day's look at the versions, once there are some
    // The whole list is compared, so any further message fails the case, also one naming the file.
    // The closing message is expected twice.
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"M指定ファイルを確認中", kTerminate, kTerminate}));
    // The copy the user let a much smaller file replace is kept as a version.
    if (c.answer && !kept) {
      // Just the second case gets here, and the first left its backup alone, so exactly one
      // version can exist. Its size of 25000 shows that it is the old backup and not the new
      // source.
      const auto versions = ListFiles(kUser + std::wstring(L"Versions\\Files"));
      ASSERT_EQ(versions.size(), 1u);
      EXPECT_EQ(Harness::ReadFileBytes(kUser + std::wstring(L"Versions\\Files\\") + versions[0]),
                std::string(c.backupSize, 'o'));
    }
  }
}

// The sizes are read by the file's own name, so a name the code page cannot
// spell (한) gets the warning like any other.
TEST_F(WorkerTest, SmallFileWarningForANameOutsideTheCodePage) {
  const std::wstring folder = Sources() + L"警告";
  const std::wstring backup = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\報告한.txt";
  MakeFile(folder + L"\\報告한.txt", std::string(10000, 'n'), TimeAt(4));
  MakeFile(backup, std::string(25000, 'o'), TimeAt(3));
  Spool(FolderEntryName(L'D', folder), {folder});

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  HWND dialog = nullptr;
  // Also stops when the worker exits, so a warning that never comes fails at the check below
  // without a wait of 30 seconds.
  Harness::WaitUntil(30000, [&] {
    dialog = Harness::FindTopWindow(L"#32770", L"カルモア", worker.Id());
    return dialog || WaitForSingleObject(worker.Handle(), 0) == WAIT_OBJECT_0;
  });
  ASSERT_NE(dialog, nullptr);
  Click(dialog, L"いいえ");
  ASSERT_EQ(WaitForWorker(worker), 0u);
  // Asking is not enough: the answer いいえ must also have kept the old backup of this name.
  EXPECT_EQ(Harness::ReadFileBytes(backup), std::string(25000, 'o'));
}

TEST_F(WorkerTest, LockedSourceIsSkippedWithoutAMessage) {
  const std::wstring folder = Sources() + L"Work";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  MakeFile(folder + L"\\locked.doc", "locked", TimeAt(3));
  MakeFile(folder + L"\\free.doc", "free", TimeAt(3));
  // A share mode of 0 refuses every other open of the file for as long as this handle lives, so it
  // must stay open until the worker has ended.
  HANDLE lock = CreateFileW((folder + L"\\locked.doc").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Spool(FolderEntryName(L'D', folder), {folder});

  const auto exitCode = RunWorker();
  // The lock is released before the exit code is checked, because a failed ASSERT leaves the test
  // at once and would leave the file locked.
  CloseHandle(lock);
  ASSERT_EQ(exitCode, 0u);

  EXPECT_EQ(ListFiles(target), std::vector<std::wstring>{L"free.doc"});
  // The locked file is announced like any other. What must not come is the message of a failed
  // copy, which the loop below looks for.
  EXPECT_EQ(CountPosted(L"M" + folder + L"\\locked.doc"), 1);
  for (const std::wstring& message : Posted()) EXPECT_EQ(message.find(L"コピー出来ません"), std::wstring::npos);
}

TEST_F(WorkerTest, RunNowSwitchesToTheShellCopy) {
  // The first file makes the worker ask, so the "N" of a run-now surely arrives
  // before it copies; it is also locked, which the shell copy, unlike the block
  // copy, reports as a failure.
  const std::wstring locked = Sources() + L"locked.txt";
  const std::wstring second = Sources() + L"表ソ.txt";
  const std::wstring files = kUser + std::wstring(L"Files\\");
  // The locked file must bring up the warning: its backup of 1000 bytes is more than twice the
  // source's 100. Without the dialog there would be no moment at which the worker surely waits.
  MakeFile(locked, std::string(100, 'n'), TimeAt(4));
  MakeFile(files + L"locked.txt", std::string(1000, 'o'), TimeAt(3));
  MakeFile(second, "second", TimeAt(4));
  Spool(L"FFiles.alice", {locked, second});
  HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  HWND dialog = Harness::WaitForWindow(L"#32770", L"カルモア", 30000, worker.Id());
  ASSERT_NE(dialog, nullptr);
  // Posted several times, 50 milliseconds apart, while the dialog holds the worker before its
  // first copy. The click must come after them, or the copy could start in the old way.
  for (int i = 0; i < 5; ++i) {
    PostToWorker(L"N");
    Harness::WaitUntil(50, [] { return false; });
  }
  Click(dialog, L"はい");
  const auto exitCode = WaitForWorker(worker);
  CloseHandle(lock);
  ASSERT_EQ(exitCode, 0u);

  // The failure code F1 and the single message show that the shell copy was used: the block copy
  // passes over a locked source in silence.
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F1 " + locked), 1);
  // はい allowed the replacement, but the locked source could not be read, so the old backup has to
  // be there unharmed. The failure must not keep the second file from being copied.
  EXPECT_EQ(Harness::ReadFileBytes(files + L"locked.txt"), std::string(1000, 'o'));
  EXPECT_EQ(Harness::ReadFileBytes(files + L"表ソ.txt"), "second");
  EXPECT_TRUE(SameTime(second, files + L"表ソ.txt"));
  EXPECT_EQ(ListFiles(files), (std::vector<std::wstring>{L"locked.txt", L"表ソ.txt"}));
}

TEST_F(WorkerTest, SourceChangedDuringTheCopyIsCopiedAgain) {
  const std::wstring source = Sources() + L"Favorites\\big.bin";
  const std::wstring target = kUser + std::wstring(L"IE\\Favorites\\big.bin");
  MakeBigFile(source, kLargeFile);
  Spool(L"IInternetExplorer.alice", {Sources() + L"Favorites"});

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  // The temporary file, named like the target but with the extension qv~, is the sign that the
  // copy has begun.
  ASSERT_TRUE(WaitForFile(kUser + std::wstring(L"IE\\Favorites\\big.qv~"), 60000));
  HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  // Opening for writing works only if the worker's own handle on the source lets others write, so
  // this also checks that a copy does not block the user's programs.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  // The change is at the very start of the file, which a copy running from front to back has long
  // passed. Finding it in the backup shows that the file was copied afresh.
  WriteFile(file, "CHANGED", 7, &written, nullptr);
  const FILETIME changed = TimeAt(5);
  ::SetFileTime(file, nullptr, nullptr, &changed);
  CloseHandle(file);
  // Looked at after the change, not before: if the temporary file were gone by now, the change
  // could have come after the copy, and the checks below would prove nothing.
  const bool stillCopying = FileExists(kUser + std::wstring(L"IE\\Favorites\\big.qv~"));
  ASSERT_EQ(WaitForWorker(worker), 0u);

  ASSERT_TRUE(stillCopying) << "the copy ended before the change; use a larger file";
  EXPECT_TRUE(SameTime(source, target));
  HANDLE copy = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char head[7] = {};
  DWORD read = 0;
  ReadFile(copy, head, 7, &read, nullptr);
  LARGE_INTEGER size{};
  GetFileSizeEx(copy, &size);
  CloseHandle(copy);
  EXPECT_EQ(std::string(head, read), "CHANGED");
  // The size must be that of the whole file: a second attempt may neither add to the first nor
  // stop short.
  EXPECT_EQ(static_cast<unsigned long long>(size.QuadPart), kLargeFile);
  for (const std::wstring& message : Posted()) EXPECT_EQ(message.find(L"コピー出来ません"), std::wstring::npos);
}

TEST_F(WorkerTest, SourceThatKeepsChangingIsReported) {
  const std::wstring source = Sources() + L"Favorites\\表ソ.bin";
  const std::wstring targetFolder = kUser + std::wstring(L"IE\\Favorites\\");
  MakeBigFile(source, 64ull << 20);
  MakeFile(targetFolder + L"表ソ.bin", "old", TimeAt(2));
  Spool(L"IInternetExplorer.alice", {Sources() + L"Favorites"});

  std::atomic<bool> stop{false};
  // Gives the source another time about every 2 milliseconds, going round TimeAt(10) to
  // TimeAt(19). Neighbouring values always differ, so each attempt at copying sees the time change
  // under it.
  std::thread toucher([&] {
    for (int i = 0; !stop; ++i) {
      // Asks for the right to write attributes only, which is all that setting the time needs, and
      // shares reading and writing so as not to lock the worker out.
      HANDLE file = CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
      const FILETIME t = TimeAt(10 + i % 10);
      ::SetFileTime(file, nullptr, nullptr, &t);
      CloseHandle(file);
      Sleep(2);
    }
  });
  const auto exitCode = RunWorker();
  // The thread must be stopped and joined before the exit code is checked: a failed ASSERT
  // returns, and destroying a thread that is still joinable ends the whole test program.
  stop = true;
  toucher.join();
  ASSERT_EQ(exitCode, 0u);

  // The worker must give up after a while and say so once, with F08, instead of trying for ever.
  // The old backup stays and the temporary file goes.
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F08 " + source), 1);
  EXPECT_EQ(Harness::ReadFileBytes(targetFolder + L"表ソ.bin"), "old");
  EXPECT_EQ(ListFiles(targetFolder), std::vector<std::wstring>{L"表ソ.bin"});
}

// The new contents can be written to the temporary file; it is the last step that fails. Replacing
// a file needs delete access to it, which the reader's share mode, without FILE_SHARE_DELETE,
// refuses.
TEST_F(WorkerTest, AReplaceThatFailsKeepsTheOldCopyAndCountsAsFailed) {
  const std::wstring folder = Sources() + L"Work";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  MakeFile(folder + L"\\表ソ.doc", "new contents", TimeAt(4));
  MakeFile(target + L"表ソ.doc", "old copy", TimeAt(3));
  Spool(FolderEntryName(L'D', folder), {folder});
  // A reader of the backup that does not allow the file to be replaced under it.
  HANDLE reader = CreateFileW((target + L"表ソ.doc").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);

  const auto exitCode = RunWorker();
  CloseHandle(reader);
  ASSERT_EQ(exitCode, 0u);

  EXPECT_EQ(Harness::ReadFileBytes(target + L"表ソ.doc"), "old copy");
  // The list holds only the backup itself, so the temporary file must be removed after a failed
  // replace too.
  EXPECT_EQ(ListFiles(target), std::vector<std::wstring>{L"表ソ.doc"});
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F10 " + folder + L"\\表ソ.doc"), 1) << PostedText();
}

TEST_F(WorkerTest, KilledInTheMiddleOfACopyTheOldCopyStays) {
  const std::wstring folder = Sources() + L"Big";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  MakeBigFile(folder + L"\\data.bin", kLargeFile);
  MakeFile(target + L"data.bin", "old copy", TimeAt(2));
  Spool(FolderEntryName(L'D', folder), {folder});

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  ASSERT_TRUE(WaitForFile(target + L"data.qv~", 60000));
  // The process ends on the spot and gets no chance to tidy up. The old backup can survive only
  // because the new contents go to a file of their own until they are complete.
  worker.Kill();

  EXPECT_EQ(Harness::ReadFileBytes(target + L"data.bin"), "old copy");
  // Here the temporary file is expected to be left behind, unlike after a failure the worker lives
  // to handle.
  EXPECT_EQ(ListFiles(target), (std::vector<std::wstring>{L"data.bin", L"data.qv~"}));
}

TEST_F(WorkerTest, ShutdownQueryStopsTheCopyAndDropsTheTemporaryFile) {
  const std::wstring folder = Sources() + L"Big";
  const std::wstring target = kUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\";
  MakeBigFile(folder + L"\\data.bin", kLargeFile);
  MakeFile(target + L"data.bin", "old copy", TimeAt(2));
  Spool(FolderEntryName(L'D', folder), {folder});

  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  ASSERT_TRUE(WaitForFile(target + L"data.qv~", 60000));
  // The worker must agree to the end of the session and then finish by itself with 0. Unlike a
  // killed one, it has time to delete its temporary file.
  EXPECT_TRUE(QueryEndSession(worker.Id()));
  ASSERT_EQ(WaitForWorker(worker), 0u);

  EXPECT_EQ(ListFiles(target), std::vector<std::wstring>{L"data.bin"});
  EXPECT_EQ(Harness::ReadFileBytes(target + L"data.bin"), "old copy");
  // The interrupted file is reported as a failed copy, with the same F10 as a replace that fails.
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F10 " + folder + L"\\data.bin"), 1);
}

TEST_F(WorkerTest, CancelStopsBeforeTheNextFile) {
  // "CCancel" from the monitor, or a close request to the worker's window (as
  // an outside program ends it): both stop the pass before the next file.
  for (const bool byChannel : {true, false}) {
    SCOPED_TRACE(byChannel ? "CCancel" : "WM_CLOSE");
    // The first round leaves an entry in the spool on purpose; it would be taken up in the second
    // round and upset its counts.
    for (const std::wstring& entry : SpoolFiles()) DeleteFileW((SpoolFolder() + entry).c_str());
    const std::wstring base = Sources() + (byChannel ? L"channel\\" : L"close\\");
    for (const wchar_t* name : {L"P", L"Q"}) {
      for (int i = 0; i < 10; ++i) MakeFile(base + name + L"\\f" + std::to_wstring(i) + L".txt", "x", TimeAt(3));
      Spool(FolderEntryName(L'D', base + name), {base + name});
    }
    // The common beginning of the messages for P and Q, since either entry may be taken first.
    const std::wstring fileMessage = L"M" + base;
    const size_t before = Posted().size();

    Harness::ChildProcess worker;
    ASSERT_TRUE(StartWorker(worker));
    // Cancelling waits for the first file message, so that the pass is surely under way and not
    // still starting.
    ASSERT_TRUE(Harness::WaitUntil(30000, [&] {
      for (const std::wstring& text : Received())
        if (text.rfind(fileMessage, 0) == 0) return true;
      return false;
    }));
    if (byChannel) PostToWorker(L"CCancel");
    else PostMessageW(Harness::FindTopWindow(L"TApplication", L"Transfer", worker.Id()), WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForWorker(worker), 0u);

    const auto all = Posted();
    const std::vector<std::wstring> posted(all.begin() + static_cast<long>(before), all.end());
    const auto files = std::count_if(posted.begin(), posted.end(),
                                     [&](const std::wstring& m) { return m.rfind(fileMessage, 0) == 0; });
    EXPECT_GE(files, 1);
    // The pass may get to one more file before the request reaches it, so one or two of the ten
    // files are accepted.
    EXPECT_LE(files, 2);
    EXPECT_EQ(SpoolFiles().size(), 1u);  // the other entry waits for the next run
    ASSERT_GE(posted.size(), 2u);
    // A cancelled pass closes like a full one, with the closing message twice and nothing after
    // it.
    EXPECT_EQ(posted[posted.size() - 2], kTerminate);
    EXPECT_EQ(posted.back(), kTerminate);
    EXPECT_EQ(Received().back(), kTerminate);
  }
}

TEST_F(WorkerTest, CapacityIsCheckedAfterEveryCopy) {
  unsigned long long freeBytes = 0;
  const unsigned long long total = DiskSize(L"D:\\", &freeBytes);
  // Skips unless more than 2 percent of the disk is used, well clear of the limit of 1 percent.
  // With a total of 1000 and 20 used, 2000 <= 2000 skips; with 21 used the test runs.
  if ((total - freeBytes) * 100 <= total * 2) GTEST_SKIP() << "D: is almost empty; 1 percent is no limit there";
  const std::wstring a = Sources() + L"a.txt", b = Sources() + L"b.txt", same = Sources() + L"same.txt";
  for (const std::wstring& file : {a, b, same}) MakeFile(file, "data", TimeAt(3));
  MakeFile(kUser + std::wstring(L"Files\\same.txt"), "data", TimeAt(3));
  const std::wstring over = L"Eバックアップスペースが「カルモア」規定容量を超えました。E:F1 C:BKS";
  for (const wchar_t* share : {L"100", L"1"}) {
    SCOPED_TRACE(ToAnsi(share));
    SetMakerValue(L"BackupShareEx", share);
    // Takes the copies of the round before away, so that both files are due again. same.txt keeps
    // its backup with an equal time and is not copied in either round.
    for (const std::wstring& file : {a, b}) DeleteFileW((kUser + std::wstring(L"Files\\") + ExtractFileName(file)).c_str());
    Spool(L"FFiles.alice", {a, b, same});
    const int before = CountPosted(over);
    ASSERT_EQ(RunWorker(), 0u);
    // Two messages for three files: one after each real copy, none for the file that was already
    // up to date. A limit of 100 percent brings none.
    EXPECT_EQ(CountPosted(over) - before, std::wstring_view(share) == L"1" ? 2 : 0);
    EXPECT_TRUE(FileExists(kUser + std::wstring(L"Files\\b.txt")));  // copying goes on
  }
}

// Each of the three files alone is meant to be too large for the small disk, so it does not matter
// which entry is taken first. Every target has an earlier copy that must outlive the failed
// attempt.
TEST_F(SmallDiskTest, DiskFullStopsThePassAndKeepsEveryEarlierCopy) {
  std::vector<std::wstring> targets;
  for (const wchar_t* name : {L"A", L"B", L"C"}) {
    const std::wstring folder = Sources() + name;
    MakeBigFile(folder + L"\\big.bin", 5u << 20);
    targets.push_back(kSmallUser + std::wstring(L"DR\\C") + folder.substr(2) + L"\\big.bin");
    MakeFile(targets.back(), "earlier copy", TimeAt(2));
    Spool(FolderEntryName(L'D', folder), {folder});
  }
  const std::wstring kept = kSmallUser + std::wstring(L"Files\\keep.txt");
  MakeFile(kept, "earlier copy", TimeAt(2));

  ASSERT_EQ(RunWorker(), 0u);

  EXPECT_EQ(CountPosted(L"E容量がオーバーしました。"), 1) << PostedText();
  // The entry that failed is gone from the spool, and the two not yet begun are still there for a
  // later run.
  EXPECT_EQ(SpoolFiles().size(), 2u);  // the pass stopped after the first entry
  for (const std::wstring& target : targets) {
    EXPECT_EQ(Harness::ReadFileBytes(target), "earlier copy") << ToAnsi(target);
    EXPECT_EQ(ListFiles(ExtractFilePath(target)), std::vector<std::wstring>{L"big.bin"});
  }
  // A backup that no entry of this pass touches must not be given up to make room.
  EXPECT_EQ(Harness::ReadFileBytes(kept), "earlier copy");
  EXPECT_EQ(Posted().back(), kTerminate);
}

TEST_F(SmallDiskTest, RegistryExportsNeedAtLeast100KBFree) {
  Harness::SetRegString(HKEY_CURRENT_USER, L"Software\\KarumoaTest\\Small", L"v", L"1");
  const std::wstring exported = kSmallUser + std::wstring(L"REG\\5,1\\Small.Reg");
  const std::wstring filler = L"T:\\filler.bin";
  unsigned long long freeBytes = 0;
  DiskSize(L"T:\\", &freeBytes);
  // Leaves about 60 KB free, below the limit of 100 KB. The free space is then read again, because
  // the file system's own needs shift the result, and the ASSERT makes sure that the test starts
  // below 102400 bytes.
  MakeBigFile(filler, freeBytes - 60 * 1024);
  DiskSize(L"T:\\", &freeBytes);
  ASSERT_LT(freeBytes, 102400u);

  Spool(L"RAccount.alice", {L"HKEY_CURRENT_USER\\Software\\KarumoaTest\\Small"});
  ASSERT_EQ(RunWorker(), 0u);
  // The export can appear after the worker has ended, so its absence means something only after a
  // pause of 3 seconds.
  Harness::WaitUntil(3000, [] { return false; });
  EXPECT_FALSE(FileExists(exported));

  // With the filler gone, the same entry must succeed, which shows that the lack of space alone
  // held the export back.
  DeleteFileW(filler.c_str());
  Spool(L"RAccount.alice", {L"HKEY_CURRENT_USER\\Software\\KarumoaTest\\Small"});
  ASSERT_EQ(RunWorker(), 0u);
  // Waits for contents and not just for the file, which may exist while still empty.
  EXPECT_TRUE(Harness::WaitUntil(30000, [&] { return !Harness::ReadFileBytes(exported).empty(); }));
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\KarumoaTest");
}
