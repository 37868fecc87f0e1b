// The analysis's choices without measuring: the rows, the figures, the room
// on the destination and the recommended page.
#include "UsageAnalysis.h"

#include <gtest/gtest.h>

#include "DRTVMakeup.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

std::vector<std::wstring> Captions(const std::vector<UsageItem>& items) {
  std::vector<std::wstring> captions;
  for (const UsageItem& item : items) captions.emplace_back(item.caption);
  return captions;
}

TEST(UsageAnalysisTest, TheAnswersChooseTheItemRows) {
  WizardAnswers none;
  none.addressBook = none.account = none.rules = none.favorites = none.history = none.cookie = 1;
  none.message = 2;
  EXPECT_EQ(Captions(UsageItemsFor(none)), (std::vector<std::wstring>{L"インターネットの設定", L"テレフォニィの設定"}));

  // Only the two settings rows, at their fixed size: 204800 bytes.
  UsageRows rows;
  for (const UsageItem& item : UsageItemsFor(none)) {
    ASSERT_EQ(item.measure, Measure::Fixed);
    rows.items.push_back({item.caption, kFixedItemSize});
  }
  EXPECT_EQ(rows.SelectedSize(), 204800);
  EXPECT_EQ(rows.EssentialSize(), 204800);

  WizardAnswers all;  // every answer at its default, "yes"
  EXPECT_EQ(Captions(UsageItemsFor(all)),
            (std::vector<std::wstring>{L"アドレス帳", L"アカウント", L"ルール", L"OEのメッセージ", L"IEのお気に入り",
                                       L"IEの履歴", L"IEのクッキー", L"インターネットの設定", L"テレフォニィの設定"}));
  all.message = 1;  // chosen folders are measured too
  EXPECT_EQ(UsageItemsFor(all).size(), 9u);
}

TEST(UsageAnalysisTest, EssentialRowsLeaveOutMessagesHistoryCookiesAndFolders) {
  UsageRows rows;
  rows.items = {{L"アドレス帳", 1}, {L"アカウント", 2}, {L"ルール", 4}, {L"OEのメッセージ", 8}, {L"IEのお気に入り", 16},
                {L"IEの履歴", 32},  {L"IEのクッキー", 64}, {L"インターネットの設定", 128}, {L"テレフォニィの設定", 256}};
  rows.folders = {{L"C:\\Work\\", 512}};
  EXPECT_EQ(rows.EssentialSize(), 1 + 2 + 4 + 16 + 128 + 256);
  EXPECT_EQ(rows.FolderSize(), 512);
  EXPECT_EQ(rows.SelectedSize(), 1023);
  EXPECT_TRUE(IsEssentialItem(L"ieのお気に入り"));  // letter case does not count
}

TEST(UsageAnalysisTest, AFolderInsideAListedFolderIsCountedWithIt) {
  CheckTreeModel tree(true);
  const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, CheckTreeModel::kNoBox);
  const NodeId work = tree.AddChild(root, L"C:\\Work", CheckTreeModel::kUnchecked);
  const NodeId sub = tree.AddChild(work, L"Sub", CheckTreeModel::kUnchecked);
  tree.AddChild(work, L"Other", CheckTreeModel::kUnchecked);
  const NodeId workOld = tree.AddChild(root, L"C:\\WorkOld", CheckTreeModel::kUnchecked);
  const NodeId data = tree.AddChild(root, L"D:\\Data", CheckTreeModel::kUnchecked);
  const NodeId deep = tree.AddChild(data, L"Deep", CheckTreeModel::kUnchecked);
  // An entry of its own whose folder lies inside another entry's.
  const NodeId inner = tree.AddChild(root, L"C:\\Work\\Sub", CheckTreeModel::kUnchecked);

  tree.SetState(work, CheckTreeModel::kChecked);
  tree.SetState(workOld, CheckTreeModel::kChecked);
  tree.SetState(deep, CheckTreeModel::kChecked);
  tree.SetState(inner, CheckTreeModel::kChecked);
  ASSERT_EQ(tree.State(sub), CheckTreeModel::kChecked);
  EXPECT_EQ(FolderRowPaths(tree), (std::vector<std::wstring>{L"C:\\Work\\", L"C:\\WorkOld\\", L"D:\\Data\\Deep\\"}));
}

