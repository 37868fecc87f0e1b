// The optimizer on real files in a scratch folder: what each row removes and
// keeps, the folder area's drive and "MyDoc" folders, the substring rule of
// checked paths, and deletion that never leaves the user backup folder (a
// link inside it is shown to the pruner by a wrapper, since the platform
// here makes none).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "CommaText.h"
#include "FileSystem.h"
#include "optimize/Optimize.h"
#include "PathText.h"
#include "TestSupport.h"
#include "TreeWalk.h"

namespace {

// The system's file system, with chosen folders reported as links.
class LinkingFileSystem final : public BackupFileSystem {
 public:
  std::vector<BackupEntry> List(const std::wstring& folder) override {
    std::vector<BackupEntry> entries = real.List(folder);
    for (BackupEntry& entry : entries) entry.link = entry.link || IsLink(IncludeTrailingBackslash(folder) + entry.name);
    return entries;
  }
  bool IsLink(const std::wstring& path) override {
    return links.count(UpperOf(ExcludeTrailingBackslash(path))) > 0 || real.IsLink(path);
  }
  bool FileExists(const std::wstring& path) override { return real.FileExists(path); }
  bool FolderExists(const std::wstring& path) override { return real.FolderExists(path); }
  bool PathExists(const std::wstring& path) override { return real.PathExists(path); }
  bool RemoveFile(const std::wstring& path) override { return real.RemoveFile(path); }
  bool RemoveFolder(const std::wstring& path) override { return real.RemoveFolder(path); }
  bool MakeFolder(const std::wstring& path) override { return real.MakeFolder(path); }
  MoveOutcome MoveAside(const std::wstring& from, const std::wstring& to) override { return real.MoveAside(from, to); }

  static std::wstring UpperOf(std::wstring text) {
    for (wchar_t& c : text) c = towupper(c);
    return text;
  }
  void AddLink(const std::wstring& path) { links.insert(UpperOf(ExcludeTrailingBackslash(path))); }

  BackupFileSystem& real = SystemBackupFileSystem();
  std::set<std::wstring> links;
};

class OptimizeTest : public testing::Test {
 protected:
  void TearDown() override { Harness::ResetDrive(L'E'); }
  void SetUp() override {
    user_ = scratch_ / L"D\\karumoa\\opttest\\";
    Harness::ResetDrive(L'E');
    source_ = L"E:\\";
    outside_ = scratch_ / L"outside\\";
    ASSERT_TRUE(ForceDirectories(user_));
    selection_.destination = scratch_ / L"D\\";
    selection_.userFolder = user_;
    selection_.isItemSelected = [this](ProtectedKind kind) {
      return selected_.count(std::wstring(InfoOf(kind).backupCode)) > 0;
    };
    selection_.backupFolderText = [this](std::wstring_view code) { return texts_[std::wstring(code)]; };
    selection_.regFolder = [this](std::wstring_view name) { return locations_[std::wstring(name)]; };
  }

  // Files (and their folders) from paths relative to root.
  static void Make(const std::wstring& root, std::initializer_list<const wchar_t*> files) {
    for (const wchar_t* file : files) {
      const std::wstring path = root + file;
      ASSERT_TRUE(ForceDirectories(ExtractFilePath(path)));
      Harness::WriteFileBytes(path, "x");
    }
  }
  // The row of a backup code; with versions kept, as an optimization begun at versionsAt.
  bool Optimize(std::wstring_view code, std::optional<UtcSeconds> versionsAt = std::nullopt) {
    BackupPruner pruner(files_, user_);
    if (versionsAt) pruner.KeepVersions(*versionsAt);
    return OptimizeItem(*KindOfBackupCode(code), selection_, pruner, files_);
  }
  // The files below the user backup folder, relative to it, sorted.
  std::vector<std::wstring> BackupFiles() const {
    std::vector<std::wstring> files;
    WalkTree(user_, TreeKind::Live, [&](WalkedFolder& folder) {
      for (const TreeEntry& file : folder.files) files.push_back(folder.relative + file.name);
      return true;
    });
    std::sort(files.begin(), files.end());
    return files;
  }

