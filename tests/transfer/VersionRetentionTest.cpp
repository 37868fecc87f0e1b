// The retention's decisions on lists of versions: which have expired, and
// when a sweep by days is due. (Deleting by space: CopierTest.cpp.)
#include "VersionRetention.h"

#include <gtest/gtest.h>

namespace {

constexpr UtcSeconds kNow = 13441956005;  // 2026-12-17 04:40:05 UTC

std::vector<std::wstring> Paths(const std::vector<StoredVersion>& versions) {
  std::vector<std::wstring> paths;
  for (const StoredVersion& version : versions) paths.push_back(version.path);
  return paths;
}

}  // namespace

TEST(VersionRetention, VersionsOlderThanTheKeptDaysHaveExpired) {
  const std::vector<StoredVersion> versions = {
      {L"31 days", {kNow - 31 * kSecondsPerDay}, 1},
      {L"30 days and a second", {kNow - 30 * kSecondsPerDay - 1}, 1},
      {L"30 days", {kNow - 30 * kSecondsPerDay}, 1},
      {L"today", {kNow}, 1},
      {L"ahead of the clock", {kNow + kSecondsPerDay}, 1},
  };
  EXPECT_EQ(Paths(ExpiredVersions(versions, kNow, 30)), (std::vector<std::wstring>{L"31 days", L"30 days and a second"}));
  EXPECT_EQ(Paths(ExpiredVersions(versions, kNow, 1)).size(), 3u);
  EXPECT_TRUE(ExpiredVersions(versions, kNow, 0).empty());  // kept until the room is needed
  EXPECT_TRUE(ExpiredVersions(versions, kNow, -1).empty());
}

TEST(VersionRetention, ASweepByDaysIsDueOnceADay) {
  EXPECT_TRUE(SweepDue(std::nullopt, kNow));
  EXPECT_FALSE(SweepDue(kNow, kNow));
  EXPECT_FALSE(SweepDue(kNow - kSecondsPerDay + 1, kNow));
  EXPECT_TRUE(SweepDue(kNow - kSecondsPerDay, kNow));
  EXPECT_TRUE(SweepDue(kNow + 60, kNow));  // the clock was put back
}
