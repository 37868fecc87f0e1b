// What the backup keeps of a live file or folder, which copy answers a
// moment, and putting one copy back without losing the file it replaces.
#include "BackupCatalog.h"

#include <gtest/gtest.h>

#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "TestSupport.h"
#include "TreeWalk.h"

namespace {

using Harness::ReadFileBytes;
using Harness::ScratchFolder;

// Every time in these tests is this value plus a small offset, so an expected answer can be read
// from the offsets alone.
constexpr UtcSeconds kBase = 13'400'000'000;  // a moment of 2025

// Cut to whole seconds, the unit the catalog and the version names compare in.
UtcSeconds WriteTimeOf(const std::wstring& path) { return UtcSecondsOf(Harness::GetFileWriteTime(path)); }

// A user backup folder and the live places of a machine, both in scratch folders.
class Catalog : public testing::Test {
 protected:
  Catalog() {
    // The tests append names that begin with a backslash, so this path must not end in one.
    live_.myDocuments = ExcludeTrailingBackslash(liveRoot_ / L"My Documents");
    // Lies outside My Documents, so only the list of specified files leads to its place in the
    // backup.
    live_.specifiedFiles = {liveRoot_ / L"単独\\memo.txt"};
  }
  std::wstring User() const { return backup_.Path(); }
  // Where the layout keeps the mirror copy of a live path (the first place).
  std::wstring MirrorOf(const std::wstring& livePath) const {
    // front() needs at least one place: a path without a drive has none and must not be passed
    // here. A specified file has its copy in the folder of specified files as the first.
    return BackupCopiesOf(User(), livePath, live_).front().path;
  }
  // The displaced moment goes into the name only; the write time of the file is set separately by
  // whoever writes it. The dereference holds for copies below the user backup folder, which
  // MirrorOf yields.
  std::wstring VersionOf(const std::wstring& livePath, UtcSeconds displaced, int sequence = 1) const {
    return *VersionPathOf(User(), MirrorOf(livePath), {displaced, sequence});
  }

