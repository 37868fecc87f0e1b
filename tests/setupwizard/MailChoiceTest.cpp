// The wizard's work on the mail tree: store file names of the checked
// folders and the two ways of narrowing the mail.
#include "MailChoice.h"

#include <gtest/gtest.h>

#include "OETVMakeup.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

// The fixed folders and, below them:
//   受信トレイ / 仕事 / 古い仕事, 受信トレイ / カルモア重要, 送信済みアイテム / 控え,
//   ローカル フォルダ / カルモア重要のメール, 下書き / 予定 表 (a name with a blank)
class MailChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    const Toe5_FolderList folders = {
        {9, 4, L"仕事", L"仕事.dbx"},           {10, 9, L"古い仕事", L"古い仕事.dbx"},
        {11, 4, L"カルモア重要", L"重要1.dbx"}, {12, 6, L"控え", L"控え.dbx"},
        {13, 1, L"カルモア重要のメール", L""},  {14, 8, L"予定 表", L"予定 表.dbx"},
    };
    FillMailTree(tree_, folders);
  }

  NodeId Find(const std::wstring& caption) const {
    for (int i = 0; i < tree_.Count(); ++i)
      if (tree_.Caption(tree_.NodeAt(i)) == caption) return tree_.NodeAt(i);
    return CheckTreeModel::kNoNode;
  }
  std::vector<std::wstring> Checked() const {
    std::vector<std::wstring> checked;
    for (int i = 0; i < tree_.Count(); ++i)
      if (tree_.State(tree_.NodeAt(i)) == CheckTreeModel::kChecked) checked.push_back(tree_.Caption(tree_.NodeAt(i)));
    return checked;
  }

  CheckTreeModel tree_;
};

TEST(DbxNameOfTest, TakesTheTextInTheLastParentheses) {
  EXPECT_EQ(DbxNameOf(L"受信トレイ(受信トレイ.dbx)"), L"受信トレイ.dbx");
  EXPECT_EQ(DbxNameOf(L"(a)(b.dbx)"), L"a)(b.dbx");  // after the first "(", up to the last character
  EXPECT_EQ(DbxNameOf(L"カルモア重要のメール"), L"");
  EXPECT_EQ(DbxNameOf(L"壊れた("), L"");
}

TEST_F(MailChoiceTest, CheckedNamesInTreeOrder) {
  EXPECT_EQ(CheckedMailNames(tree_, CheckTreeModel::kNoNode), L"");
  for (const wchar_t* caption : {L"予定 表(予定 表.dbx)", L"古い仕事(古い仕事.dbx)", L"受信トレイ(受信トレイ.dbx)",
                                 L"カルモア重要のメール"})
    tree_.SetState(Find(caption), CheckTreeModel::kChecked);
  // The folder without a file has no name; the blank makes its item quoted.
  EXPECT_EQ(CheckedMailNames(tree_, LocalFoldersNode(tree_)), L"受信トレイ.dbx,古い仕事.dbx,\"予定 表.dbx\"");
  EXPECT_EQ(CheckedMailNames(tree_, Find(L"受信トレイ(受信トレイ.dbx)")), L"古い仕事.dbx");
}

TEST_F(MailChoiceTest, InboxAndSentItemsWithTheirSubfolders) {
  CheckInboxAndSent(tree_, LocalFoldersNode(tree_));
  EXPECT_EQ(Checked(), (std::vector<std::wstring>{L"受信トレイ(受信トレイ.dbx)", L"仕事(仕事.dbx)",
                                                  L"古い仕事(古い仕事.dbx)", L"カルモア重要(重要1.dbx)",
                                                  L"送信済みアイテム(送信済みアイテム.dbx)", L"控え(控え.dbx)"}));
}

TEST_F(MailChoiceTest, ImportantFoldersAtAnyDepth) {
  EXPECT_TRUE(MarkImportantMail(tree_, LocalFoldersNode(tree_)));
  EXPECT_EQ(Checked(), (std::vector<std::wstring>{L"カルモア重要(重要1.dbx)", L"カルモア重要のメール"}));

  CheckTreeModel plain;
  FillMailTree(plain, {});
  EXPECT_FALSE(MarkImportantMail(plain, LocalFoldersNode(plain)));
  CheckTreeModel empty;
  EXPECT_EQ(LocalFoldersNode(empty), CheckTreeModel::kNoNode);
  EXPECT_FALSE(MarkImportantMail(empty, LocalFoldersNode(empty)));
}

}  // namespace
