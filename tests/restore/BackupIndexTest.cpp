// The browser's places, the listing of one folder and the search by name,
// over a small backup in a scratch folder.
#include "BackupIndex.h"

#include <gtest/gtest.h>

#include "BackupCatalog.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "TestSupport.h"
#include "Text.h"

namespace {

using Harness::ScratchFolder;

// The tests lay out a small backup with Mirror and Version, call Build once the files are written,
// and compare what List, FilesBelow and Search return. Nothing is written at the live paths, so
// every result comes from the backup and from the locations in live_ and folders_. A place is
// addressed by its position in the list from BrowsePlacesOf, which Build hands to the index: in
// this fixture 0 is the documents folder, 1 the chosen folder and 2 the specified files. Times are
// offsets from kBase.
constexpr UtcSeconds kBase = 13'400'000'000;

// Keeps the order of the listing, so a comparison with an expected list checks the sorting too.
std::vector<std::wstring> Names(const std::vector<const IndexedFile*>& files) {
  std::vector<std::wstring> names;
  for (const IndexedFile* file : files) names.emplace_back(file->livePath);
  return names;
}

class Index : public testing::Test {
 protected:
  // Trailing backslashes are cut because Docs and the tests append their own before a relative
  // name.
  Index() {
    live_.myDocuments = ExcludeTrailingBackslash(liveRoot_ / L"My Documents");
    live_.specifiedFiles = {liveRoot_ / L"単独\\memo.txt"};
    folders_ = {ExcludeTrailingBackslash(liveRoot_ / L"Work")};
  }
  std::wstring Docs(std::wstring_view relative) const { return live_.myDocuments + L"\\" + std::wstring(relative); }
  // Takes the first copy that BackupCopiesOf names, so the live path must be one for which it
  // names at least one.
  std::wstring MirrorOf(const std::wstring& livePath) const {
    return BackupCopiesOf(backup_.Path(), livePath, live_).front().path;
  }
  void Mirror(const std::wstring& livePath, std::string_view bytes, UtcSeconds time) {
    Harness::WriteFileAt(MirrorOf(livePath), bytes, time);
  }
  // The path carries the moment the version was displaced, while the file's write time is ten
  // seconds earlier: displaced at kBase + 100, it was last written at kBase + 90. The result of
  // VersionPathOf is dereferenced, so it must exist.
  void Version(const std::wstring& livePath, std::string_view bytes, UtcSeconds displaced) {
    Harness::WriteFileAt(*VersionPathOf(backup_.Path(), MirrorOf(livePath), {displaced, 1}), bytes, displaced - 10);
  }
  BackupIndex Build() const { return BackupIndex::Build(backup_.Path(), BrowsePlacesOf(live_, folders_), live_); }

  ScratchFolder backup_, liveRoot_;
  LiveLocations live_;
  std::vector<std::wstring> folders_;
};

TEST_F(Index, PlacesAsTheUserKnowsThemAndOnlyThoseThisMachineNames) {
  live_.mailStore = L"C:\\Mail\\Store\\";
  live_.favorites = L"C:\\Fav";
  std::vector<std::wstring> titles, folders;
  for (const BrowsePlace& place : BrowsePlacesOf(live_, folders_)) {
    titles.push_back(place.title);
    folders.push_back(place.liveFolder);
  }
  // A chosen folder has its own path as title. The specified files have no common folder, hence
  // the empty live folder, and the mail store loses its trailing backslash.
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"マイドキュメント", folders_[0], L"指定ファイル", L"メール", L"お気に入り"}));
  EXPECT_EQ(folders, (std::vector<std::wstring>{live_.myDocuments, folders_[0], L"", L"C:\\Mail\\Store", L"C:\\Fav"}));

  // With no location set and no folder chosen there is no place at all, not even an empty one.
  const LiveLocations bare;
  EXPECT_TRUE(BrowsePlacesOf(bare, {}).empty());
}

