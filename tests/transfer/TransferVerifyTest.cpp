// Transfer.exe reading the backup back on a verify entry ("VVerify.alice"):
// a copy damaged with its time and size kept is found and copied again, one
// that cannot be read too, one that cannot be repaired is reported; live
// files that are locked or changed are left alone; a cancel, a shutdown
// query and a busy machine hold the reading back; changes spooled
// meanwhile are copied while it runs.
#include <algorithm>

#include "AnsiText.h"
#include "FileSystem.h"
#include "PathText.h"
#include "WorkerFixture.h"

using Harness::ReadFileBytes;
using Harness::SetMakerValue;

namespace {

constexpr wchar_t kTerminate[] = L"TTerminate";
constexpr wchar_t kUnrepaired[] = L"Eバックアップの照合で修復できないファイルがありました。";

class VerifyTest : public WorkerTest {
 protected:
  // The machine running the tests may be busy with anything: the load the
  // verify goes by is the test hook's.
  void SetUp() override {
    WorkerTest::SetUp();
    SetMakerValue(L"CPULoad", L"0");
  }
  void TearDown() override {
    SetMakerValue(L"CPULoad", std::nullopt);
    if (!helperPid_.empty()) Harness::RunHost("kill " + helperPid_);
    WorkerTest::TearDown();
  }

  // Where the worker keeps the copy of a live file on C: (DR\C\...).
  static std::wstring CopyOf(const std::wstring& live) { return std::wstring(kUser) + L"DR\\C" + live.substr(2); }
  // A live file and its copy with the same time; the copy's bytes as given.
  void Pair(const std::wstring& live, std::string_view bytes, std::string_view copyBytes, int day = 3) {
    MakeFile(live, bytes, TimeAt(day));
    MakeFile(CopyOf(live), copyBytes, TimeAt(day));
  }
  // The copy of a big live file, with one byte changed at offset (from the end when negative).
  static void DamagedCopy(const std::wstring& live, long long offset) {
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(CopyOf(live))));
    ASSERT_TRUE(CopyFileW(live.c_str(), CopyOf(live).c_str(), FALSE));
    HANDLE file = CreateFileW(CopyOf(live).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    SetFilePointerEx(file, at, nullptr, offset < 0 ? FILE_END : FILE_BEGIN);
    char byte = 0;
    DWORD done = 0;
    ReadFile(file, &byte, 1, &done, nullptr);
    byte ^= 0x20;
    at.QuadPart = -1;
    SetFilePointerEx(file, at, nullptr, FILE_CURRENT);
    WriteFile(file, &byte, 1, &done, nullptr);
    CloseHandle(file);
    Harness::SetFileTime(CopyOf(live), Harness::GetFileWriteTime(live));
  }
  void SpoolVerify(std::wstring_view scope = L"all") { Spool(L"VVerify.alice", {std::wstring(scope)}); }

  int Announced(const std::wstring& live) const { return CountPosted(L"M照合中" + live); }
  // The worker's lines in the user's log, without their time.
  std::vector<std::wstring> WorkerLog() const {
    std::vector<std::wstring> lines;
    for (const std::wstring& line : ReadAnsiLines(DataFolder() + L"alice.Log")) {
      const size_t role = line.find(L"Transfer:");
      if (role != std::wstring::npos) lines.push_back(line.substr(role + 9));
    }
    return lines;
  }
  std::string LogText() const { return "log:\n" + Harness::ReadFileBytes(DataFolder() + L"alice.Log"); }
  bool Logged(std::wstring_view line) const {
    const auto log = WorkerLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  static std::wstring Summary(int files, unsigned long long bytes, int damaged, int repaired, int failed,
                              bool stopped = false) {
    return std::wstring(stopped ? L"バックアップの照合を途中で止めました。" : L"バックアップを照合しました。") +
           L"ファイル " + std::to_wstring(files) + L" (" + std::to_wstring(bytes) + L" バイト)、違い " +
           std::to_wstring(damaged) + L"、コピーし直し " + std::to_wstring(repaired) + L"、失敗 " +
           std::to_wstring(failed);
  }
  bool EndedWithTerminateTwice() const {
    const auto posted = Posted();
    return posted.size() >= 2 && posted[posted.size() - 2] == kTerminate && posted.back() == kTerminate;
  }
  // A verify progress reached this process over the channel, after the first `from` messages.
  bool ReceivedVerifyProgress(size_t from) const {
    const auto& received = Received();
    return std::any_of(received.begin() + static_cast<long>(std::min(from, received.size())), received.end(),
                       [](const std::wstring& text) { return text.rfind(L"M照合中", 0) == 0; });
  }

  // A host process of the test's own whose memory file stands in for a
  // damaged disk: it opens, and every read fails (EIO), as a bad sector does.
  std::string UnreadableTarget() {
    const std::wstring pidFile = Sources() + L"helper.pid";
    EXPECT_EQ(Harness::RunHost("sh -c 'exec 3</proc/self/mem; exec sleep 600' >/dev/null 2>&1 & echo $! > '" +
                               Harness::WindowsToHost(pidFile) + "'"),
              0);
    const std::string text = ReadFileBytes(pidFile);
    helperPid_ = text.substr(0, text.find_first_not_of("0123456789"));
    return "/proc/" + helperPid_ + "/mem";
  }

  std::string helperPid_;
};

}  // namespace

