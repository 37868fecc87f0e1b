// The one walk over the suite's trees: what it lists of a live and of a
// backup tree, the order and reach of a walk, and "unchanged".
#include "TreeWalk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AnsiText.h"
#include "PathText.h"
#include "TestSupport.h"

namespace {

using Harness::ScratchFolder;
using Harness::WriteFileBytes;

std::vector<std::wstring> Names(const std::vector<TreeEntry>& entries) {
  std::vector<std::wstring> names;
  for (const TreeEntry& entry : entries) names.push_back(entry.name + (entry.folder ? L"\\" : L""));
  std::sort(names.begin(), names.end());
  return names;
}

void Link(const std::wstring& target, const std::wstring& name) {
  ASSERT_EQ(Harness::RunHost("ln -s '" + Harness::WindowsToHost(target) + "' '" + Harness::WindowsToHost(name) + "'"), 0);
}

FILETIME Plus(FILETIME t, long long hundredNs) {
  ULARGE_INTEGER v{{t.dwLowDateTime, t.dwHighDateTime}};
  v.QuadPart += hundredNs;
  return {v.LowPart, v.HighPart};
}

constexpr long long kSecond = 10000000;

}  // namespace

// A backup tree never leads elsewhere and holds no unfinished copies; a live
// tree is listed as it is, but for links to folders.
TEST(TreeWalk, LiveAndBackupTreesAreListedByTheirRules) {
  ScratchFolder tree, outside;
  WriteFileBytes(tree / L"表.txt", "a");
  WriteFileBytes(tree / L"half.QV~", "unfinished");
  WriteFileBytes(tree / L"sub\\b.txt", "b");
  WriteFileBytes(outside / L"secret\\s.txt", "outside");
  Link(outside / L"secret", tree / L"linked");

  EXPECT_EQ(Names(ListTreeFolder(tree.Path(), TreeKind::Live)),
            (std::vector<std::wstring>{L"half.QV~", L"sub\\", L"表.txt"}));
  EXPECT_EQ(Names(ListTreeFolder(tree.Path(), TreeKind::Backup)), (std::vector<std::wstring>{L"sub\\", L"表.txt"}));
  EXPECT_EQ(ListTreeFolder(ExcludeTrailingBackslash(tree.Path()), TreeKind::Backup).size(), 2u);
  // Without a root the folder would be the current drive's.
  for (const wchar_t* rootless : {L"", L"sub", L"\\", L"C:sub"}) EXPECT_TRUE(ListTreeFolder(rootless, TreeKind::Live).empty());

  const FolderIndex index(tree.Path(), TreeKind::Backup);
  ASSERT_NE(index.Find(L"表.TXT"), nullptr);
  EXPECT_EQ(index.Find(L"表.txt")->size, 1u);
  EXPECT_EQ(index.Find(L"half.qv~"), nullptr);
  EXPECT_EQ(index.Find(L"sub"), nullptr);  // folders are not files
}

