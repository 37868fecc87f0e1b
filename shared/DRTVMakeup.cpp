// The folder tree's routines that need no window: building it from disk,
// its stored entries and checks, and the folder paths of nodes and items.
#include "DRTVMakeup.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "DirectoryEnumerator.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "LookupNames.h"
#include "PathText.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "Text.h"
#include "TreePaths.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

std::wstring MyDocumentsFolder() { return Support::GetRegFolder(Lookup::kMyDocuments); }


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

// Adds the listed folders below parent, each before its own subfolders.
void AddListedFolders(CheckTreeModel& tree, const std::vector<FolderListing>& folders, NodeId parent) {
  std::vector<std::pair<const std::vector<FolderListing>*, NodeId>> pending{{&folders, parent}};
  while (!pending.empty()) {
    const auto [list, node] = pending.back();
    pending.pop_back();
    for (const FolderListing& folder : *list)
      pending.emplace_back(&folder.subfolders, tree.AddChild(node, folder.name, CheckTreeModel::kUnchecked));
  }
}

}  // namespace

NodeId FolderTreeRoot(const CheckTreeModel& tree) {
  return tree.Roots().empty() ? CheckTreeModel::kNoNode : tree.Roots().front();
}

void BuildFolderTree(CheckTreeModel& tree, const IniFile& settings) {
  FillFolderTree(tree, ListFolderTree(MyDocumentsFolder(), StoredSpecifiedFolders(settings)));
}

void AddSubfolders(CheckTreeModel& tree, std::wstring_view folder, NodeId parent) {
  if (!tree.IsNode(parent)) return;
  TreeUpdate update(tree);
  AddListedFolders(tree, ListSubfolders(folder), parent);
}

StringList StoredSpecifiedFolders(const IniFile& settings) {
  StringList folders;
  for (const Settings::ListItem& entry : Settings::ReadItems(settings, Settings::kFolderEntries))
    if (entry.number != 0) folders.push_back(entry.value);  // item 0 is My Documents
  return folders;
}

FolderTreeListing ListFolderTree(std::wstring_view myDocuments, const StringList& specified) {
  FolderTreeListing listing;
  listing.myDocuments = ListSubfolders(myDocuments);
  NoCriticalErrorBoxes quiet;  // a specified folder may be on a drive without its medium
  for (const std::wstring& folder : specified) {
    if (DirectoryExists(folder)) listing.specified.push_back({folder, ListSubfolders(folder)});
    else listing.missing.push_back(folder);
  }
  return listing;
}

std::vector<FolderListing> ListSubfolders(std::wstring_view folder) {
  std::vector<FolderListing> top;
  // An empty path would list the current drive's root.
  if (folder.empty()) return top;
  // Listing one folder completely before the next keeps one search handle
  // open at a time; a folder's list is complete before any of its entries is
  // listed, so the pointers kept here stay valid.
  std::vector<std::pair<std::wstring, std::vector<FolderListing>*>> pending{{IncludeTrailingBackslash(folder), &top}};
  while (!pending.empty()) {
    const auto [path, list] = std::move(pending.back());
    pending.pop_back();
    // Every subfolder in the order the file system lists it, but "MYDOC".
    DirectoryEntry entry;
    for (DirectoryEnumerator listing(path, L"*", DirectoryEnumerator::Listing::FoldersOnly); listing.Next(entry);)
      if (UpperCase(entry.name) != L"MYDOC") list->push_back({entry.name, {}});
    for (FolderListing& sub : *list) pending.emplace_back(path + sub.name + L"\\", &sub.subfolders);
  }
  return top;
}

void FillFolderTree(CheckTreeModel& tree, const FolderTreeListing& listing) {
  TreeUpdate update(tree);
  tree.Clear();
  const NodeId root = tree.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, CheckTreeModel::kNoBox);
  const NodeId myDocuments = tree.AddChild(root, kMyDocumentsCaption, CheckTreeModel::kUnchecked);
  AddListedFolders(tree, listing.myDocuments, myDocuments);
  for (const FolderListing& folder : listing.specified)
    AddListedFolders(tree, folder.subfolders, tree.AddChild(root, folder.name, CheckTreeModel::kUnchecked));
  // Quietly: a failed log line must not end the build half-way, which would
  // lose the entries not yet read from the tree and the next save.
  for (const std::wstring& folder : listing.missing)
    WriteLogQuietly(L"ディレクトリが見つかりません。監視対象から除外しました。" + folder);
  tree.Expand(root);
}

void LoadFolderChecks(CheckTreeModel& tree, const IniFile& settings) {
  TreeUpdate update(tree);
  MarkTreePaths(tree, Settings::ReadValues(settings, Settings::kFolderChecks));
}

void SaveFolderChecks(const CheckTreeModel& tree, IniFile& settings) {
  if (tree.Count() == 0) return;
  StringList entries;
  for (const NodeId entry : tree.Children(FolderTreeRoot(tree))) entries.push_back(tree.Caption(entry));
  Settings::WriteList(settings, Settings::kFolderEntries, entries);

  // A checked node below a checked parent is implied by it.
  StringList checks;
  for (int i = 1; i < tree.Count(); ++i) {
    const NodeId node = tree.NodeAt(i);
    const NodeId parent = tree.Parent(node);
    if (tree.State(node) != CheckTreeModel::kChecked) continue;
    if (parent != CheckTreeModel::kNoNode && tree.State(parent) == CheckTreeModel::kChecked) continue;
    checks.push_back(Settings::CheckItem(true, LeafFirstPath(tree, i)));
  }
  Settings::WriteList(settings, Settings::kFolderChecks, checks);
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
