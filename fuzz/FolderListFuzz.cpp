// Any bytes as a folder list: the walk must end, stay inside the bytes, keep
// its records within a small multiple of the input, the mail tree built from
// whatever it yields must hold together, and its checks must come back as
// they were stored, however deep the folders are chained.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "DbxFolderList.h"
#include "OETVMakeup.h"
#include "Text.h"
#include "TreePaths.h"

namespace {

std::wstring Widen(const std::string& bytes) { return std::wstring(bytes.begin(), bytes.end()); }

// What saving and loading the mail checks do, without the settings file: a
// few nodes, the last (deepest) among them, stored as items, then marked in
// a fresh tree. Each distinct item marks one node, of that very path.
void StoreAndLoadChecks(const Toe5_FolderList& folders, const CheckTreeModel& tree) {
  StringList items;
  std::set<std::wstring> distinct;
  const int step = std::max(1, tree.Count() / 16);
  for (int i = tree.Count() - 1; i >= 0; i -= step) {
    items.push_back(L"T/" + LeafFirstPath(tree, i));
    distinct.insert(UpperCase(items.back().substr(2)));
  }
  CheckTreeModel loaded;
  FillMailTree(loaded, folders);
  for (int i = 0; i < loaded.Count(); ++i) loaded.SetNodeState(i, CheckTreeModel::kUnchecked);
  MarkTreePaths(loaded, items);
  size_t checked = 0;
  for (int i = 0; i < loaded.Count(); ++i) {
    if (loaded.NodeState(i) != CheckTreeModel::kChecked) continue;
    ++checked;
    if (!distinct.contains(UpperCase(LeafFirstPath(loaded, i)))) std::abort();
  }
  if (checked != distinct.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DbxMemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  Toe5_FolderList folders;
  size_t recordBytes = 0;
  const size_t bound = 16 * size + (1 << 20);
  try {
    ReadDbxFolderRecords(source, [&](DbxFolderRecord&& record) {
      recordBytes += sizeof(Toe5_FolderInfo) + record.name.size() + record.fileName.size();
      if (recordBytes > bound) std::abort();  // records out of all proportion to the file
      folders.push_back({record.index, record.parentIndex, Widen(record.name), Widen(record.fileName)});
    });
  } catch (const DbxReadError&) {
  }

  CheckTreeModel tree;
  FillMailTree(tree, folders);
  if (tree.Count() < 7 || tree.Count() > static_cast<int>(folders.size()) + 7) std::abort();
  for (int i = 0; i < tree.Count(); ++i) {
    const int parent = tree.NodeParent(i);
    if (parent >= i) std::abort();  // parents always come first
  }
  StoreAndLoadChecks(folders, tree);
  CheckAllMailFolders(tree);
  return 0;
}