  ScratchFolder backup_, liveRoot_;
  LiveLocations live_;
};

// The history played here: "first" is written at +100 and displaced at +150, "second" written at
// +200 and displaced at +250, "third" written at +300 and still in the mirror.
TEST_F(Catalog, CopiesOfAFileAndTheOneThatAnswersEachMoment) {
  const std::wstring report = live_.myDocuments + L"\\書類\\報告書.doc";
  Harness::WriteFileAt(VersionOf(report, kBase + 150), "first", kBase + 100);
  Harness::WriteFileAt(VersionOf(report, kBase + 250), "second", kBase + 200);
  Harness::WriteFileAt(MirrorOf(report), "third", kBase + 300);
  // Neither another file's version nor a name that is no version counts.
  Harness::WriteFileAt(*VersionFolderOf(User(), MirrorOf(report)) + L"報告書 (メモ).doc", "x", kBase + 50);
  // Same folder and same base name, but another extension, so it is a version of a different file.
  // Both decoys are dated +50: if either counted, it would lead the list and answer the moment
  // +99, which must have no answer.
  Harness::WriteFileAt(*VersionFolderOf(User(), MirrorOf(report)) + VersionName(L"報告書.txt", {kBase}), "x",
                       kBase + 50);

  // Copies come oldest first by write time, versions and mirror copy in one list; the indices
  // below depend on that.
  const std::vector<KeptCopy> copies = KeptCopiesOf(User(), report, live_);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(ReadFileBytes(copies[0].path), "first");
  // The stamp is the moment of displacement, +150, not the write time, +100.
  EXPECT_EQ(copies[0].version, (VersionStamp{kBase + 150, 1}));
  // A version too names the mirror copy it once was, not its own path.
  EXPECT_EQ(copies[0].mirrorPath, MirrorOf(report));
  EXPECT_EQ(copies[0].kind, ProtectedKind::MyDocuments);
  EXPECT_EQ(copies[2].path, MirrorOf(report));
  // A missing stamp is what marks the mirror copy.
  EXPECT_FALSE(copies[2].version);
  EXPECT_EQ(copies[2].size, 5u);

  // The answer is the newest copy written at or before the moment. At +199 "first" still answers,
  // though it was displaced at +150, because "second" was written only at +200: displacement times
  // play no part. Without a moment the newest copy answers.
  const struct {
    std::optional<UtcSeconds> at;
    const char* answer;  // nullptr: none
  } cases[] = {
      {std::nullopt, "third"}, {kBase + 99, nullptr},   {kBase + 100, "first"}, {kBase + 199, "first"},
      {kBase + 200, "second"}, {kBase + 299, "second"}, {kBase + 300, "third"}, {kBase + 9999, "third"},
  };
  for (const auto& c : cases) {
    const std::optional<KeptCopy> chosen = CopyAt(copies, c.at);
    EXPECT_EQ(chosen ? ReadFileBytes(chosen->path) : "none", c.answer ? c.answer : "none")
        << (c.at ? *c.at - kBase : -1);
  }

  // A file deleted at its source and removed from the mirror still has its versions.
  DeleteFileW(MirrorOf(report).c_str());
  // With "third" gone, the newest remaining write time is +200.
  EXPECT_EQ(ReadFileBytes(CopyAt(KeptCopiesOf(User(), report, live_), std::nullopt)->path), "second");
  EXPECT_TRUE(KeptCopiesOf(User(), live_.myDocuments + L"\\書類\\ない.doc", live_).empty());
}

TEST_F(Catalog, OfTheSameSecondTheMirrorCopyAnswersAndWhichVersionIsNewerByItsName) {
  // Time and size are equal for all, so only the stamp can decide between them.
  const auto copy = [](const wchar_t* path, std::optional<VersionStamp> version) {
    return KeptCopy{path, L"m", ProtectedKind::MyDocuments, Harness::FileTimeOfSeconds(kBase), 1, version};
  };
  // Each expected winner stands ahead of those it beats, so a choice that simply took the last of
  // equal times would fail here.
  const std::vector<KeptCopy> copies = {copy(L"mirror", std::nullopt), copy(L"v2", VersionStamp{kBase, 2}),
                                        copy(L"v1", VersionStamp{kBase, 1})};
  EXPECT_EQ(CopyAt(copies, kBase)->path, L"mirror");
  EXPECT_EQ(CopyAt({copies[1], copies[2]}, kBase)->path, L"v2");
  // Even a request for the newest has no answer when nothing is kept.
  EXPECT_FALSE(CopyAt({}, std::nullopt));
}

TEST_F(Catalog, ASpecifiedFileHasItsCopiesInFilesAndAFolderItsTree) {
  const std::wstring memo = live_.specifiedFiles[0];
  Harness::WriteFileAt(VersionOf(memo, kBase + 10), "old memo", kBase);
  Harness::WriteFileAt(MirrorOf(memo), "memo", kBase + 20);
  EXPECT_TRUE(IsWithinFolder(MirrorOf(memo), SpecifiedFilesFolder(User())));
  const std::vector<KeptCopy> memos = KeptCopiesOf(User(), memo, live_);
  ASSERT_EQ(memos.size(), 2u);
  EXPECT_EQ(memos[0].kind, ProtectedKind::SpecifiedFiles);

  // A folder: files in the mirror's tree, and one known only by its versions.
  const std::wstring folder = liveRoot_ / L"データ";
  Harness::WriteFileAt(MirrorOf(folder + L"\\a.txt"), "a", kBase);
  // Written at -5 and displaced at +5, so "a0" sorts before the mirror's "a" written at 0.
  Harness::WriteFileAt(VersionOf(folder + L"\\a.txt", kBase + 5), "a0", kBase - 5);
  Harness::WriteFileAt(MirrorOf(folder + L"\\下\\b.txt"), "b", kBase);
  Harness::WriteFileAt(VersionOf(folder + L"\\消した\\c.txt", kBase + 5), "c", kBase);
  Harness::WriteFileAt(TemporaryName(MirrorOf(folder + L"\\a.txt")), "unfinished", kBase);
  EXPECT_TRUE(IsKeptFolder(User(), folder, live_));
  // No such folder exists in the mirror; its tree of versions is enough.
  EXPECT_TRUE(IsKeptFolder(User(), folder + L"\\消した", live_));
  EXPECT_FALSE(IsKeptFolder(User(), folder + L"\\a.txt", live_));
  EXPECT_FALSE(IsKeptFolder(User(), liveRoot_ / L"ほか", live_));

  // Mirror and versions are merged into one entry per file, with paths relative to the folder
  // asked for. Four files went into the mirror and two into the versions, yet three entries come
  // out: a.txt has two copies in one entry, and the unfinished one is left out.
  const std::vector<KeptFile> tree = KeptTreeOf(User(), folder, live_);
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].relative, L"a.txt");
  ASSERT_EQ(tree[0].copies.size(), 2u);
  EXPECT_EQ(ReadFileBytes(tree[0].copies[0].path), "a0");
  EXPECT_EQ(tree[0].copies[0].mirrorPath, MirrorOf(folder + L"\\a.txt"));
  EXPECT_EQ(tree[1].relative, L"下\\b.txt");
  EXPECT_EQ(tree[2].relative, L"消した\\c.txt");
  // Given even though no file lies at that path any more.
  EXPECT_EQ(tree[2].copies[0].mirrorPath, MirrorOf(folder + L"\\消した\\c.txt"));
  EXPECT_TRUE(KeptTreeOf(User(), folder + L"\\空", live_).empty());
}

