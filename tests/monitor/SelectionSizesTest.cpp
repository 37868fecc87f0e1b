// The settings window's size figures: what each one measures (checked
// against files of known sizes in a scratch folder, through the support
// library's GetTreeSize) and the meter that measures them on its own thread.
#include "settings/SelectionSizes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "AnsiText.h"
#include "DRTVMakeup.h"
#include "IniFile.h"
#include "settings/SizeMeter.h"
#include "TestSupport.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

void WriteSized(const std::wstring& path, size_t bytes) { Harness::WriteFileBytes(path, std::string(bytes, 'x')); }

// The sizes are picked so that a sum tells which files went into it. A result of 2110 where 1110
// is expected, for instance, means that the 1000 bytes of 3.jpg were counted twice.
class SelectionSizesTest : public testing::Test {
 protected:
  void SetUp() override {
    sources_.mailStore = scratch_ / L"Store";
    sources_.addressBook = scratch_ / L"WAB\\user.wab";
    sources_.history = scratch_ / L"History";
    sources_.favorites = scratch_ / L"Favorites";
    sources_.cookies = scratch_ / L"Cookies";
    sources_.myDocuments = scratch_ / L"My Documents";
    // BuildFolderTree is given no SizeSources, so My Documents has to reach it through this value.
    // It must name the same folder as sources_, or the tree would show other files than the ones
    // written below.
    Harness::SetMakerValue(L"MyDoc", sources_.myDocuments);

    WriteSized(sources_.addressBook, 3000);
    // The first three files, 3100 bytes together, belong to the mail figures. The other five must
    // stay out, and each of them has at least 40000 bytes, so a single one slipping in would swamp
    // the expected total.
    for (const auto& [name, size] : std::initializer_list<std::pair<const wchar_t*, size_t>>{
             {L"Folders.dbx", 100},
             {L"受信トレイ.dbx", 1000},
             {L"送信済みアイテム.dbx", 2000},
             {L"Offline.dbx", 40000},
             {L"Pop3uidl.dbx", 50000},
             {L"karumoa.___", 60000},
             {L"dbx.log", 70000},
             {L"readme.txt", 80000}})
      WriteSized(sources_.mailStore + L"\\" + name, size);
    WriteSized(sources_.favorites + L"\\a.url", 10);
    WriteSized(sources_.history + L"\\index.dat", 20);
    WriteSized(sources_.cookies + L"\\c.txt", 40);
    WriteSized(sources_.myDocuments + L"\\手紙.doc", 1);
    WriteSized(sources_.myDocuments + L"\\work.tmp", 500);
    WriteSized(sources_.myDocuments + L"\\写真\\1.jpg", 10);
    WriteSized(sources_.myDocuments + L"\\写真\\2.jpg", 100);
    WriteSized(sources_.myDocuments + L"\\写真\\旅行\\3.jpg", 1000);
    WriteSized(scratch_ / L"Other\\x.doc", 7);
  }
  void TearDown() override { Harness::SetMakerValue(L"MyDoc", std::nullopt); }

  long long Measure(const SizeQuery& query) { return MeasureQuery(query, LibraryTreeSize); }

  // The mail tree as the settings window builds it for a store with two folders.
  void MakeMailTree(CheckTreeModel& tree) {
    // The last argument is the check state: 0 for a node without a box, 1 for unchecked, 2 for
    // checked. The three mail nodes start unchecked, and a test checks them through the ids stored
    // below.
    const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, L"Outlook Express", 0);
    const NodeId local = tree.AddChild(root, L"ローカル フォルダ", 0);
    // The store file is named in the brackets of the caption, and MailSelection gets the same
    // names in a list. The caption of noFile_ has no such part, so checking it adds 0 bytes.
    inbox_ = tree.AddChild(local, L"受信トレイ(受信トレイ.dbx)", 1);
    sent_ = tree.AddChild(local, L"送信済みアイテム(送信済みアイテム.dbx)", 1);
    noFile_ = tree.AddChild(local, L"ファイルなし", 1);
  }
  static void MakeSetupTree(CheckTreeModel& tree, std::initializer_list<int> checked) {
    const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, L"Outlook Express Setup", 0);
    // Counting starts at 1 because the root is node 0, so the numbers in checked are node
    // positions: {2, 3} leaves the address book at 1 and sets accounts and rules to 2.
    int index = 1;
    for (const wchar_t* child : {L"アドレス帳", L"アカウント", L"ルール"}) {
      const bool on = std::find(checked.begin(), checked.end(), index++) != checked.end();
      tree.AddChild(root, child, on ? 2 : 1);
    }
  }

  Harness::ScratchFolder scratch_;
  SizeSources sources_;
  NodeId inbox_ = 0, sent_ = 0, noFile_ = 0;
};