// A byte changed on the backup disk, time and size kept: the copy pass would
// never look at it again. The verify finds it and copies the file again.
TEST_F(VerifyTest, AChangedByteWithTheSameTimeAndSizeIsFoundAndCopiedAgain) {
  const std::wstring same = Sources() + L"書類\\同じ.txt";
  const std::wstring report = Sources() + L"書類\\表\\報告書.doc";
  Pair(same, "unchanged", "unchanged");
  std::string content(300000, 'k');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  std::string damaged = content;
  damaged[150001] ^= 0x01;
  Pair(report, content, damaged, 4);
  SpoolVerify();

  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(report)), content);
  EXPECT_TRUE(SameTime(report, CopyOf(report)));
  EXPECT_EQ(ReadFileBytes(CopyOf(same)), "unchanged");
  EXPECT_EQ(Announced(same), 1);
  EXPECT_EQ(Announced(report), 2) << PostedText();  // read back again after the copy
  EXPECT_TRUE(Logged(L"照合で元のファイルと違うコピーが見つかり、コピーし直しました。" + CopyOf(report))) << LogText();
  EXPECT_TRUE(Logged(Summary(2, 300009, 1, 1, 0))) << LogText();
  EXPECT_EQ(CountPosted(kUnrepaired), 0);
  EXPECT_TRUE(EndedWithTerminateTwice()) << PostedText();
  EXPECT_TRUE(SpoolFiles().empty());
}

// The copy's disk answers every read with an error: the copy is made again.
TEST_F(VerifyTest, ACopyThatCannotBeReadIsCopiedAgain) {
  const std::wstring live = Sources() + L"読めない\\台帳.dat";
  Harness::WriteFileBytes(live, "");
  const std::wstring copy = CopyOf(live);
  ASSERT_TRUE(ForceDirectories(ExtractFilePath(copy)));
  ASSERT_EQ(Harness::RunHost("ln -s '" + UnreadableTarget() + "' '" + Harness::WindowsToHost(copy) + "'"), 0);
  Harness::SetFileTime(live, Harness::GetFileWriteTime(copy));
  {  // as the worker will find it: there, and unreadable
    HANDLE file = CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD done = 0;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &done, nullptr));
    CloseHandle(file);
  }
  SpoolVerify();

  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(Harness::RunHost("test -f '" + Harness::WindowsToHost(copy) + "' && test ! -L '" +
                             Harness::WindowsToHost(copy) + "'"),
            0);
  EXPECT_TRUE(SameTime(live, copy));
  EXPECT_TRUE(Logged(L"照合で読めないコピーが見つかり、コピーし直しました。" + copy)) << LogText();
  EXPECT_TRUE(Logged(Summary(1, 0, 1, 1, 0))) << LogText();
  EXPECT_EQ(CountPosted(kUnrepaired), 0);
}

// The copy cannot be made again (its temporary file's name is taken by a
// folder): the damaged copy stays, the log names it, and the monitor hears
// of it, once, at the end of the pass.
TEST_F(VerifyTest, ACopyThatCannotBeRepairedIsReported) {
  const std::wstring live = Sources() + L"帳簿\\元帳.xls";
  Pair(live, "ledger", "ledgeR");
  ASSERT_TRUE(ForceDirectories(ExtractFilePath(CopyOf(live)) + L"元帳.qv~"));
  SpoolVerify();

  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(live)), "ledgeR");
  EXPECT_EQ(CountPosted(L"Mコピー出来ません。E:F10 " + live), 1) << PostedText();
  EXPECT_TRUE(Logged(L"照合で元のファイルと違うコピーが見つかりましたが、直せませんでした。" + CopyOf(live))) << LogText();
  EXPECT_TRUE(Logged(Summary(1, 6, 1, 0, 1))) << LogText();
  EXPECT_EQ(CountPosted(kUnrepaired), 1);
  const auto posted = Posted();
  ASSERT_GE(posted.size(), 3u);
  EXPECT_EQ(posted[posted.size() - 3], kUnrepaired);  // just before the end of the pass
  EXPECT_TRUE(EndedWithTerminateTwice());
}