TEST(UsageAnalysisTest, RoomOnTheDestination) {
  EXPECT_EQ(RoomOnDestination(1000, 400, 100), std::optional<long long>(700));
  EXPECT_EQ(RoomOnDestination(1000, 1000, 1), std::optional<long long>(1));
  EXPECT_EQ(RoomOnDestination(1000, 1100, 100), std::nullopt);  // exactly 0 is a shortage
  EXPECT_EQ(RoomOnDestination(1000, 2000, 0), std::nullopt);
  // With versions kept a fifth of the room is left to them.
  EXPECT_EQ(RoomForSelection(1000, true), 800);
  EXPECT_EQ(RoomForSelection(1000, false), 1000);
  EXPECT_EQ(RoomForSelection(5'000'000'000'000LL, true), 4'000'000'000'000LL);
  EXPECT_EQ(DriveNumberOf(L"d:\\"), 4);
  EXPECT_EQ(DriveNumberOf(L"Z:\\backup"), 26);
  EXPECT_EQ(DriveNumberOf(L"\\\\server\\share"), 0);
  EXPECT_EQ(DriveNumberOf(L""), 0);
}

// The mail choice as the recommendation sees it: a size before and after
// narrowing to the inbox and the sent items.
class FakeMail : public MailSelection {
 public:
  FakeMail(long long size, long long narrowed) : size_(size), narrowedSize_(narrowed) {}
  long long CheckedSize() override { return narrowed_ ? narrowedSize_ : size_; }
  void NarrowToInboxAndSent() override { narrowed_ = true; }
  bool Narrowed() const { return narrowed_; }

 private:
  long long size_, narrowedSize_;
  bool narrowed_ = false;
};

TEST(UsageAnalysisTest, RecommendedPage) {
  struct Case {
    const char* name;
    RecommendFigures figures;  // selected, possible, essential, folders
    long long mail, narrowedMail;
    int message;  // RG_Message before
    bool important;
    int page;
    bool narrowed;
    int messageAfter, myDocAfter;  // RG_MyDoc starts at 0
  };
  const Case cases[] = {
      {"everything fits", {999, 1000, 100, 500}, 300, 0, 0, false, Page::W11, false, 0, 0},
      {"equal figures do not fit", {1000, 1000, 100, 500}, 500, 20, 1, false, Page::W7, false, 1, 1},
      {"the chosen mail and folders fit", {5000, 1000, 100, 500}, 399, 0, 1, false, Page::W11, false, 1, 0},
      {"mail and folders exactly fill the room", {5000, 1000, 100, 500}, 400, 0, 1, false, Page::W7, false, 1, 1},
      // Half = (1000 - 100) / 2 = 450.
      {"mail smaller, fits in half: reduce the folders", {5000, 1000, 100, 900}, 449, 0, 1, false, Page::W7, false, 1, 1},
      {"mail smaller, half exactly: reduce the mail", {5000, 1000, 100, 900}, 450, 0, 1, false, Page::W9, false, 1, 0},
      {"folders smaller, fit in half: reduce the mail", {5000, 1000, 100, 449}, 900, 0, 1, false, Page::W9, false, 1, 0},
      {"folders smaller, half exactly: reduce the folders", {5000, 1000, 100, 450}, 900, 0, 1, false, Page::W7, false, 1, 1},
      {"equal mail and folders above half", {5000, 1000, 100, 600}, 600, 0, 1, false, Page::W7, false, 1, 1},
      // An odd room: half truncates, (1001 - 100) / 2 = 450.
      {"odd room", {5000, 1001, 100, 900}, 450, 0, 1, false, Page::W9, false, 1, 0},
      // All messages: narrowed to the inbox and the sent items first, which then decide.
      {"all messages narrowed, then small", {5000, 1000, 100, 900}, 5000, 100, 0, false, Page::W7, true, 1, 1},
      {"all messages narrowed, still large", {5000, 1000, 100, 300}, 5000, 2000, 0, false, Page::W9, true, 1, 0},
      {"narrowed even when the folders are reduced", {5000, 1000, 100, 5000}, 5000, 100, 0, false, Page::W7, true, 1, 1},
      // In the important mode the mail choice stays as it is.
      {"important mode keeps all messages", {5000, 1000, 100, 300}, 5000, 100, 0, true, Page::W9, false, 1, 0},
      {"all messages that fit are not narrowed", {5000, 1000, 100, 300}, 500, 100, 0, false, Page::W11, false, 0, 0},
  };
  for (const Case& c : cases) {
    WizardState state;
    state.answers.message = c.message;
    state.importantMode = c.important;
    FakeMail mail(c.mail, c.narrowedMail);
    EXPECT_EQ(Recommend(c.figures, state, mail), c.page) << c.name;
    EXPECT_EQ(mail.Narrowed(), c.narrowed) << c.name;
    EXPECT_EQ(state.answers.message, c.messageAfter) << c.name;
    EXPECT_EQ(state.answers.myDoc, c.myDocAfter) << c.name;
  }
}

}  // namespace
