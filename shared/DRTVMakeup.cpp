// The folder tree's routines that need no window: building it from disk,
// its stored entries and checks, and the folder paths of nodes and items.
#include "DRTVMakeup.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "PathText.h"
#include "SupportLib.h"
#include "Text.h"
#include "TreePaths.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

const wchar_t kEntriesSection[] = L"DRTVL1";
const wchar_t kChecksSection[] = L"DRTV";

std::wstring MyDocumentsFolder() { return Support::GetRegFolder(L"MyDoc"); }


// The folder a level-1 caption stands for, with its trailing backslash.
// myDocuments is looked up only when the caption needs it.
class TopFolders {
 public:
  std::wstring Of(const std::wstring& caption) {
    if (caption != kMyDocumentsCaption) return IncludeTrailingBackslash(caption);
    if (!myDocumentsKnown_) {
      myDocuments_ = IncludeTrailingBackslash(MyDocumentsFolder());
      myDocumentsKnown_ = true;
    }
    return myDocuments_;
  }

 private:
  std::wstring myDocuments_;
  bool myDocumentsKnown_ = false;
};

// Calls visit(node, path) for the nodes below start, depth first, a node
// before its children; visit returns whether to go below that node. Each
// path is its parent's plus one caption, so a walk costs the size of the
// part it visits.
template <typename Visit>
void WalkBelow(const CheckTreeModel& tree, NodeId start, Visit visit) {
  if (!tree.IsNode(start)) return;
  TopFolders tops;
  std::vector<std::wstring> paths{NodeToPath(tree, start)};  // by depth below start
  std::vector<std::pair<NodeId, size_t>> pending;
  const auto pushChildren = [&](NodeId node, size_t depth) {
    const auto& children = tree.Children(node);
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth);
  };
  pushChildren(start, 1);
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    // In depth-first order the last path kept one level up is this node's parent's.
    paths.resize(depth + 1);
    paths[depth] = tree.Level(node) == 1 ? tops.Of(tree.Caption(node)) : paths[depth - 1] + tree.Caption(node) + L"\\";
    if (visit(node, paths[depth])) pushChildren(node, depth + 1);
  }
}

}  // namespace

NodeId FolderTreeRoot(const CheckTreeModel& tree) {
  return tree.Roots().empty() ? CheckTreeModel::kNoNode : tree.Roots().front();
}

void BuildFolderTree(CheckTreeModel& tree, const IniFile& settings) {
  TreeUpdate update(tree);
  tree.Clear();
  const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, CheckTreeModel::kNoBox);
  const NodeId myDocuments = tree.AddChild(root, kMyDocumentsCaption, CheckTreeModel::kUnchecked);
  AddSubfolders(tree, MyDocumentsFolder(), myDocuments);

  NoCriticalErrorBoxes quiet;  // a specified folder may be on a drive without its medium
  for (const IniFile::ListItem& entry : settings.ReadList(kEntriesSection)) {
    if (entry.number == 0) continue;  // My Documents, added above
    const std::wstring& folder = entry.value;
    if (DirectoryExists(folder)) {
      AddSubfolders(tree, folder, tree.AddChild(root, folder, CheckTreeModel::kUnchecked));
    } else {
      // Quietly: a failed log line must not end the build half-way, which
      // would lose the entries not yet read from the tree and the next save.
      WriteLogQuietly(L"ディレクトリが見つかりません。監視対象から除外しました。" + folder);
    }
  }
  tree.Expand(root);
}

void AddSubfolders(CheckTreeModel& tree, std::wstring_view folder, NodeId parent) {
  // An empty path would list the current drive's root.
  if (folder.empty() || !tree.IsNode(parent)) return;
  // Listing one folder completely before the next keeps one search handle
  // open at a time; each parent still gets its children in listing order.
  std::vector<std::pair<std::wstring, NodeId>> pending{{IncludeTrailingBackslash(folder), parent}};
  while (!pending.empty()) {
    const std::wstring path = std::move(pending.back().first);
    const NodeId node = pending.back().second;
    pending.pop_back();
    // Every subfolder in the order the file system lists it, but "MYDOC".
    DirectoryEntry entry;
    for (DirectoryEnumerator list(path, L"*", DirectoryEnumerator::Listing::FoldersOnly); list.Next(entry);) {
      if (UpperCase(entry.name) == L"MYDOC") continue;
      const NodeId child = tree.AddChild(node, entry.name, CheckTreeModel::kUnchecked);
      pending.emplace_back(path + entry.name + L"\\", child);
    }
  }
}

void LoadFolderChecks(CheckTreeModel& tree, const IniFile& settings) {
  TreeUpdate update(tree);
  StringList items;
  for (IniFile::ListItem& item : settings.ReadList(kChecksSection)) items.push_back(std::move(item.value));
  MarkTreePaths(tree, items);
}

