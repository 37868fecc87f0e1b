// The search of the local drives for this user's backups.
#include "BackupSearch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

constexpr wchar_t kIni[] = L"searcher";

void Touch(const std::wstring& path) { Harness::WriteFileBytes(path, "id\r\n5,1\r\n"); }

}  // namespace

TEST(SearchBackupFolders, FindsDirectKarumoaFoldersOfFixedAndReadyRemovableDisks) {
  for (wchar_t letter : {L'D', L'E', L'F', L'H', L'N', L'T'}) Harness::ResetDrive(letter);
  Harness::RemoveMedium(L'G');
  Touch(L"C:\\karumoa\\searcher.BID");
  Touch(L"D:\\backup\\karumoa\\searcher.BID");  // not at the root
  Touch(L"D:\\KARUMOA\\someone.BID");           // another user's
  Touch(L"E:\\KarumoA\\searcher.BID");
  Touch(L"F:\\karumoa\\searcher.BID");          // removable with a medium
  Touch(L"H:\\karumoa\\searcher.BID");          // CD-ROM
  Touch(L"N:\\karumoa\\searcher.BID");          // network
  Harness::WriteFileBytes(L"T:\\karumoa", "a file, not a folder");

  EXPECT_EQ(SearchBackupFolders(kIni),
            (std::vector<std::wstring>{L"C:\\karumoa", L"E:\\KarumoA", L"F:\\karumoa"}));
  // G: has no medium: passed over without a box.
  EXPECT_EQ(Harness::FindTopWindow(L"", L"", GetCurrentProcessId()), nullptr);

  Harness::RemoveTree(L"C:\\karumoa");
  for (wchar_t letter : {L'D', L'E', L'F', L'H', L'N', L'T'}) Harness::ResetDrive(letter);
  EXPECT_TRUE(SearchBackupFolders(kIni).empty());
}
