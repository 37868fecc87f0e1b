#include "TreePaths.h"

#include "Text.h"

namespace {

// Polynomial hash over the path's characters; odd, so that no character's
// weight vanishes modulo 2^64. Equal hashes are always checked on the text.
constexpr uint64_t kBase = 1000003;

// The hash of text and kBase to the power of its length.
struct TextHash {
  uint64_t hash = 0;
  uint64_t power = 1;
};

void Append(TextHash& h, std::wstring_view text) {
  for (wchar_t c : text) {
    h.hash = h.hash * kBase + static_cast<uint64_t>(c);
    h.power *= kBase;
  }
}

// The upper-cased path an item asks for ("/A/B/C" for "T/a/b/c"), or empty
// when it asks for nothing.
std::wstring WantedPath(std::wstring_view item) {
  const size_t slash = item.find(L'/');
  if (item.empty() || item.substr(0, slash) == L"F" || slash == std::wstring_view::npos) return {};
  return UpperCase(item.substr(slash));
}

}  // namespace

TreePathIndex::TreePathIndex(const TreeNodes& nodes) {
  const int count = nodes.NodeCount();
  nodes_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Node& node = nodes_[i];
    node.caption = UpperCase(nodes.NodeCaption(i));
    const int parent = nodes.NodeParent(i);
    // Parents come first; anything else is a broken chain and ends here.
    node.parent = parent >= 0 && parent < i ? parent : -1;
    // path = "/" + caption + the parent's path
    TextHash own;
    Append(own, L"/");
    Append(own, node.caption);
    const uint64_t parentHash = node.parent >= 0 ? nodes_[node.parent].hash : 0;
    const uint64_t parentPower = node.parent >= 0 ? nodes_[node.parent].power : 1;
    node.hash = own.hash * parentPower + parentHash;
    node.power = own.power * parentPower;
    byHash_[node.hash].push_back(i);
  }
}

int TreePathIndex::Find(std::wstring_view item) const {
  const std::wstring wanted = WantedPath(item);
  if (wanted.empty()) return -1;
  TextHash h;
  Append(h, wanted);
  const auto it = byHash_.find(h.hash);
  if (it == byHash_.end()) return -1;
  for (int node : it->second)
    if (PathEquals(node, wanted)) return node;
  return -1;
}

// Walks up from the node, matching "/CAPTION" after "/CAPTION": linear in the
// path's length however deep the node lies.
bool TreePathIndex::PathEquals(int node, std::wstring_view upperPath) const {
  for (int n = node; n >= 0; n = nodes_[n].parent) {
    const std::wstring& caption = nodes_[n].caption;
    if (upperPath.size() < caption.size() + 1 || upperPath[0] != L'/' ||
        upperPath.substr(1, caption.size()) != caption)
      return false;
    upperPath.remove_prefix(caption.size() + 1);
  }
  return upperPath.empty();
}

void MarkTreePath(TreeNodes& nodes, std::wstring_view item, StringList&) {
  const int node = TreePathIndex(nodes).Find(item);
  if (node >= 0) nodes.SetNodeState(node, 2);
}

void MarkTreePaths(TreeNodes& nodes, const StringList& items) {
  const TreePathIndex index(nodes);
  for (const std::wstring& item : items) {
    const int node = index.Find(item);
    if (node >= 0) nodes.SetNodeState(node, 2);
  }
}

std::wstring LeafFirstPath(const TreeNodes& nodes, int index) {
  std::wstring path = nodes.NodeCaption(index);
  for (int up = nodes.NodeParent(index); up >= 0; up = nodes.NodeParent(up)) path += L"/" + nodes.NodeCaption(up);
  return path;
}

void SplitPath(std::wstring_view text, StringList& list) {
  list.clear();
  size_t slash;
  while ((slash = text.find(L'/')) != std::wstring_view::npos) {
    list.emplace_back(text.substr(0, slash));
    text.remove_prefix(slash + 1);
  }
  list.emplace_back(text);
}