TEST(TreeWalk, FoldersComeDepthFirstInTheirOrderAndAVisitorPrunesOrStops) {
  ScratchFolder tree;
  WriteFileBytes(tree / L"a\\a1\\x.txt", "x");
  WriteFileBytes(tree / L"a\\y.txt", "y");
  WriteFileBytes(tree / L"b\\z.txt", "z");
  WriteFileBytes(tree / L"top.txt", "t");
  const auto walk = [&](const std::function<bool(WalkedFolder&)>& extra) {
    std::vector<std::wstring> seen;
    WalkTree(tree.Path(), TreeKind::Live, [&](WalkedFolder& folder) {
      EXPECT_EQ(folder.path, tree.Path() + folder.relative);
      std::wstring line = folder.relative + L":";
      for (const std::wstring& name : Names(folder.files)) line += L" " + name;
      seen.push_back(line);
      // The walk follows the order of folders, whatever order the disk listed them in.
      std::sort(folder.folders.begin(), folder.folders.end(),
                [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
      return extra(folder);
    });
    return seen;
  };
  EXPECT_EQ(walk([](WalkedFolder&) { return true; }),
            (std::vector<std::wstring>{L": top.txt", L"a\\: y.txt", L"a\\a1\\: x.txt", L"b\\: z.txt"}));
  EXPECT_EQ(walk([](WalkedFolder& folder) {
              std::erase_if(folder.folders, [](const TreeEntry& sub) { return sub.name == L"a"; });
              return true;
            }),
            (std::vector<std::wstring>{L": top.txt", L"b\\: z.txt"}));
  EXPECT_EQ(walk([](WalkedFolder& folder) { return folder.relative.empty(); }),
            (std::vector<std::wstring>{L": top.txt", L"a\\: y.txt"}));

  int listed = 0;
  int visited = 0;
  WalkTree(
      tree.Path(), TreeKind::Live,
      [&](WalkedFolder&) {
        ++visited;
        return true;
      },
      [&] { return ++listed < 2; });
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(visited, 0);  // stopped while the first folder was listed
}

TEST(TreeWalk, TreesDeeperThanMaxPathAreWalkedWhole) {
  ScratchFolder tree;
  std::wstring deep = tree.Path();
  for (int i = 0; i < 6; ++i) deep += std::wstring(60, static_cast<wchar_t>(L'a' + i)) + L"\\";
  WriteFileBytes(deep + L"表ソ.txt", "deep");
  ASSERT_GT(deep.size(), 300u);
  long long bytes = 0;
  int folders = 0;
  WalkTree(tree.Path(), TreeKind::Backup, [&](WalkedFolder& folder) {
    ++folders;
    for (const TreeEntry& file : folder.files) bytes += static_cast<long long>(file.size);
    return true;
  });
  EXPECT_EQ(folders, 7);
  EXPECT_EQ(bytes, 4);
}

// Exact times where the backup disk keeps them; two-second steps only on FAT,
// where a second save within the same two seconds cannot be told apart anyway.
TEST(TreeWalk, UnchangedComparesExactlyButOnFat) {
  SYSTEMTIME st{2003, 5, 0, 1, 10, 0, 0, 0};
  FILETIME even{};
  SystemTimeToFileTime(&st, &even);
  const struct {
    FILETIME copy;
    bool exact, fat;
  } cases[] = {
      {even, true, true},
      {Plus(even, 1), false, true},
      {Plus(even, kSecond), false, true},  // a second save within the same two seconds
      {Plus(even, -kSecond), false, true},
      {Plus(even, 2 * kSecond - 1), false, true},
      {Plus(even, 2 * kSecond), false, false},
      {Plus(even, -2 * kSecond), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameWriteTime(even, c.copy, TimeStep::Exact), c.exact);
    EXPECT_EQ(SameWriteTime(even, c.copy, TimeStep::TwoSeconds), c.fat);
    TreeEntry copy;
    copy.lastWrite = c.copy;
    EXPECT_EQ(IsUnchanged(even, &copy, TimeStep::TwoSeconds), c.fat);
  }
  EXPECT_FALSE(IsUnchanged(even, nullptr, TimeStep::TwoSeconds));  // no copy is never unchanged
  for (const wchar_t* name : {L"FAT", L"FAT32", L"fat16"}) EXPECT_EQ(TimeStepOf(name), TimeStep::TwoSeconds) << name;
  for (const wchar_t* name : {L"NTFS", L"exFAT", L"CDFS", L""}) EXPECT_EQ(TimeStepOf(name), TimeStep::Exact) << name;
  // The disks here keep exact times; a drive without a medium does not answer and counts as exact.
  EXPECT_EQ(VolumeTimeStep(L"C:\\"), TimeStep::Exact);
  EXPECT_EQ(VolumeTimeStep(L"G:\\"), TimeStep::Exact);
  EXPECT_EQ(VolumeTimeStep(L""), TimeStep::Exact);
}