  Harness::ScratchFolder scratch_;
  std::wstring user_, source_, outside_;
  LinkingFileSystem files_;
  OptimizeSelection selection_;
  std::set<std::wstring> selected_;
  std::map<std::wstring, std::wstring> texts_;
  std::map<std::wstring, std::wstring> locations_;
};

TEST_F(OptimizeTest, UncheckedRulesGoWhileTheAccountsStay) {
  const std::wstring reg = user_ + L"REG\\6,1";
  Make(user_, {L"REG\\6,1\\Rules.Reg", L"REG\\6,1\\Internet Account Manager.Reg"});
  texts_[L"AC"] = JoinCommaText({reg, L"Internet Account Manager.Reg"}, true);
  texts_[L"RU"] = JoinCommaText({reg, L"Rules.Reg"}, true);
  selected_ = {L"AC"};
  EXPECT_TRUE(Optimize(L"AC"));
  EXPECT_TRUE(Optimize(L"RU"));
  EXPECT_TRUE(FileExists(reg + L"\\Internet Account Manager.Reg"));
  EXPECT_FALSE(FileExists(reg + L"\\Rules.Reg"));
}

TEST_F(OptimizeTest, AnItemWithoutBackupIsDoneWithNothingToDo) {
  texts_[L"RU"] = JoinCommaText({user_ + L"REG\\6,1", L"Rules.Reg"}, true);
  texts_[L"IE"] = JoinCommaText({user_ + L"IE\\Favorites"}, true);
  for (const wchar_t* code : {L"RU", L"IE", L"AD"}) EXPECT_TRUE(Optimize(code)) << code;
}

TEST_F(OptimizeTest, UnselectedFolderItemsGoWholeTheAddressBookIncluded) {
  Make(user_, {L"Mail\\Address Book\\自分.wab", L"IE\\Favorites\\リンク\\a.url", L"IE\\Cookies\\c.txt"});
  SetFileAttributesW((user_ + L"IE\\Cookies\\c.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  texts_[L"AD"] = JoinCommaText({user_ + L"Mail\\Address Book"}, true);
  texts_[L"IE"] = JoinCommaText({user_ + L"IE\\Favorites"}, true);
  texts_[L"CO"] = JoinCommaText({user_ + L"IE\\Cookies"}, true);
  for (const wchar_t* code : {L"AD", L"IE", L"CO"}) EXPECT_TRUE(Optimize(code)) << code;
  for (const wchar_t* folder : {L"Mail\\Address Book", L"IE\\Favorites", L"IE\\Cookies"})
    EXPECT_FALSE(DirectoryExists(user_ + folder)) << ToAnsi(folder);
}

TEST_F(OptimizeTest, SelectedBrowserFoldersKeepWhatStillExists) {
  Make(source_, {L"お気に入り\\残る.url", L"お気に入り\\フォルダ\\残る.url"});
  Make(user_, {L"IE\\Favorites\\残る.url", L"IE\\Favorites\\消えた.url", L"IE\\Favorites\\フォルダ\\残る.url",
               L"IE\\Favorites\\消えたフォルダ\\x.url"});
  texts_[L"IE"] = JoinCommaText({user_ + L"IE\\Favorites"}, true);
  locations_[L"Favorites"] = source_ + L"お気に入り";
  selected_ = {L"IE"};
  EXPECT_TRUE(Optimize(L"IE"));
  EXPECT_TRUE(FileExists(user_ + L"IE\\Favorites\\残る.url"));
  EXPECT_TRUE(FileExists(user_ + L"IE\\Favorites\\フォルダ\\残る.url"));
  EXPECT_FALSE(FileExists(user_ + L"IE\\Favorites\\消えた.url"));
  EXPECT_FALSE(DirectoryExists(user_ + L"IE\\Favorites\\消えたフォルダ"));
}

TEST_F(OptimizeTest, MailKeepsTheListedStoreFilesInAnyCase) {
  Make(user_, {L"Mail\\Store\\Folders.dbx", L"Mail\\Store\\Inbox.dbx", L"Mail\\Store\\削除済み.dbx"});
  texts_[L"OE"] = JoinCommaText({user_ + L"Mail\\Store"}, true);
  selection_.mailFiles = {L"folders.dbx", L"INBOX.DBX"};
  selected_ = {L"OE"};
  EXPECT_TRUE(Optimize(L"OE"));
  EXPECT_TRUE(FileExists(user_ + L"Mail\\Store\\Folders.dbx"));
  EXPECT_TRUE(FileExists(user_ + L"Mail\\Store\\Inbox.dbx"));
  EXPECT_FALSE(FileExists(user_ + L"Mail\\Store\\削除済み.dbx"));
}

TEST_F(OptimizeTest, SpecifiedFilesKeepTheirBareNames) {
  Make(user_, {L"Files\\予定.XLS", L"Files\\古い.doc"});
  selection_.specifiedFiles = {L"E:\\仕事\\予定.xls"};
  EXPECT_TRUE(Optimize(L"FI"));
  EXPECT_TRUE(FileExists(user_ + L"Files\\予定.XLS"));
  EXPECT_FALSE(FileExists(user_ + L"Files\\古い.doc"));
}

TEST_F(OptimizeTest, TheFolderAreaFollowsTheCheckedFolders) {
  // On E: Work and Data2 are checked, and Sub of My Documents (E:\Docs, partly checked); F: no longer at all.
  Make(source_, {L"Work\\a.txt", L"Work\\Keep\\b.txt", L"Data\\still.txt", L"Data2\\d.txt", L"Docs\\Sub\\m.txt",
                 L"Docs\\top.txt"});
  const std::wstring area = user_ + L"DR\\";
  Make(area, {L"E\\Work\\a.txt", L"E\\Work\\gone.txt", L"E\\Work\\Keep\\b.txt", L"E\\Work\\Removed\\c.txt",
              L"E\\Data\\still.txt", L"E\\Data\\gone.txt", L"E\\Old\\o.txt", L"F\\Any\\f.txt", L"Other\\x.txt",
              L"MyDoc\\Sub\\m.txt", L"MyDoc\\top.txt"});
  texts_[L"DR"] = JoinCommaText({area}, true);
  selection_.checkedPaths = {L"E:\\Work\\", L"E:\\Data2\\", L"E:\\Docs\\Sub\\"};
  selection_.partialPaths = {L"E:\\Docs\\"};
  locations_[L"MyDoc"] = L"E:\\Docs";

  EXPECT_TRUE(Optimize(L"DR"));
  EXPECT_TRUE(FileExists(area + L"E\\Work\\a.txt"));
  EXPECT_TRUE(FileExists(area + L"E\\Work\\Keep\\b.txt"));
  EXPECT_FALSE(FileExists(area + L"E\\Work\\gone.txt"));
  EXPECT_FALSE(DirectoryExists(area + L"E\\Work\\Removed"));
  // Checked "Data2" contains "Data": walked, so only its files gone at the source go.
  EXPECT_TRUE(FileExists(area + L"E\\Data\\still.txt"));
  EXPECT_FALSE(FileExists(area + L"E\\Data\\gone.txt"));
  EXPECT_FALSE(DirectoryExists(area + L"E\\Old"));
  EXPECT_FALSE(DirectoryExists(area + L"F")) << "no checked folder on F:";
  EXPECT_TRUE(FileExists(area + L"Other\\x.txt"));
  EXPECT_TRUE(FileExists(area + L"MyDoc\\Sub\\m.txt"));
  EXPECT_FALSE(FileExists(area + L"MyDoc\\top.txt")) << "a partly checked folder keeps only its subfolders";
}

TEST_F(OptimizeTest, DeletionNeverLeavesTheUserBackupFolder) {
  Make(outside_, {L"大事.txt", L"sub\\大事.txt"});
  Make(user_, {L"IE\\Cookies\\c.txt"});
  const std::wstring outsideFile = outside_ + L"大事.txt";
  BackupPruner pruner(files_, user_);
  const std::wstring refused[] = {
      outsideFile,
      user_ + L"..\\..\\..\\outside\\大事.txt",
      user_ + L"IE\\..\\..\\..\\..\\outside\\大事.txt",
      user_ + L".\\IE",
      user_,
      user_.substr(0, user_.size() - 1),
      user_ + L"IE/../../../../outside",
  };
  for (const std::wstring& path : refused) {
    EXPECT_FALSE(pruner.MayDelete(path)) << ToAnsi(path);
    EXPECT_FALSE(pruner.DeleteTree(path)) << ToAnsi(path);
    EXPECT_FALSE(pruner.RemoveFile(path)) << ToAnsi(path);
  }
  EXPECT_TRUE(FileExists(outsideFile));
  EXPECT_TRUE(FileExists(outside_ + L"sub\\大事.txt"));
  EXPECT_TRUE(FileExists(user_ + L"IE\\Cookies\\c.txt"));
  EXPECT_TRUE(pruner.MayDelete(user_ + L"IE\\Cookies"));
}

TEST_F(OptimizeTest, ALinkInsideTheBackupIsNeitherFollowedNorRemovedAndTheRowFails) {
  // IE\Cookies\link stands for a junction to the outside folder: the walk sees its target's files through it.
  Make(outside_, {L"大事.txt"});
  Make(user_, {L"IE\\Cookies\\c.txt", L"IE\\Cookies\\link\\大事.txt", L"DR\\E\\Work\\junction\\大事.txt"});
  files_.AddLink(user_ + L"IE\\Cookies\\link");
  files_.AddLink(user_ + L"DR\\E\\Work\\junction");
  texts_[L"CO"] = JoinCommaText({user_ + L"IE\\Cookies"}, true);
  texts_[L"DR"] = JoinCommaText({user_ + L"DR\\"}, true);

  EXPECT_FALSE(Optimize(L"CO")) << "the cookies' backup could not go as a whole";
  EXPECT_FALSE(FileExists(user_ + L"IE\\Cookies\\c.txt")) << "everything else goes";
  EXPECT_TRUE(FileExists(user_ + L"IE\\Cookies\\link\\大事.txt"));

  // Drive E no longer checked: its folder goes except through the link.
  EXPECT_TRUE(Optimize(L"DR"));
  EXPECT_TRUE(FileExists(user_ + L"DR\\E\\Work\\junction\\大事.txt"));
  BackupPruner pruner(files_, user_);
  EXPECT_FALSE(pruner.MayDelete(user_ + L"DR\\E\\Work\\junction\\大事.txt"));
  EXPECT_FALSE(pruner.MayDelete(user_ + L"IE\\Cookies\\link"));
}

TEST_F(OptimizeTest, AFileThatCannotBeDeletedFailsItsRowAndLeavesTheRest) {
  Make(user_, {L"Mail\\Store\\Inbox.dbx", L"Mail\\Store\\Sent.dbx"});
  texts_[L"OE"] = JoinCommaText({user_ + L"Mail\\Store"}, true);
  // Held open without sharing deletion, as a running program holds its file.
  const HANDLE held = CreateFileW((user_ + L"Mail\\Store\\Inbox.dbx").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Optimize(L"OE"));
  CloseHandle(held);
  EXPECT_TRUE(FileExists(user_ + L"Mail\\Store\\Inbox.dbx"));
  EXPECT_FALSE(FileExists(user_ + L"Mail\\Store\\Sent.dbx"));
}

// What the optimizer would delete of a kind that keeps versions goes into
// Versions, dated when the optimization began: a copy whose source is gone,
// an unprotected folder file by file, a specified file no longer listed, an
// unselected mail store. History, cookies and the registry exports are
// deleted, and so is everything with the versions switched off.
TEST_F(OptimizeTest, WhatWouldBeDeletedMovesIntoVersionsWhereVersionsAreKept) {
  const UtcSeconds began = 13441956005;  // 2026-12-17 04:40:05 UTC
  const std::wstring time = L" (2026_12_17 04_40_05 UTC)";
  Make(source_, {L"Work\\a.txt"});
  Make(user_, {L"DR\\E\\Work\\a.txt", L"DR\\E\\Work\\削除した.txt", L"DR\\E\\Old\\古い\\o.txt", L"Files\\古い.doc",
               L"OE\\Outlook Express\\Inbox.dbx", L"IE\\History.IE5\\h.dat", L"REG\\6,1\\Rules.Reg"});
  // A version of the same name and time is there already: the next one is numbered.
  Make(user_, {(L"Versions\\DR\\E\\Old\\古い\\o" + time + L".txt").c_str()});
  texts_[L"DR"] = JoinCommaText({user_ + L"DR\\"}, true);
  texts_[L"OE"] = JoinCommaText({user_ + L"OE\\Outlook Express"}, true);
  texts_[L"HI"] = JoinCommaText({user_ + L"IE\\History.IE5"}, true);
  texts_[L"RU"] = JoinCommaText({user_ + L"REG\\6,1", L"Rules.Reg"}, true);
  selection_.checkedPaths = {L"E:\\Work\\"};
  for (const wchar_t* code : {L"DR", L"FI", L"OE", L"HI", L"RU"}) EXPECT_TRUE(Optimize(code, began)) << code;
  EXPECT_EQ(BackupFiles(), (std::vector<std::wstring>{
                               L"DR\\E\\Work\\a.txt",
                               L"Versions\\DR\\E\\Old\\古い\\o" + time + L" (2).txt",
                               L"Versions\\DR\\E\\Old\\古い\\o" + time + L".txt",
                               L"Versions\\DR\\E\\Work\\削除した" + time + L".txt",
                               L"Versions\\Files\\古い" + time + L".doc",
                               L"Versions\\OE\\Outlook Express\\Inbox" + time + L".dbx",
                           }));
  EXPECT_FALSE(DirectoryExists(user_ + L"DR\\E\\Old"));

  Make(user_, {L"DR\\E\\Work\\また.txt"});
  EXPECT_TRUE(Optimize(L"DR"));  // versions switched off
  EXPECT_FALSE(FileExists(user_ + L"DR\\E\\Work\\また.txt"));
  EXPECT_EQ(BackupFiles().size(), 6u);
}

}  // namespace
