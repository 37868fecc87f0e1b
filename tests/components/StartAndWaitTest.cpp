/*
 * Runs real Windows programs to check starting them, waiting for them and reading their exit
 * codes. The wait calls back while the program runs, and a callback that returns false ends it.
 */
#include "StartAndWait.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kCmd = L"C:\\windows\\system32\\cmd.exe";

TEST(StartAndWait, TheExitCodeOnceTheProgramHasEnded) {
  const auto pause = [] {
    Sleep(10);
    return true;
  };
  EXPECT_EQ(RunAndWait(kCmd, L"/c exit 7", L"C:\\windows", pause), std::optional<DWORD>(7));
  EXPECT_EQ(RunAndWait(kCmd, L"/c exit 0", L"", pause), std::optional<DWORD>(0));
  EXPECT_FALSE(RunAndWait(L"C:\\no such program.exe", L"", L"", pause));
  EXPECT_FALSE(StartProgram(L"C:\\no such program.exe", L"", L""));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The caller may give the wait up; the program goes on by itself.
TEST(StartAndWait, AWaitGivenUpLeavesTheProgramRunning) {
  const ScopedHandle process = StartProgram(L"C:\\windows\\notepad.exe", L"", L"");
  ASSERT_TRUE(process);
  int pauses = 0;
  EXPECT_FALSE(WaitForExit(process.Get(), [&] {
    Sleep(10);
    return ++pauses < 3;
  }));
  // The callback returns true at 1 and 2 and false at 3, so a wait that stops at once makes
  // exactly three calls.
  EXPECT_EQ(pauses, 3);
  // A time-out of 0 only polls: WAIT_TIMEOUT means the program is still running.
  EXPECT_EQ(WaitForSingleObject(process.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  TerminateProcess(process.Get(), 1);
  WaitForSingleObject(process.Get(), 10000);
}

}  // namespace