// A live file another program holds exclusively cannot be read: its copy is
// neither judged nor touched, and the next verify reads it.
TEST_F(VerifyTest, ALockedLiveFileIsLeftAlone) {
  const std::wstring live = Sources() + L"使用中\\家計簿.db";
  Pair(live, "accounts", "accountZ");
  HANDLE lock = CreateFileW(live.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  SpoolVerify();
  const auto run = RunWorker();
  CloseHandle(lock);
  ASSERT_EQ(run, 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(live)), "accountZ");
  EXPECT_EQ(Announced(live), 0);
  EXPECT_TRUE(Logged(Summary(0, 0, 0, 0, 0))) << LogText();

  SpoolVerify();
  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(live)), "accounts");
}

// A live file changed since its copy is the copy pass's: the verify alone
// leaves its copy as it is; in a pass with the folder's entry the copy is
// made first and then read back.
TEST_F(VerifyTest, AChangedLiveFileIsLeftToTheCopyPass) {
  const std::wstring folder = Sources() + L"日記";
  const std::wstring live = folder + L"\\今日.txt";
  MakeFile(live, "written today", TimeAt(5));
  MakeFile(CopyOf(live), "yesterday", TimeAt(4));
  SpoolVerify();
  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(live)), "yesterday");
  EXPECT_EQ(Announced(live), 0);
  EXPECT_EQ(CountPosted(L"M" + live), 0);

  // Whatever order the spool lists them in, the verify comes after the copies.
  SpoolVerify();
  Spool(FolderEntryName(L'D', folder), {folder});
  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(live)), "written today");
  const auto posted = Posted();
  const auto copied = std::find(posted.begin(), posted.end(), L"M" + live);
  const auto verified = std::find(posted.begin(), posted.end(), L"M照合中" + live);
  ASSERT_NE(copied, posted.end());
  ASSERT_NE(verified, posted.end());
  EXPECT_LT(copied, verified);
}

// A verify entry may name one protected folder alone.
TEST_F(VerifyTest, OneFolderAlone) {
  const std::wstring inside = Sources() + L"写真\\旅行.jpg";
  const std::wstring outside = Sources() + L"音楽\\歌.mp3";
  Pair(inside, "photo", "phot0");
  Pair(outside, "music", "musiC");
  SpoolVerify(Sources() + L"写真");
  ASSERT_EQ(RunWorker(), 0u) << PostedText();
  EXPECT_EQ(ReadFileBytes(CopyOf(inside)), "photo");
  EXPECT_EQ(ReadFileBytes(CopyOf(outside)), "musiC");
  EXPECT_EQ(Announced(outside), 0);
}

