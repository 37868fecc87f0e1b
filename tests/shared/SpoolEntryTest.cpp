// Spool entry files on both sides: how the monitor writes them and how the
// worker finds and reads them.
#include "SpoolEntry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DirectoryEnumerator.h"
#include "TestSupport.h"
#include "Win32Error.h"

namespace {

constexpr wchar_t kIni[] = L"alice";

// Names come in the order the disk lists them, so a caller expecting more than one has to sort
// them first.
std::vector<std::wstring> FolderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder); list.Next(entry);)
    if (!entry.IsFolder()) names.push_back(entry.name);
  return names;
}

// Writes until the disk takes no more.
void FillDisk(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT returns from this helper only; the caller runs on until its own check of the
  // free space.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string block(4096, 'x');
  DWORD written = 0;
  // When a block no longer fits, half of it is tried: 4096, 2048 and so on down to 1 byte, so that
  // no small gap stays free for a later write.
  for (DWORD size = 4096; size > 0; size /= 2)
    while (WriteFile(file, block.data(), size, &written, nullptr) && written == size) {
    }
  CloseHandle(file);
}

unsigned long long DiskSize(const wchar_t* root, unsigned long long* freeBytes = nullptr) {
  ULARGE_INTEGER available{}, total{}, free{};
  GetDiskFreeSpaceExW(root, &available, &total, &free);
  // Takes the space available to the caller, which a quota can make smaller than the free space of
  // the whole disk.
  if (freeBytes) *freeBytes = available.QuadPart;
  return total.QuadPart;
}

}  // namespace

TEST(SpoolEntry, TextIsAnsiWithCrLfAfterEveryLine) {
  EXPECT_EQ(EntryText({}), "");
  EXPECT_EQ(EntryText({L""}), "\r\n");
  // 表 is 0x95 0x5C in ANSI, and its second byte equals a backslash; it must reach the file
  // unchanged.
  EXPECT_EQ(EntryText({L"E:\\作業表", L"Folders.dbx"}), "E:\\\x8d\xec\x8b\xc6\x95\x5c\r\nFolders.dbx\r\n");
}

TEST(SpoolEntry, AWaitingEntryIsKeptWhileReplacedEntriesAreWrittenAfresh) {
  Harness::ScratchFolder spool;
  const std::wstring folder = spool.Path();
  const std::wstring entry = EntryName(SpoolKind::Favorites, kIni);
  const std::wstring files = EntryName(SpoolKind::SpecifiedFiles, kIni);

  EXPECT_TRUE(WriteEntry(folder, entry, {L"C:\\Favorites"}, EntryWrite::KeepExisting));
  // False means that an entry was already waiting and kept its text; a failure to write is thrown
  // instead.
  EXPECT_FALSE(WriteEntry(folder, entry, {L"C:\\Elsewhere"}, EntryWrite::KeepExisting));
  EXPECT_EQ(Harness::ReadFileBytes(folder + entry), "C:\\Favorites\r\n");

  EXPECT_TRUE(WriteEntry(folder, files, {L"C:\\a.txt", L"C:\\b.txt"}, EntryWrite::Replace));
  EXPECT_TRUE(WriteEntry(folder, files, {L"C:\\c.txt"}, EntryWrite::Replace));
  EXPECT_EQ(Harness::ReadFileBytes(folder + files), "C:\\c.txt\r\n");
  // Replacing with no lines leaves an empty entry in place and does not delete it.
  EXPECT_TRUE(WriteEntry(folder, files, {}, EntryWrite::Replace));
  EXPECT_EQ(Harness::ReadFileBytes(folder + files), "");

  // Nothing but the two entries is left in the folder.
  std::vector<std::wstring> names = FolderNames(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{files, entry}));
}