TEST_F(Catalog, WhatTheUserProtects) {
  // Matching goes by whole folder names in any letter case: the folder itself counts, but "E:\仕事2"
  // does not, though its text begins the same.
  const std::vector<std::wstring> folders = {L"E:\\仕事"};
  const struct {
    std::wstring path;
    bool protectedPath;
  } cases[] = {
      {live_.myDocuments + L"\\a.txt", true},
      {live_.specifiedFiles[0], true},
      {L"E:\\仕事\\表.xls", true},
      {L"e:\\仕事", true},
      {L"E:\\仕事2\\表.xls", false},
      {L"F:\\a.txt", false},
      {L"a.txt", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProtectedPath(c.path, live_, folders), c.protectedPath) << c.path;
}

class CopyBack : public Catalog {
 protected:
  // The base class has filled live_ and file_ is initialized by the time this body runs, so both
  // copies land in the right places.
  CopyBack() {
    Harness::WriteFileAt(VersionOf(file_, kBase + 50), "older", kBase);
    Harness::WriteFileAt(MirrorOf(file_), "newest", kBase + 100);
  }
  // The oldest by write time. It stays the version "older" as long as a test adds only files
  // written after kBase.
  KeptCopy Older() const { return KeptCopiesOf(User(), file_, live_).front(); }
  // Lists whatever files lie in the tree, without filtering by name, so a count also reveals a
  // temporary file left there.
  std::vector<std::wstring> VersionNames() const {
    std::vector<std::wstring> names;
    WalkTree(VersionsFolder(User()), TreeKind::Live, [&](WalkedFolder& folder) {
      for (const TreeEntry& entry : folder.files) names.push_back(folder.relative + entry.name);
      return true;
    });
    return names;
  }

  const std::wstring file_ = live_.myDocuments + L"\\書類\\報告書.doc";
  // Stands for the clock at the restore and becomes the stamp of the file that is displaced.
  const UtcSeconds now_ = kBase + 1000;
};

TEST_F(CopyBack, ToAPlaceWhereNothingIsAFolderIsMade) {
  const std::wstring target = liveRoot_ / L"新しい\\場所\\報告書.doc";
  EXPECT_EQ(RestoreKeptCopy(User(), Older(), target, now_), CopyRestore::Restored);
  EXPECT_EQ(ReadFileBytes(target), "older");
  // The copy's own write time is carried over, not the time of the restore.
  EXPECT_EQ(WriteTimeOf(target), kBase);
  EXPECT_FALSE(FileExists(TemporaryName(target)));
  EXPECT_EQ(VersionNames().size(), 1u);  // nothing displaced, nothing kept
}

TEST_F(CopyBack, AUsersFileOfTheTemporaryNameIsNeverOverwritten) {
  const std::wstring target = liveRoot_ / L"報告書.doc";
  // The name is "報告書.qv~" in the same folder, the one a copy to this target would first take.
  Harness::WriteFileBytes(TemporaryName(target), "the user's own");
  EXPECT_EQ(RestoreKeptCopy(User(), Older(), target, now_), CopyRestore::Restored);
  EXPECT_EQ(ReadFileBytes(target), "older");
  EXPECT_EQ(ReadFileBytes(TemporaryName(target)), "the user's own");
}

TEST_F(CopyBack, ADifferentFileIsKeptInVersionsFirstAndTheSameOneIsLeftAlone) {
  Harness::WriteFileAt(file_, "spoiled", kBase + 500);
  EXPECT_EQ(RestoreKeptCopy(User(), Older(), file_, now_), CopyRestore::Restored);
  EXPECT_EQ(ReadFileBytes(file_), "older");
  // Kept under the mirror path of the live file, where KeptCopiesOf finds it later on.
  const std::wstring kept = VersionOf(file_, now_);
  EXPECT_EQ(ReadFileBytes(kept), "spoiled");
  EXPECT_EQ(WriteTimeOf(kept), kBase + 500);
  EXPECT_EQ(VersionNames().size(), 2u);  // no temporary file left behind

  // Again: the file there is that copy now, nothing is written or kept.
  EXPECT_EQ(RestoreKeptCopy(User(), Older(), file_, now_), CopyRestore::Unchanged);
  EXPECT_EQ(VersionNames().size(), 2u);

  // The kept file is now the newest copy by its time; the mirror copy back, in the
  // same second: the displaced one takes the next name.
  const std::vector<KeptCopy> copies = KeptCopiesOf(User(), file_, live_);
  // By write time: "older" at 0, "newest" at +100, "spoiled" at +500. So copies[1] is the mirror
  // copy.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(ReadFileBytes(copies.back().path), "spoiled");
  EXPECT_EQ(RestoreKeptCopy(User(), copies[1], file_, now_), CopyRestore::Restored);
  EXPECT_EQ(ReadFileBytes(file_), "newest");
  // Both restores use now_, and "spoiled" already holds the first name of that second.
  EXPECT_EQ(ReadFileBytes(VersionOf(file_, now_, 2)), "older");
}

TEST_F(CopyBack, NothingChangesWhenTheDisplacedFileCannotBeKeptOrTheTargetIsAFolder) {
  Harness::WriteFileAt(file_, "spoiled", kBase + 500);
  // Taken before the obstacle is set up, so the lookup itself runs on an undisturbed tree.
  const KeptCopy older = Older();
  // A folder in the way of the file the displaced one is first copied to.
  ForceDirectories(TemporaryName(*VersionFolderOf(User(), older.mirrorPath) + L"報告書.doc"));
  // The displaced file has to be kept before the target is touched; the other order would lose
  // "spoiled" here.
  EXPECT_EQ(RestoreKeptCopy(User(), older, file_, now_), CopyRestore::NotKept);
  EXPECT_EQ(ReadFileBytes(file_), "spoiled");

  const std::wstring folder = liveRoot_ / L"フォルダ";
  ForceDirectories(folder);
  // A folder at the target is told apart from a file that could not be kept: Failed, not NotKept.
  EXPECT_EQ(RestoreKeptCopy(User(), older, folder, now_), CopyRestore::Failed);
  EXPECT_TRUE(DirectoryExists(folder));
}

}  // namespace