// "CCancel" from the monitor, or Windows asking whether the session may end,
// stop the reading at its next block; the pass ends as always. A log-off
// that is cancelled lets the reading go on to the end.
TEST_F(VerifyTest, CancelAndShutdownStopTheReadingInTheMiddle) {
  const std::wstring folder = Sources() + L"大きい";
  std::vector<std::wstring> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back(folder + L"\\データ" + std::to_wstring(i) + L".bin");
    MakeBigFile(files.back(), 32ull << 20);
    DamagedCopy(files.back(), -1);
  }
  enum class Stop { Cancel, Shutdown, CancelledLogOff };
  for (const Stop stop : {Stop::Cancel, Stop::Shutdown, Stop::CancelledLogOff}) {
    SCOPED_TRACE(stop == Stop::Cancel ? "CCancel" : stop == Stop::Shutdown ? "shutdown query" : "cancelled log-off");
    const size_t before = Posted().size(), receivedBefore = Received().size();
    SpoolVerify();
    Harness::ChildProcess worker;
    ASSERT_TRUE(StartWorker(worker));
    ASSERT_TRUE(Harness::WaitUntil(60000, [&] { return ReceivedVerifyProgress(receivedBefore); })) << PostedText();
    if (stop == Stop::Cancel) {
      PostToWorker(L"CCancel");
    } else {
      EXPECT_TRUE(QueryEndSession(worker.Id()));
      if (stop == Stop::CancelledLogOff) EndSession(worker.Id(), false);
    }
    ASSERT_EQ(WaitForWorker(worker), 0u);

    const auto all = Posted();
    const std::vector<std::wstring> posted(all.begin() + static_cast<long>(before), all.end());
    std::vector<std::wstring> read;
    for (const std::wstring& message : posted)
      if (message.rfind(L"M照合中", 0) == 0 && std::find(read.begin(), read.end(), message) == read.end())
        read.push_back(message);
    int stillDamaged = 0;
    for (const std::wstring& file : files) stillDamaged += ReadFileBytes(CopyOf(file)) != ReadFileBytes(file);
    const auto log = WorkerLog();
    ASSERT_FALSE(log.empty());
    if (stop == Stop::CancelledLogOff) {
      EXPECT_EQ(read.size(), files.size()) << PostedText();
      EXPECT_EQ(stillDamaged, 0);
      EXPECT_TRUE(log.back().starts_with(L"バックアップを照合しました。ファイル 4 ")) << LogText();
    } else {
      EXPECT_GE(read.size(), 1u);
      EXPECT_LE(read.size(), 2u) << PostedText();
      EXPECT_GE(stillDamaged, 2) << "the reading went on after the request";
      EXPECT_TRUE(log.back().starts_with(L"バックアップの照合を途中で止めました。")) << LogText();
    }
    EXPECT_TRUE(EndedWithTerminateTwice());
    EXPECT_TRUE(SpoolFiles().empty());
  }
}

// While the processor-load test says the machine is busy (here the test
// hook standing in for the load) nothing is read; with the option "CPU"
// off the load does not count.
TEST_F(VerifyTest, ABusyMachineHoldsTheReadingBack) {
  const std::wstring live = Sources() + L"表計算\\予算.xls";
  Pair(live, "budget", "budget");
  SetMakerValue(L"CPULoad", L"95");
  SpoolVerify();
  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  EXPECT_FALSE(WaitForWorker(worker, 4000)) << "the worker did not wait";
  EXPECT_EQ(Announced(live), 0);
  SetMakerValue(L"CPULoad", L"80");
  ASSERT_EQ(WaitForWorker(worker, 30000), 0u);
  EXPECT_EQ(Announced(live), 1);
  EXPECT_TRUE(Logged(Summary(1, 6, 0, 0, 0))) << LogText();

  WriteSettings(L"D:\\", L"CPU=0\r\n");
  SetMakerValue(L"CPULoad", L"95");
  SpoolVerify();
  ASSERT_EQ(RunWorker(30000), 0u);
  EXPECT_EQ(Announced(live), 2);
}

// A change spooled while the verify runs (here while it waits for a busy
// machine) is copied before the verify goes on, not after it.
TEST_F(VerifyTest, ChangesSpooledMeanwhileAreCopiedWhileItRuns) {
  const std::wstring kept = Sources() + L"保管\\古い.txt";
  Pair(kept, "kept", "kept");
  const std::wstring folder = Sources() + L"作業中";
  const std::wstring fresh = folder + L"\\新しい.txt";
  SetMakerValue(L"CPULoad", L"95");
  SpoolVerify();
  Harness::ChildProcess worker;
  ASSERT_TRUE(StartWorker(worker));
  ASSERT_TRUE(Harness::WaitUntil(30000, [&] { return SpoolFiles().empty(); }));  // the verify has begun
  MakeFile(fresh, "new work", TimeAt(6));
  Spool(FolderEntryName(L'D', folder), {folder});
  Harness::WaitUntil(2500, [] { return false; });
  SetMakerValue(L"CPULoad", L"10");
  ASSERT_EQ(WaitForWorker(worker, 30000), 0u);

  EXPECT_EQ(ReadFileBytes(CopyOf(fresh)), "new work");
  const auto posted = Posted();
  const auto copied = std::find(posted.begin(), posted.end(), L"M" + fresh);
  const auto verified = std::find(posted.begin(), posted.end(), L"M照合中" + kept);
  ASSERT_NE(copied, posted.end()) << PostedText();
  ASSERT_NE(verified, posted.end()) << PostedText();
  EXPECT_LT(copied, verified);
  EXPECT_TRUE(SpoolFiles().empty());
}