TEST_F(SelectionSizesTest, Totals) {
  // The 204800 at the end comes from no file: it is the flat figure for accounts and rules, and
  // MailSelection gives the same amount when just those two are checked. The whole sum is 210900.
  EXPECT_EQ(Measure(MailTotal(sources_)), 3000 + 100 + 1000 + 2000 + 2 * 102400);  // store files and "*.log" left out
  EXPECT_EQ(Measure(BrowserTotal(sources_)), 70);

  CheckTreeModel folders(true);
  const NodeId root = folders.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, 0);
  // Both folders are unchecked and still count, since a total covers what the tree lists and not
  // what is checked. The exclude mask takes out the 500 bytes of work.tmp, which leaves 1118.
  folders.AddChild(root, kMyDocumentsCaption, 1);
  folders.AddChild(root, scratch_ / L"Other", 1);
  const FolderMasks masks{L"*", L"*.tmp"};
  EXPECT_EQ(Measure(FolderTotal(sources_, folders, masks)), 1 + 10 + 100 + 1000 + 7);
}

TEST_F(SelectionSizesTest, MailSelection) {
  struct Case {
    const char* name;
    std::initializer_list<int> setup;  // checked nodes of the setup tree
    bool inbox, sent, noFile;
    long long bytes;
  };
  // Folders.dbx, 100 bytes, is added once and only when a folder that has a file is checked: the
  // last row has two such folders and still a single 100. That row comes to 210900, the same as
  // MailTotal, because everything there is to choose is checked.
  const Case cases[] = {
      {"nothing: the folder list alone is not counted", {}, false, false, false, 0},
      {"accounts and rules alone", {2, 3}, false, false, false, 204800},
      {"the address book", {1}, false, false, false, 3000},
      {"a folder brings the folder list along", {}, true, false, false, 1000 + 100},
      {"a caption without a file adds nothing", {}, false, false, true, 0},
      {"everything", {1, 2, 3}, true, true, true, 3000 + 204800 + 1000 + 2000 + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New trees for each row keep the checks of one row out of the next, and MakeMailTree renews
    // the ids that the SetState calls rely on.
    CheckTreeModel mail, setup;
    MakeMailTree(mail);
    MakeSetupTree(setup, c.setup);
    if (c.inbox) mail.SetState(inbox_, 2);
    if (c.sent) mail.SetState(sent_, 2);
    if (c.noFile) mail.SetState(noFile_, 2);
    EXPECT_EQ(Measure(MailSelection(sources_, mail, setup, {L"受信トレイ.dbx", L"送信済みアイテム.dbx"})), c.bytes);
  }
}

TEST_F(SelectionSizesTest, BrowserFolderAndFileSelections) {
  CheckTreeModel browser;
  const NodeId root = browser.AddChild(CheckTreeModel::kNoNode, L"Internet Explorer", 0);
  browser.AddChild(root, L"お気に入り", 2);
  browser.AddChild(root, L"履歴", 1);
  browser.AddChild(root, L"クッキー", 2);
  EXPECT_EQ(Measure(BrowserSelection(sources_, browser)), 10 + 40);

  // A folder checked together with its subfolders counts once, with them.
  CheckTreeModel folders(true);
  BuildFolderTree(folders, IniFile(L""));
  const NodeId docs = folders.Children(FolderTreeRoot(folders))[0];
  NodeId photos = CheckTreeModel::kNoNode;
  for (NodeId child : folders.Children(docs))
    if (folders.Caption(child) == L"写真") photos = child;
  ASSERT_NE(photos, CheckTreeModel::kNoNode);
  // In this recursive tree the click checks the subfolder 旅行 as well. The walk of the photo folder
  // already includes it, so its 1000 bytes must not be added again: 10 + 100 + 1000, not 2110.
  folders.Click(photos);
  const FolderMasks masks{L"*", L""};
  EXPECT_EQ(Measure(FolderSelection(folders, masks)), 10 + 100 + 1000);
  EXPECT_EQ(Measure(FolderSelection(folders, {L"*.doc", L""})), 0);
  folders.SetState(docs, CheckTreeModel::kChecked);
  EXPECT_EQ(Measure(FolderSelection(folders, masks)), 1 + 500 + 1110);
  EXPECT_EQ(Measure(FolderSelection(folders, {L"*", L"*.tmp"})), 1 + 1110);

  // The last path was not written, and it adds nothing instead of spoiling the sum of 3001.
  EXPECT_EQ(Measure(FileSelection({sources_.myDocuments + L"\\手紙.doc", sources_.addressBook,
                                   scratch_ / L"gone.txt"})),
            1 + 3000);
  EXPECT_EQ(Measure(ExistingBackup(scratch_.Path())), 0);
  WriteSized(scratch_ / L"karumoa\\user\\DR\\a", 33);
  EXPECT_EQ(Measure(ExistingBackup(scratch_.Path())), 33);
  // The previous versions: the user's own Versions folder alone.
  EXPECT_EQ(Measure(VersionsOnDestination(scratch_.Path(), L"user")), 0);
  WriteSized(scratch_ / L"karumoa\\user\\Versions\\DR\\a (2026_12_17 04_40_05 UTC)", 7);
  WriteSized(scratch_ / L"karumoa\\other\\Versions\\b (2026_12_17 04_40_05 UTC)", 5);
  // The other user's 5 bytes stay out; 12 would mean that both Versions folders were walked.
  EXPECT_EQ(Measure(VersionsOnDestination(scratch_.Path(), L"user")), 7);
  EXPECT_TRUE(VersionsOnDestination(L"", L"user").items.empty());
}

TEST(FolderMasks, CheckedMasksAsCommaTexts) {
  IniFile ini(L"");
  ini.SetText(ToAnsi(L"[CLB_Tar]\nCount=3\nItem0=T/*.doc\nItem1=F/*.xls\nItem2=T/my file.*\n"
                     L"[CLB_Neg]\nCount=2\nItem0=T/*.tmp\nItem1=T/a,b\n"));
  // Items marked T/ are taken without the mark, the F/ item is dropped, and the rest are joined
  // with commas. A mask holding a space or a comma is put in quotes, so that a,b stays one mask
  // and does not read as two.
  const FolderMasks masks = ReadFolderMasks(ini);
  EXPECT_EQ(masks.include, L"*.doc,\"my file.*\"");
  EXPECT_EQ(masks.exclude, L"*.tmp,\"a,b\"");
  const FolderMasks none = ReadFolderMasks(IniFile(L""));
  EXPECT_EQ(none.include, L"*");
  EXPECT_EQ(none.exclude, L"");
}

TEST(DestinationFree, OnlyADriveThatAnswersHasRoomToTell) {
  const auto ready = [](wchar_t letter) { return letter != L'G'; };
  // D: has 5000 bytes here and any other letter 1, so the row with a small d shows that the letter
  // is raised to upper case before it is asked about. The network path and the empty one have no
  // drive letter, and get 0 bytes with a status text.
  const auto space = [](wchar_t letter) { return letter == L'D' ? 5000LL : 1LL; };
  struct Case {
    const wchar_t* destination;
    long long bytes;
    const wchar_t* status;
  };
  for (const Case& c : {Case{L"D:\\", 5000, L""}, Case{L"d:\\backup\\", 5000, L""},
                        Case{L"G:\\", 0, L"メディアを確認できません。"},
                        Case{L"\\\\server\\share\\", 0, L"バックアップ先が存在しません。"},
                        Case{L"", 0, L"バックアップ先が存在しません。"}}) {
    SCOPED_TRACE(ToAnsi(c.destination));
    const DestinationFree free = GetDestinationFree(c.destination, ready, space);
    EXPECT_EQ(free.bytes, c.bytes);
    EXPECT_EQ(free.status, c.status);
  }
}

TEST(DestinationSpace, TheSelectionAndTheDiskAgainstTheAllowanceAndTheBackup) {
  // The limit is passed when the second and fourth numbers together exceed the first and third
  // together. 500 + 500 against 1000 just fits, 500 + 501 does not, and one byte in the third
  // place raises the limit to 1001, so it fits again.
  EXPECT_FALSE(ExceedsAllowance({1000, 500, 0, 500}));
  EXPECT_TRUE(ExceedsAllowance({1000, 500, 0, 501}));
  EXPECT_FALSE(ExceedsAllowance({1000, 500, 1, 501}));
}

// ---------------------------------------------------------------------------
// The meter

// A tree size that waits until the test lets it go, counting the walks.
class GatedSize {
 public:
  // The start is counted and announced before the wait, so WaitForStarts returns while the walk is
  // still held. The size is the length of the folder text, which lets a test foretell it: L"abc"
  // is 3 bytes.
  long long operator()(const TreeSizeItem& item) {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
    return static_cast<long long>(item.folder.size());
  }
  void Open() {
    std::lock_guard lock(mutex_);
    // The gate stays open from here on, so later walks pass without stopping. Held walks and
    // WaitForStarts share one condition variable, hence notify_all and not notify_one.
    open_ = true;
    changed_.notify_all();
  }
  void WaitForStarts(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= count; });
  }
  int Started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0;
  bool open_ = false;
};

