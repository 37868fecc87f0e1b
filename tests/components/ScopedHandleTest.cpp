/*
 * Checks who closes a Win32 handle once a ScopedHandle owns it, by asking the system whether the
 * raw value is still open. One event is followed through moves, others through release and reset,
 * and failed calls must give an empty owner.
 */
#include "ScopedHandle.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// GetHandleInformation fails for a value that is no open handle of this process, so it probes
// without changing anything.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

}  // namespace

TEST(ScopedHandle, ClosesItsHandleExactlyOnceWhereverItWent) {
  HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(IsOpen(raw));
  {
    ScopedHandle first(raw);
    ScopedHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), raw);
    ScopedHandle third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));

  HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    ScopedHandle owner(kept);
    EXPECT_EQ(owner.Release(), kept);
  }
  EXPECT_TRUE(IsOpen(kept));
  ScopedHandle replaced(kept);
  replaced.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_FALSE(IsOpen(kept));
  EXPECT_TRUE(IsOpen(replaced.Get()));
}

TEST(ScopedHandle, EveryFailureValueIsEmpty) {
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, yet Get() must give nullptr.
  const ScopedHandle file(CreateFileW(L"C:\\no such folder\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file);
  EXPECT_EQ(file.Get(), nullptr);
  WIN32_FIND_DATAW data;
  const ScopedFindHandle find(FindFirstFileW(L"C:\\no such folder\\*", &data));
  EXPECT_FALSE(find);
  const ScopedHandle none(nullptr);
  EXPECT_FALSE(none);
}