void SaveFolderChecks(const CheckTreeModel& tree, IniFile& settings) {
  if (tree.Count() == 0) return;
  const auto& entries = tree.Children(FolderTreeRoot(tree));
  settings.WriteInteger(kEntriesSection, L"Count", static_cast<int>(entries.size()));
  for (size_t n = 0; n < entries.size(); ++n)
    settings.WriteString(kEntriesSection, IniFile::ItemKey(static_cast<int>(n)), tree.Caption(entries[n]));

  // A checked node below a checked parent is implied by it.
  int stored = 0;
  for (int i = 1; i < tree.Count(); ++i) {
    const NodeId node = tree.NodeAt(i);
    const NodeId parent = tree.Parent(node);
    if (tree.State(node) != CheckTreeModel::kChecked) continue;
    if (parent != CheckTreeModel::kNoNode && tree.State(parent) == CheckTreeModel::kChecked) continue;
    settings.WriteString(kChecksSection, IniFile::ItemKey(stored++), L"T/" + LeafFirstPath(tree, i));
  }
  settings.WriteInteger(kChecksSection, L"Count", stored);
  settings.UpdateFile();
}

NodeId AddFolderNode(CheckTreeModel& tree, std::wstring_view folder) {
  const NodeId root = FolderTreeRoot(tree);
  if (root == CheckTreeModel::kNoNode) return CheckTreeModel::kNoNode;
  TreeUpdate update(tree);
  NodeId parent = root;
  std::wstring caption(folder);
  const std::wstring myDocuments = IncludeTrailingBackslash(MyDocumentsFolder());
  if (myDocuments.size() > 1 && caption.find(myDocuments) != std::wstring::npos) {
    // "マイドキュメント" is always the root's first child.
    if (!tree.Children(root).empty()) parent = tree.Children(root).front();
    for (size_t at = 0; (at = caption.find(myDocuments, at)) != std::wstring::npos;)
      caption.erase(at, myDocuments.size());
  }
  const NodeId node = tree.AddChild(parent, caption, CheckTreeModel::kUnchecked);
  AddSubfolders(tree, folder, node);
  tree.SetState(node, CheckTreeModel::kChecked);
  return node;
}

std::wstring NodeToPath(const CheckTreeModel& tree, NodeId node) {
  if (!tree.IsNode(node) || tree.Level(node) == 0) return {};
  std::vector<NodeId> chain;  // from the node up to, not including, its level-1 ancestor
  NodeId top = node;
  for (; tree.Level(top) > 1; top = tree.Parent(top)) chain.push_back(top);
  std::wstring path = TopFolders().Of(tree.Caption(top));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += tree.Caption(*it) + L"\\";
  return path;
}

void CollectNodePaths(const CheckTreeModel& tree, NodeId node, StringList& list) {
  WalkBelow(tree, node, [&](NodeId, const std::wstring& path) {
    list.push_back(path);
    return true;
  });
}

void CollectCheckedPaths(const CheckTreeModel& tree, NodeId node, StringList& list) {
  WalkBelow(tree, node, [&](NodeId n, const std::wstring& path) {
    if (tree.State(n) == CheckTreeModel::kChecked) list.push_back(path);
    return true;
  });
}

void CollectPartialPaths(const CheckTreeModel& tree, NodeId node, StringList& list) {
  WalkBelow(tree, node, [&](NodeId n, const std::wstring& path) {
    if (tree.State(n) == CheckTreeModel::kPartial) list.push_back(path);
    return true;
  });
}

void CollectTopCheckedPaths(const CheckTreeModel& tree, NodeId node, StringList& list) {
  WalkBelow(tree, node, [&](NodeId n, const std::wstring& path) {
    const int state = tree.State(n);
    if (state == CheckTreeModel::kChecked) list.push_back(path);
    return state == CheckTreeModel::kPartial;
  });
}

std::wstring StoredItemToPath(const IniFile& settings, std::wstring_view section, std::wstring_view key) {
  const std::wstring value = settings.ReadString(section, key, L"");
  if (value.empty()) return {};
  StringList parts;
  SplitPath(value, parts);
  const size_t n = parts.size();
  if (n <= 2) return {};
  std::wstring path = parts[n - 2] == kMyDocumentsCaption ? MyDocumentsFolder() : parts[n - 2];
  for (size_t i = n - 3; i >= 1; --i) path = IncludeTrailingBackslash(path) + parts[i];
  // A drive root keeps its backslash: without it "D:" means D:'s current folder.
  if (path.size() > 3 || (path.size() == 3 && path[1] != L':')) path = ExcludeTrailingBackslash(path);
  return path;
}