SizeQuery Items(std::initializer_list<const wchar_t*> folders, long long allowance = 0) {
  SizeQuery query;
  for (const wchar_t* folder : folders) query.items.push_back({folder, L"", L"", L""});
  query.allowance = allowance;
  return query;
}

// Waits until the meter has nothing left; the results that arrived.
std::vector<SizeMeter::Result> Drain(SizeMeter& meter) {
  std::vector<SizeMeter::Result> all;
  Harness::WaitUntil(10000, [&] {
    for (const auto& result : meter.TakeResults()) all.push_back(result);
    return !meter.Busy();
  });
  return all;
}

TEST(SizeMeter, MeasuresOffTheCallersThreadAndTellsProgress) {
  auto gate = std::make_shared<GatedSize>();
  auto wakes = std::make_shared<std::atomic<int>>(0);
  SizeMeter meter([gate](const TreeSizeItem& item) { return (*gate)(item); }, [wakes] { ++*wakes; });
  meter.Request(SizeFigure::FolderSelection, Items({L"abc", L"de"}, 100));
  gate->WaitForStarts(1);
  // The caller is free while the walk goes on, and sees what is measured.
  EXPECT_TRUE(meter.Busy());
  EXPECT_TRUE(meter.Pending(SizeFigure::FolderSelection));
  EXPECT_FALSE(meter.Pending(SizeFigure::MailTotal));
  const auto progress = meter.CurrentProgress();
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->item.folder, L"abc");
  EXPECT_TRUE(meter.TakeResults().empty());
  gate->Open();
  const auto results = Drain(meter);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].figure, SizeFigure::FolderSelection);
  EXPECT_EQ(results[0].bytes, 3 + 2 + 100);
  EXPECT_GE(*wakes, 3);  // each item and the result
  EXPECT_FALSE(meter.CurrentProgress());
}

