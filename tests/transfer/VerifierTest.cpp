// The verify pass in this process, without the worker's window: real files
// in scratch folders, a host that records what the worker would post, pause
// and log, and a system whose reads a test makes fail or return other bytes,
// the way a damaged disk does.
#include "Verifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ChannelMessages.h"
#include "CopyPauses.h"
#include "FileSystem.h"
#include "PathText.h"
#include "SpoolNames.h"
#include "TestSupport.h"

namespace {

using Harness::ReadFileBytes;
using Harness::ScratchFolder;

class RecordingHost final : public CopyHost, public VerifyHost {
 public:
  void Post(std::wstring_view message) override { posted.emplace_back(message); }
  void ProcessMessages() override {
    if (onMessages) onMessages();
  }
  void Pause(DWORD ms) override {
    pauses.push_back(ms);
    ProcessMessages();
  }
  bool ConfirmSmallerCopy(const std::wstring&) override { return true; }
  bool BusyWithOtherWork() override { return false; }
  bool MachineBusy() override {
    ++loadLooks;
    if (busyLooks == 0) return false;
    --busyLooks;
    return true;
  }
  void ServeSpool() override { ++served; }
  void Log(std::wstring_view text) override { logged.emplace_back(text); }

  std::vector<std::wstring> posted, logged;
  std::vector<DWORD> pauses;
  std::function<void()> onMessages;
  int busyLooks = 0;  // the next this many looks find the machine busy
  int loadLooks = 0;
  int served = 0;
};

// The real system; reads of a copy can fail or come back changed, and a
// test can act after each read of a live file.
class TestSystem final : public CopySystem {
 public:
  // The copy engine's own reads (a repair) are of the live file.
  ScopedHandle OpenSource(const std::wstring& path) override {
    copyHandle = nullptr;
    return CopySystem::OpenSource(path);
  }
  ScopedHandle OpenCopyToVerify(const std::wstring& path, DWORD& error) override {
    ScopedHandle file = CopySystem::OpenCopyToVerify(path, error);
    copyHandle = file.Get();
    return file;
  }
  bool Read(HANDLE file, char* buffer, DWORD size, DWORD& read) override {
    const bool ok = CopySystem::Read(file, buffer, size, read);
    if (file != copyHandle) {
      if (afterSourceRead) afterSourceRead();
      return ok;
    }
    if (failingCopyReads > 0) {
      --failingCopyReads;
      SetLastError(ERROR_CRC);
      return false;
    }
    if (garbleCopyReads && read > 0) buffer[read - 1] ^= 1;
    return ok;
  }
  bool Replace(const std::wstring& temporary, const std::wstring& target) override {
    replaced.push_back(ExtractFileName(target));
    return CopySystem::Replace(temporary, target);
  }

  HANDLE copyHandle = nullptr;
  int failingCopyReads = 0;      // the next this many reads of a copy fail as a bad sector does
  bool garbleCopyReads = false;  // every read of a copy returns its last byte changed
  std::function<void()> afterSourceRead;
  std::vector<std::wstring> replaced;
};

FILETIME TimeAt(int day) {
  SYSTEMTIME st{2003, 5, 0, static_cast<WORD>(day), 10, 0, 0, 0};
  FILETIME time{};
  SystemTimeToFileTime(&st, &time);
  return time;
}

void MakeFile(const std::wstring& path, std::string_view bytes, int day) {
  Harness::WriteFileBytes(path, bytes);
  Harness::SetFileTime(path, TimeAt(day));
}

class VerifierTest : public testing::Test {
 protected:
  void SetUp() override {
    user_ = destination_ / L"karumoa\\alice\\";
    ASSERT_TRUE(ForceDirectories(user_));
    copier_.SetDestination(destination_.Path());
    copier_.BeginPass();
    live_.specifiedFiles = {sources_ / L"単独\\見積.xls"};
  }