TEST_F(Index, OneFolderListsItsSubfoldersAndFilesWithTheirCopies) {
  Version(Docs(L"書類\\報告書.doc"), "first", kBase + 100);
  Version(Docs(L"書類\\報告書.doc"), "second", kBase + 200);
  Mirror(Docs(L"書類\\報告書.doc"), "third!", kBase + 300);
  Version(Docs(L"書類\\消した.txt"), "gone", kBase + 150);  // only a version: deleted at its source
  Mirror(Docs(L"書類\\下\\b.txt"), "b", kBase);
  Mirror(Docs(L"書類2\\c.txt"), "c", kBase);  // a sibling whose name begins the same
  Mirror(Docs(L"top.txt"), "t", kBase);

  const BackupIndex index = Build();
  // Five live files, not seven copies: the three copies of 報告書.doc count once.
  EXPECT_EQ(index.FileCount(), 5u);

  const BackupIndex::Listing root = index.List(0, live_.myDocuments);
  EXPECT_EQ(root.folders, (std::vector<std::wstring>{L"書類", L"書類2"}));
  EXPECT_EQ(Names(root.files), (std::vector<std::wstring>{Docs(L"top.txt")}));

  // Any letter case and a trailing backslash name the same folder.
  const BackupIndex::Listing docs = index.List(0, UpperCase(live_.myDocuments) + L"\\書類\\");
  EXPECT_EQ(docs.folders, (std::vector<std::wstring>{L"下"}));
  // An ASSERT, because the entries are reached by index below.
  ASSERT_EQ(Names(docs.files), (std::vector<std::wstring>{Docs(L"書類\\報告書.doc"), Docs(L"書類\\消した.txt")}));
  // Two versions and the mirror copy make 3. The size 6 fits both "third!" and "second"; the write
  // time settles it, since the mirror has kBase + 300 and the newest version only kBase + 190.
  EXPECT_EQ(docs.files[0]->copies, 3u);
  EXPECT_EQ(docs.files[0]->size, 6u);
  EXPECT_EQ(UtcSecondsOf(docs.files[0]->lastWrite), kBase + 300);
  EXPECT_FALSE(docs.files[0]->deletedAtSource);
  EXPECT_EQ(docs.files[1]->copies, 1u);
  EXPECT_TRUE(docs.files[1]->deletedAtSource);

  // Counts at every depth: two files in 書類 itself and 下\b.txt. The file in 書類2 stays out although
  // its path begins with the same characters.
  EXPECT_EQ(index.FilesBelow(0, Docs(L"書類")).size(), 3u);
  EXPECT_TRUE(index.List(0, Docs(L"ない")).files.empty());
}

TEST_F(Index, SpecifiedFilesAreOnePlaceAndFoldersTheirOwn) {
  // The copy lies directly in the specified files' folder under its bare name; the listing must
  // still give the full live path, with the folder 単独.
  Harness::WriteFileBytes(SpecifiedFilesFolder(backup_.Path()) + L"memo.txt", "m");
  Mirror(folders_[0] + L"\\a.txt", "a", kBase);
  const BackupIndex index = Build();
  // Places: マイドキュメント, the folder, 指定ファイル.
  EXPECT_EQ(Names(index.List(1, folders_[0]).files), (std::vector<std::wstring>{folders_[0] + L"\\a.txt"}));
  const BackupIndex::Listing files = index.List(2, L"");
  EXPECT_TRUE(files.folders.empty());
  EXPECT_EQ(Names(files.files), live_.specifiedFiles);
}

TEST_F(Index, SearchFindsPartsOfNamesInEveryFolderLetterCaseIgnored) {
  Mirror(Docs(L"Report.doc"), "1", kBase);
  Mirror(Docs(L"古い\\old report.TXT"), "2", kBase);
  Mirror(Docs(L"REPORTER\\notes.txt"), "3", kBase);  // the folder's name does not count
  Mirror(folders_[0] + L"\\報告書.doc", "4", kBase);
  Mirror(Docs(L"aaaa.txt"), "5", kBase);
  const BackupIndex index = Build();

  // The cases cross both places. An empty part finds nothing rather than everything, and a part
  // with a line break finds nothing although several names end in txt.
  const struct {
    const wchar_t* part;
    std::vector<std::wstring> found;
  } cases[] = {
      {L"report", {Docs(L"Report.doc"), Docs(L"古い\\old report.TXT")}},
      {L".doc", {Docs(L"Report.doc"), folders_[0] + L"\\報告書.doc"}},
      {L"報告", {folders_[0] + L"\\報告書.doc"}},
      {L"a", {Docs(L"aaaa.txt")}},  // a name once, however often it holds the part
      {L"txt\n", {}},
      {L"", {}},
      {L"nothing", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(index.Search(c.part, 100)), c.found) << c.part;
  // Four names hold an o, two of them only in .doc and .txt names that also count as part of the
  // name; the limit cuts the result to 2.
  EXPECT_EQ(index.Search(L"o", 2).size(), 2u);
}

}  // namespace
