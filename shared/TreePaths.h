#pragma once
// Stored tree items and the check-box trees they name. A stored item is a
// check mark followed by the node's path, leaf first: "T/caption/parent
// caption/.../root caption" ("F/..." names nothing). A node matches an item
// when its own path, built the same way, equals the item's after the first
// "/", letter case ignored; of several equal paths the first node in index
// order matches. Windowless, so the mail checks can be fuzzed natively.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TreeNodes.h"

using StringList = std::vector<std::wstring>;

// The paths of all nodes of a tree, for finding the node an item names.
// Each node's path is its caption joined to its parent's path, so the index
// is built in one pass over the captions, however deep the tree: it keeps
// every node's upper-cased caption and a hash of its path made from its
// parent's, never the paths themselves.
class TreePathIndex {
 public:
  explicit TreePathIndex(const TreeNodes& nodes);
  // The first node in index order whose path the item asks for; -1 when
  // there is none or the item asks for nothing.
  int Find(std::wstring_view item) const;

 private:
  struct Node {
    std::wstring caption;  // upper case
    int parent = -1;       // -1 for a root, also for a broken parent chain
    uint64_t hash = 0;     // of the path, "/CAPTION" + the parent's path
    uint64_t power = 1;    // the hash base to the power of the path's length
  };
  bool PathEquals(int node, std::wstring_view upperPath) const;

  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, std::vector<int>> byHash_;  // nodes in index order
};

// Checks the first node whose path the item asks for.
void MarkTreePath(TreeNodes& nodes, std::wstring_view item, StringList& scratch);
// MarkTreePath for every item of a list, reading the tree's paths once
// instead of once per item.
void MarkTreePaths(TreeNodes& nodes, const StringList& items);
// The tree path that stored items hold for a node: its caption, then "/" and
// each ancestor's caption up to the root.
std::wstring LeafFirstPath(const TreeNodes& nodes, int index);
// Splits at every "/"; the list always gets at least one element.
void SplitPath(std::wstring_view text, StringList& list);