  // A live file below the sources and its copy where the worker puts it (DR\<drive>\<path>).
  std::wstring Live(std::wstring_view name) const { return sources_ / name; }
  std::wstring CopyOf(std::wstring_view name) const { return DriveFolderTarget(user_, Live(name)); }
  // Both with these bytes and the same time, as an unchanged file and its copy are.
  void Pair(std::wstring_view name, std::string_view live, std::string_view copy, int day = 3) {
    MakeFile(Live(name), live, day);
    MakeFile(CopyOf(name), copy, day);
  }
  VerifyTally Run(std::wstring_view scope = kVerifyAll) { return verifier_.Run(user_, live_, scope); }
  int Announced(std::wstring_view name) const {
    return static_cast<int>(std::count(host_.posted.begin(), host_.posted.end(), VerifyProgressMessage(Live(name))));
  }
  bool Posted(std::wstring_view message) const {
    return std::find(host_.posted.begin(), host_.posted.end(), message) != host_.posted.end();
  }

  ScratchFolder sources_, destination_;
  std::wstring user_;
  LiveLocations live_;
  RecordingHost host_;
  TestSystem system_;
  WorkerFlags flags_;
  Copier copier_{host_, flags_, system_};
  Verifier verifier_{host_, host_, flags_, system_, copier_};
};

}  // namespace

// The byte a bad sector changed is found although time and size are the
// same, and the copy is made again through the copy engine's replace.
TEST_F(VerifierTest, ACopyWithOneByteChangedIsFoundAndCopiedAgain) {
  Pair(L"書類\\a.txt", "same content", "same content");
  Pair(L"書類\\表\\b.doc", std::string(100000, 'b'), std::string(99999, 'b') + "X");
  MakeFile(live_.specifiedFiles[0], "estimate", 4);
  MakeFile(user_ + L"Files\\見積.xls", "estimate", 4);

  const VerifyTally tally = Run();
  EXPECT_EQ(tally.files, 3u);
  EXPECT_EQ(tally.bytes, 12u + 100000u + 8u);
  EXPECT_EQ(tally.damaged, 1u);
  EXPECT_EQ(tally.repaired, 1u);
  EXPECT_EQ(tally.failed, 0u);
  EXPECT_FALSE(tally.stopped);
  EXPECT_EQ(ReadFileBytes(CopyOf(L"書類\\表\\b.doc")), std::string(100000, 'b'));
  EXPECT_EQ(system_.replaced, std::vector<std::wstring>{L"b.doc"});
  EXPECT_EQ(Announced(L"書類\\a.txt"), 1);
  EXPECT_EQ(Announced(L"書類\\表\\b.doc"), 2);  // read back once more after the copy
  EXPECT_TRUE(Posted(VerifyProgressMessage(live_.specifiedFiles[0])));
  EXPECT_EQ(host_.logged, std::vector<std::wstring>{L"照合で元のファイルと違うコピーが見つかり、コピーし直しました。" +
                                                    CopyOf(L"書類\\表\\b.doc")});
  EXPECT_FALSE(Posted(ErrorMessage(kVerifyUnrepairedText)));
}