TEST(SizeMeter, ANewerRequestReplacesAnOlderOneOfTheSameFigure) {
  auto gate = std::make_shared<GatedSize>();
  SizeMeter meter([gate](const TreeSizeItem& item) { return (*gate)(item); }, [] {});
  meter.Request(SizeFigure::FolderSelection, Items({L"first", L"first-more"}));
  gate->WaitForStarts(1);
  // Three more clicks while the first walk runs: only the last is measured.
  meter.Request(SizeFigure::MailSelection, Items({L"m"}));
  meter.Request(SizeFigure::FolderSelection, Items({L"second"}));
  meter.Request(SizeFigure::FolderSelection, Items({L"third!"}));
  EXPECT_TRUE(meter.Pending(SizeFigure::FolderSelection));
  gate->Open();
  const auto results = Drain(meter);
  // The three walks are "first", "m" and "third!". The rest of the first request is given up
  // because a newer one for the same figure is waiting, and the mail request was made before that
  // one, so the results are 1 and then 6.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].figure, SizeFigure::MailSelection);
  EXPECT_EQ(results[0].bytes, 1);
  EXPECT_EQ(results[1].figure, SizeFigure::FolderSelection);
  EXPECT_EQ(results[1].bytes, 6);
  // "first-more" and "second" were never walked.
  EXPECT_EQ(gate->Started(), 3);
}

TEST(SizeMeter, GoesAtOnceWhileAWalkIsUnderWay) {
  auto gate = std::make_shared<GatedSize>();
  {
    // The meter is destroyed at the closing brace while its walk is held at the gate, which opens
    // afterwards; a destructor that waited for the walk would hang here. The function holds its
    // own reference to the gate, which keeps it alive for a walk that ends after the meter.
    SizeMeter meter([gate](const TreeSizeItem& item) { return (*gate)(item); }, [] {});
    meter.Request(SizeFigure::FolderTotal, Items({L"big"}));
    gate->WaitForStarts(1);
  }  // does not wait for the walk
  gate->Open();
  SizeMeter idle(LibraryTreeSize, [] {});  // an idle meter ends its thread and goes
}

}  // namespace
