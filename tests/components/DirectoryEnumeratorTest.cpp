#include "DirectoryEnumerator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestSupport.h"

namespace {

// Name -> "folder" or the file's size, for every entry listed.
std::map<std::wstring, std::wstring> List(std::wstring_view folder, std::wstring_view pattern = L"*",
                                          DirectoryEnumerator::Listing listing = DirectoryEnumerator::Listing::All) {
  std::map<std::wstring, std::wstring> entries;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(folder, pattern, listing); list.Next(entry);)
    entries[entry.name] = entry.IsFolder() ? L"folder" : std::to_wstring(entry.size);
  return entries;
}

}  // namespace

TEST(DirectoryEnumerator, ListsEntriesButDotsAndFolderLinks) {
  Harness::ScratchFolder dir;
  Harness::WriteFileBytes(dir / L"表ソ.txt", "12345");
  Harness::WriteFileBytes(dir / L"a.Reg", "");
  Harness::WriteFileBytes(dir / L"sub\\inner.txt", "x");
  // A link back to the folder would make a walk endless; a link to a file is a file.
  const std::string host = Harness::WindowsToHost(dir.Path());
  ASSERT_EQ(Harness::RunHost("ln -s .. '" + host + "/up' && ln -s '表ソ.txt' '" + host + "/link.txt'"), 0);

  using Entries = std::map<std::wstring, std::wstring>;
  EXPECT_EQ(List(dir.Path()),
            (Entries{{L"表ソ.txt", L"5"}, {L"a.Reg", L"0"}, {L"sub", L"folder"}, {L"link.txt", L"5"}}));
  EXPECT_EQ(List(dir / L"sub"), (Entries{{L"inner.txt", L"1"}}));  // without trailing backslash
  EXPECT_EQ(List(dir.Path(), L"*.reg"), (Entries{{L"a.Reg", L"0"}}));
  EXPECT_EQ(List(dir.Path(), L"*", DirectoryEnumerator::Listing::FoldersOnly), (Entries{{L"sub", L"folder"}}));
  EXPECT_TRUE(List(dir / L"no such folder").empty());
  EXPECT_TRUE(List(L"").empty());  // not the current drive's root
}

TEST(DirectoryEnumerator, EntriesCarryTheListedTimeAndSize) {
  Harness::ScratchFolder dir;
  Harness::WriteFileBytes(dir / L"f.txt", std::string(70000, 'z'));
  FILETIME time{};
  time.dwHighDateTime = 0x01D00000;
  Harness::SetFileTime(dir / L"f.txt", time);
  DirectoryEntry entry;
  DirectoryEnumerator list(dir.Path());
  ASSERT_TRUE(list.Next(entry));
  EXPECT_EQ(entry.name, L"f.txt");
  EXPECT_EQ(entry.size, 70000u);
  EXPECT_EQ(CompareFileTime(&entry.lastWrite, &time), 0);
  EXPECT_FALSE(list.Next(entry));
  EXPECT_FALSE(list.Next(entry));  // stays at the end
}