// Only a copy of the live file as it is now is compared; everything else is
// the ordinary pass's or no copy of a live file, and is left as it is.
TEST_F(VerifierTest, OnlyCopiesOfTheLiveFileAsItIsNowAreCompared) {
  MakeFile(Live(L"newer.txt"), "new content", 4);  // changed since its copy
  MakeFile(CopyOf(L"newer.txt"), "old content", 3);
  Pair(L"longer.txt", "grown since", "grown");        // same time, other size
  MakeFile(CopyOf(L"deleted.txt"), "kept until optimized", 3);
  Pair(L"locked.db", "in use", "IN USE");
  // Beside the copy areas: registry exports, and what else a user backup folder holds.
  MakeFile(user_ + L"REG\\5,1\\Rules.Reg", "export", 3);
  const std::wstring version = user_ + L"Versions" + CopyOf(L"newer.txt").substr(user_.size() - 1);
  MakeFile(version, "new contenT", 4);
  const std::vector<std::wstring> copies = {CopyOf(L"newer.txt"), CopyOf(L"longer.txt"), CopyOf(L"deleted.txt"),
                                            CopyOf(L"locked.db"), user_ + L"REG\\5,1\\Rules.Reg", version};
  std::vector<std::string> before;
  for (const std::wstring& copy : copies) before.push_back(ReadFileBytes(copy));

  HANDLE lock = CreateFileW(Live(L"locked.db").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const VerifyTally tally = Run();
  CloseHandle(lock);

  EXPECT_EQ(tally.files, 0u);
  EXPECT_EQ(tally.damaged, 0u);
  EXPECT_TRUE(system_.replaced.empty());
  EXPECT_TRUE(host_.posted.empty()) << testing::PrintToString(host_.posted);
  for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(ReadFileBytes(copies[i]), before[i]) << copies[i];
}

// A read error is what a bad sector gives: the copy is made again. A copy
// that still cannot be read, or still differs, is reported at the end.
TEST_F(VerifierTest, ACopyThatCannotBeReadOrStillDiffersIsReported) {
  const struct {
    const char* name;
    int failingReads;
    bool garbled;
    unsigned long long repaired, failed;
    const wchar_t* logged;
  } cases[] = {
      {"one bad read", 1, false, 1, 0, L"照合で読めないコピーが見つかり、コピーし直しました。"},
      {"never readable", 1000, false, 0, 1, L"照合で読めないコピーが見つかりましたが、直せませんでした。"},
      {"always different", 0, true, 0, 1, L"照合で元のファイルと違うコピーが見つかりましたが、直せませんでした。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.posted.clear();
    host_.logged.clear();
    Pair(L"data.bin", std::string(70000, 'd'), std::string(70000, 'd'));
    system_.failingCopyReads = c.failingReads;
    system_.garbleCopyReads = c.garbled;

    const VerifyTally tally = Run();
    EXPECT_EQ(tally.files, 1u);
    EXPECT_EQ(tally.damaged, 1u);
    EXPECT_EQ(tally.repaired, c.repaired);
    EXPECT_EQ(tally.failed, c.failed);
    EXPECT_EQ(host_.logged, std::vector<std::wstring>{c.logged + CopyOf(L"data.bin")});
    EXPECT_EQ(Posted(ErrorMessage(kVerifyUnrepairedText)), c.failed > 0);
    if (c.failed > 0) {
      EXPECT_EQ(host_.posted.back(), ErrorMessage(kVerifyUnrepairedText));
    }
    EXPECT_EQ(ReadFileBytes(CopyOf(L"data.bin")), std::string(70000, 'd'));
  }
}

// A live file written while it is read differs for that reason alone: its
// copy is the ordinary pass's to renew, not damaged.
TEST_F(VerifierTest, ALiveFileWrittenWhileItIsReadIsNoDamage) {
  Pair(L"log.txt", std::string(50000, 'l'), std::string(49999, 'l') + "?");
  system_.afterSourceRead = [&] {
    system_.afterSourceRead = nullptr;
    HANDLE file = CreateFileW(Live(L"log.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    DWORD done = 0;
    WriteFile(file, "more", 4, &done, nullptr);
    CloseHandle(file);
  };
  const VerifyTally tally = Run();
  EXPECT_EQ(tally.files, 0u);
  EXPECT_EQ(tally.damaged, 0u);
  EXPECT_TRUE(system_.replaced.empty());
  EXPECT_EQ(ReadFileBytes(CopyOf(L"log.txt")), std::string(49999, 'l') + "?");
}

// A cancel or the end of the pass stop the reading at the next block;
// nothing is copied. A log-off query holds the reading until Windows
// answers (the session that ends takes the worker with it); after a
// cancelled log-off it goes on.
TEST_F(VerifierTest, CancelAndAbortStopBetweenBlocksALogOffQueryHolds) {
  const std::string damaged = std::string((3 << 20) - 1, 'g') + "!";
  Pair(L"big.bin", std::string(3 << 20, 'g'), damaged);
  for (bool WorkerFlags::*flag : {&WorkerFlags::cancel, &WorkerFlags::abort}) {
    flags_ = WorkerFlags{};
    system_.afterSourceRead = [&, flag] { flags_.*flag = true; };
    const VerifyTally tally = Run();
    EXPECT_TRUE(tally.stopped);
    EXPECT_EQ(tally.files, 0u);
    EXPECT_TRUE(system_.replaced.empty());
    EXPECT_EQ(Announced(L"big.bin"), 1);
    host_.posted.clear();
  }
  EXPECT_EQ(ReadFileBytes(CopyOf(L"big.bin")), damaged);

  flags_ = WorkerFlags{};
  bool asked = false;
  system_.afterSourceRead = [&] {
    if (!asked) flags_.shutdown = asked = true;
  };
  host_.onMessages = [&] {
    if (flags_.shutdown && !host_.pauses.empty()) flags_.shutdown = false;  // WM_ENDSESSION without the end
  };
  const VerifyTally tally = Run();
  ASSERT_FALSE(host_.pauses.empty());
  EXPECT_EQ(host_.pauses.front(), static_cast<DWORD>(Pauses::kMessageIntervalMs));  // waited for the answer
  EXPECT_FALSE(tally.stopped);
  EXPECT_EQ(tally.repaired, 1u);
  EXPECT_EQ(ReadFileBytes(CopyOf(L"big.bin")), std::string(3 << 20, 'g'));
}

// While the machine is busy the pass waits, looking at its messages, and
// still stops at once on a cancel.
TEST_F(VerifierTest, ABusyMachineIsWaitedFor) {
  Pair(L"a.txt", "a", "a");
  host_.busyLooks = 2;
  VerifyTally tally = Run();
  EXPECT_EQ(tally.files, 1u);
  const auto waits = std::count(host_.pauses.begin(), host_.pauses.end(), Verifier::kBusyStepMs);
  EXPECT_EQ(waits, 2 * static_cast<long>(Verifier::kLoadLookMs / Verifier::kBusyStepMs));
  EXPECT_GE(host_.loadLooks, 3);

  host_.busyLooks = 1000;
  host_.pauses.clear();
  host_.onMessages = [&] {
    if (host_.pauses.size() == 5) flags_.cancel = true;
  };
  tally = Run();
  EXPECT_TRUE(tally.stopped);
  EXPECT_EQ(tally.files, 0u);
  EXPECT_EQ(host_.pauses.size(), 5u);
}

// A verify entry may name one protected folder or file instead of the whole backup.
TEST_F(VerifierTest, AFolderOrAFileAlone) {
  Pair(L"書類\\in.txt", "inside", "insidE");
  Pair(L"他\\out.txt", "outside", "outsidE");
  MakeFile(live_.specifiedFiles[0], "estimate", 4);
  MakeFile(user_ + L"Files\\見積.xls", "estimatE", 4);

  VerifyTally tally = Run(Live(L"書類"));
  EXPECT_EQ(tally.files, 1u);
  EXPECT_EQ(tally.repaired, 1u);
  EXPECT_EQ(ReadFileBytes(CopyOf(L"書類\\in.txt")), "inside");
  EXPECT_EQ(ReadFileBytes(CopyOf(L"他\\out.txt")), "outsidE");

  tally = Run(live_.specifiedFiles[0]);
  EXPECT_EQ(tally.files, 1u);
  EXPECT_EQ(tally.repaired, 1u);
  EXPECT_EQ(ReadFileBytes(user_ + L"Files\\見積.xls"), "estimate");
  EXPECT_EQ(ReadFileBytes(CopyOf(L"他\\out.txt")), "outsidE");

  EXPECT_EQ(Run(L"Z:\\nothing").files, 0u);
}

TEST(VerifyLog, OneLineWithWhatThePassFound) {
  VerifyTally tally{120, 4567890, 2, 1, 1, false};
  EXPECT_EQ(VerifyLogLine(tally),
            L"バックアップを照合しました。ファイル 120 (4567890 バイト)、違い 2、コピーし直し 1、失敗 1");
  tally.stopped = true;
  EXPECT_TRUE(VerifyLogLine(tally).starts_with(L"バックアップの照合を途中で止めました。ファイル 120 "));
}
