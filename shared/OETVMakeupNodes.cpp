// The parts of the mail tree that need neither files nor windows.
#include "OETVMakeup.h"

namespace {

// Records up to this index are skipped by FillMailTree, since the fixed nodes already stand for
// the standard folders and would otherwise appear twice.
constexpr int kLastFixedFolderIndex = 8;

struct FixedNode {
  const wchar_t* caption;
  int level;
  int state;
  int folderIndex;
};

// Order matters: each row hangs below the nearest earlier row one level up, so a parent must
// precede its children.
const FixedNode kFixedNodes[] = {
    {L"Outlook Express", 0, CheckTreeModel::kNoBox, 0},
    {L"ローカル フォルダ", 1, CheckTreeModel::kNoBox, 1},
    {L"受信トレイ(受信トレイ.dbx)", 2, CheckTreeModel::kUnchecked, 4},
    {L"送信トレイ(送信トレイ.dbx)", 2, CheckTreeModel::kUnchecked, 5},
    {L"送信済みアイテム(送信済みアイテム.dbx)", 2, CheckTreeModel::kUnchecked, 6},
    {L"削除済みアイテム(削除済みアイテム.dbx)", 2, CheckTreeModel::kUnchecked, 7},
    {L"下書き(下書き.dbx)", 2, CheckTreeModel::kUnchecked, 8},
};

// Level 2 is the limit because the nodes above it are created without a box, and setting a state
// would give them one.
void SetStateFromLevel2(CheckTreeModel& tree, int state) {
  TreeUpdate update(tree);
  for (int i = 0; i < tree.Count(); ++i) {
    const auto node = tree.NodeAt(i);
    if (tree.Level(node) >= 2) tree.SetState(node, state);
  }
}

}  // namespace

void MailFolderIndex::Add(const CheckTreeModel& tree, int folderIndex, NodeId node) {
  auto [it, added] = first_.try_emplace(folderIndex, node);
  // For a repeated folder index the node higher up in the tree wins, whatever the order of adding:
  // a later node below "受信トレイ" replaces an earlier one below "下書き".
  if (!added && tree.ComesBefore(node, it->second)) it->second = node;
}

MailFolderIndex::NodeId MailFolderIndex::Find(int folderIndex) const {
  const auto it = first_.find(folderIndex);
  return it == first_.end() ? CheckTreeModel::kNoNode : it->second;
}

void AddFixedMailNodes(CheckTreeModel& tree, MailFolderIndex& index) {
  CheckTreeModel::NodeId parents[3] = {CheckTreeModel::kNoNode};
  for (const FixedNode& fixed : kFixedNodes) {
    const auto node = tree.AddChild(parents[fixed.level], fixed.caption, fixed.state);
    // Level 0 fills parents[1] and level 1 fills parents[2]; level 2 has no children here, and
    // storing it would write past the array.
    if (fixed.level < 2) parents[fixed.level + 1] = node;
    index.Add(tree, fixed.folderIndex, node);
  }
}

std::wstring MailFolderCaption(const Toe5_FolderInfo& folder) {
  return folder.fileName.empty() ? folder.name : folder.name + L"(" + folder.fileName + L")";
}

void FillMailTree(CheckTreeModel& tree, const Toe5_FolderList& folders) {
  MailFolderIndex index;
  AddFixedMailNodes(tree, index);
  // One pass in list order: a folder whose parent comes later is left out.
  for (const Toe5_FolderInfo& folder : folders) {
    if (folder.index <= kLastFixedFolderIndex) continue;
    // A record with index 12 and parent 4 goes below "受信トレイ", and is then itself found as a parent
    // by later records. When a record is left out, those naming it as parent find nothing and are
    // left out too.
    const auto parent = index.Find(folder.parentIndex);
    if (parent == CheckTreeModel::kNoNode) continue;
    // Folders directly below the store's root cannot be chosen.
    const int state = folder.parentIndex != 0 ? CheckTreeModel::kUnchecked : CheckTreeModel::kNoBox;
    index.Add(tree, folder.index, tree.AddChild(parent, MailFolderCaption(folder), state));
  }
  tree.ExpandAll();
  // Node 0 exists even for an empty folder list, because the fixed nodes were added first.
  tree.ShowAtTop(tree.NodeAt(0));
}

void CheckAllMailFolders(CheckTreeModel& tree) { SetStateFromLevel2(tree, CheckTreeModel::kChecked); }

void UncheckAllMailFolders(CheckTreeModel& tree) { SetStateFromLevel2(tree, CheckTreeModel::kUnchecked); }