// The worker enumerates "*." + ini name and reads what it finds while the
// monitor rewrites the entry: it must find only whole entries, never a
// temporary file and never a part of an entry.
TEST(SpoolEntry, TheWorkerNeverFindsHalfAnEntry) {
  Harness::ScratchFolder spool;
  const std::wstring folder = spool.Path();
  const std::wstring name = EntryName(SpoolKind::SpecifiedFiles, kIni);
  const StringList shortList{L"C:\\one.txt"};
  StringList longList;
  for (int i = 0; i < 400; ++i) longList.push_back(L"C:\\ファイル表\\" + std::to_wstring(i) + L".txt");
  // Written before the thread starts, so the worker has an entry to find from its first round.
  WriteEntry(folder, name, shortList, EntryWrite::Replace);

  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0}, strangers{0};
  std::thread worker([&] {
    while (!done) {
      DirectoryEntry entry;
      for (DirectoryEnumerator list(folder, EntryPattern(kIni)); list.Next(entry);) {
        if (!IsEntryOf(entry.name, kIni) || entry.name != name) {
          ++strangers;
          continue;
        }
        StringList lines;
        // A read that fails is passed over and not counted as torn; only text that was read in
        // full is compared.
        if (!ReadEntryLines(folder + entry.name, lines)) continue;
        ++reads;
        // The lists differ in length and in every line, so a cut or mixed text equals neither of
        // them.
        if (lines != shortList && lines != longList) ++torn;
      }
    }
  });
  // The worker holds the entry open while it reads it: a write then waits for it.
  int failedWrites = 0;
  for (int i = 0; i < 300; ++i) {
    // An exception leaving the loop would destroy a thread still joinable, which ends the whole
    // process; counting the failures lets the test reach the join.
    try {
      // The first round writes the long list over the short one and the rounds then alternate, so
      // each write changes the content.
      WriteEntry(folder, name, i % 2 ? shortList : longList, EntryWrite::Replace);
    } catch (const Win32Error&) {
      ++failedWrites;
    }
  }
  // Has to be set before the join, as the worker loops until it sees it.
  done = true;
  worker.join();
  EXPECT_EQ(failedWrites, 0);
  // Without a single successful read the check for torn entries would pass without having tested
  // anything.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(strangers, 0);
}

TEST(SpoolEntry, AnEntryThatCannotBeWrittenLeavesNothingBehind) {
  Harness::ScratchFolder scratch;
  EXPECT_THROW(WriteEntry(scratch / L"no spool\\", L"FFiles.alice", {L"C:\\a"}, EntryWrite::Replace), Win32Error);

  // T: is a 4 MB disk when the tests run as root.
  if (DiskSize(L"T:\\") > (16u << 20)) GTEST_SKIP() << "T: is not a small disk here (tests not run as root)";
  Harness::ResetDrive(L'T');
  const std::wstring folder = L"T:\\spool\\";
  const std::wstring name = L"FFiles.alice";
  CreateDirectoryW(folder.c_str(), nullptr);
  WriteEntry(folder, name, {L"C:\\old.txt"}, EntryWrite::Replace);
  FillDisk(L"T:\\filler.bin");
  unsigned long long freeBytes = 0;
  DiskSize(L"T:\\", &freeBytes);
  // Each line is 68 characters and a CR LF, so the text comes to 2000 * 70 = 140000 bytes.
  StringList many(2000, L"C:\\a rather long folder name\\and a file name that fills the disk.txt");
  // The writes below fail for lack of space only if the text is larger than what the filler left.
  ASSERT_LT(freeBytes, EntryText(many).size());

  EXPECT_THROW(WriteEntry(folder, name, many, EntryWrite::Replace), Win32Error);
  // The failed replacement must leave the earlier entry whole, so the old text may not be given up
  // before the new one is completely on the disk.
  EXPECT_EQ(Harness::ReadFileBytes(folder + name), "C:\\old.txt\r\n");
  // No entry of this name exists, so KeepExisting really tries to write, and the full disk must
  // throw rather than return false.
  EXPECT_THROW(WriteEntry(folder, L"DT@_Big.alice", many, EntryWrite::KeepExisting), Win32Error);
  EXPECT_EQ(FolderNames(folder), std::vector<std::wstring>{name});
  Harness::ResetDrive(L'T');
}
