/*
 * Reads and sets the checks of the mail tree through one walk that takes parents before children.
 * The two narrowing functions only add checks, so a caller that wants nothing else chosen unchecks
 * the tree first.
 */
#include "MailChoice.h"

#include <functional>
#include <vector>

#include "CommaText.h"
#include "Text.h"
#include "WizardTexts.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

// Every node below node, a node before its children.
void ForEachBelow(const CheckTreeModel& tree, NodeId node, const std::function<void(NodeId)>& visit) {
  // kNoNode starts the walk at the roots. The start node itself is not visited, which is why
  // CheckWithSubtree sets it separately.
  const std::vector<NodeId>& children = node == CheckTreeModel::kNoNode ? tree.Roots() : tree.Children(node);
  for (NodeId child : children) {
    visit(child);
    ForEachBelow(tree, child, visit);
  }
}

void CheckWithSubtree(CheckTreeModel& tree, NodeId node) {
  if (tree.State(node) != CheckTreeModel::kNoBox) tree.SetState(node, CheckTreeModel::kChecked);
  ForEachBelow(tree, node, [&](NodeId below) {
    if (tree.State(below) != CheckTreeModel::kNoBox) tree.SetState(below, CheckTreeModel::kChecked);
  });
}

}  // namespace

CheckTreeModel::NodeId LocalFoldersNode(const CheckTreeModel& tree) {
  return tree.Count() > 1 ? tree.NodeAt(1) : CheckTreeModel::kNoNode;
}

std::wstring DbxNameOf(std::wstring_view caption) {
  const size_t open = caption.find(L'(');
  if (open == std::wstring_view::npos || open + 1 >= caption.size()) return {};
  // In "受信トレイ(a.dbx)" the bracket is at 5 and the size is 12, so 12 - 5 - 2 = 5 characters are
  // taken from position 6: "a.dbx".
  return std::wstring(caption.substr(open + 1, caption.size() - open - 2));
}

std::wstring CheckedMailNames(const CheckTreeModel& tree, CheckTreeModel::NodeId node) {
  std::vector<std::wstring> names;
  // An unknown node gives an empty text; only kNoNode means the whole tree.
  if (node != CheckTreeModel::kNoNode && !tree.IsNode(node)) return {};
  ForEachBelow(tree, node, [&](NodeId below) {
    if (tree.State(below) != CheckTreeModel::kChecked) return;
    std::wstring name = DbxNameOf(tree.Caption(below));
    if (!name.empty()) names.push_back(std::move(name));
  });
  return JoinCommaText(names);
}

void CheckInboxAndSent(CheckTreeModel& tree, CheckTreeModel::NodeId localFolders) {
  if (!tree.IsNode(localFolders)) return;
  TreeUpdate update(tree);
  // Walks a copy of the child list, so setting states cannot disturb the loop.
  for (NodeId child : std::vector<NodeId>(tree.Children(localFolders))) {
    // The names searched for end in ".DBX", so the caption is raised to upper case to match any
    // spelling.
    const std::wstring caption = UpperCase(tree.Caption(child));
    if (caption.find(L"受信トレイ.DBX") != std::wstring::npos || caption.find(L"送信済みアイテム.DBX") != std::wstring::npos)
      CheckWithSubtree(tree, child);
  }
}

bool MarkImportantMail(CheckTreeModel& tree, CheckTreeModel::NodeId localFolders) {
  if (!tree.IsNode(localFolders)) return false;
  TreeUpdate update(tree);
  bool found = false;
  ForEachBelow(tree, localFolders, [&](NodeId node) {
    if (tree.Caption(node).find(kImportantFolder) == std::wstring::npos) return;
    tree.SetState(node, CheckTreeModel::kChecked);
    found = true;
  });
  return found;
}
