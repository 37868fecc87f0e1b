#pragma once
// The nodes of a check-box tree and their states, without any window: a
// forest of captioned nodes, each with a state image 0 (no box),
// 1 (not checked), 2 (checked) or 3 (partly checked).
//
// In recursive mode the states stay consistent: whenever a node's state is
// set to 1 or 2 (by a click or by the program) every node below it that has a
// box takes the same state, and then its ancestors up to the first one
// without a box are recomputed from their children (all 1 gives 1; all 2
// gives 2, but 3 for a node with only one child; any other mix gives 3).
// Children without a box count for nothing. Every node keeps how many of its
// children are in each state, so this costs the size of the subtree plus the
// depth, never a scan of long sibling lists.
//
// A view (ui/CheckTreeView) follows the model through CheckTreeObserver; the
// model also carries the few requests that only a view can carry out
// (updates, expanding, scrolling), so the routines that fill a tree need no
// window and can be tested and measured without one.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "TreeNodes.h"

class CheckTreeObserver {
 public:
  using NodeId = int;
  virtual ~CheckTreeObserver() = default;
  virtual void TreeCleared() = 0;
  virtual void NodeAdded(NodeId node) = 0;
  virtual void NodeRemoving(NodeId node) = 0;  // before the node and its subtree go
  virtual void StateChanged(NodeId node) = 0;
  virtual void UpdateBegun() = 0;
  virtual void UpdateEnded() = 0;
  virtual void ExpandRequested(NodeId node, bool wholeSubtree) = 0;
  virtual void TopNodeRequested(NodeId node) = 0;
};

class CheckTreeModel final : public TreeNodes {
 public:
  using NodeId = int;
  static constexpr NodeId kNoNode = -1;
  enum State { kNoBox = 0, kUnchecked = 1, kChecked = 2, kPartial = 3 };

  // node: where the change started; byUser: a click or the space bar.
  using ChangeHandler = std::function<void(NodeId node, bool byUser)>;

  explicit CheckTreeModel(bool recursive = false) : recursive_(recursive) {}
  CheckTreeModel(const CheckTreeModel&) = delete;
  CheckTreeModel& operator=(const CheckTreeModel&) = delete;

  bool Recursive() const { return recursive_; }
  void SetRecursive(bool recursive) { recursive_ = recursive; }

  // Adds a node as the last child of parent (kNoNode: a new last root). The
  // state is taken as it is (anything but 0-3 as 0); nothing is propagated.
  // kNoNode when parent is not a node.
  NodeId AddChild(NodeId parent, std::wstring caption, int state);
  // Removes the node and everything below it; ids of other nodes stay valid.
  void Remove(NodeId node);
  void Clear();

  bool IsNode(NodeId node) const;
  NodeId Parent(NodeId node) const { return nodes_[node].parent; }
  const std::vector<NodeId>& Children(NodeId node) const { return nodes_[node].children; }
  const std::vector<NodeId>& Roots() const { return roots_; }
  const std::wstring& Caption(NodeId node) const { return nodes_[node].caption; }
  int Level(NodeId node) const { return nodes_[node].level; }
  int State(NodeId node) const { return nodes_[node].state; }
  // True when a comes before b in absolute order (depth first, parents first).
  bool ComesBefore(NodeId a, NodeId b) const;

  // Absolute order: every node, parents before their children.
  int Count() const { return liveCount_; }
  NodeId NodeAt(int index) const;
  int IndexOf(NodeId node) const;

  // A state set by the program; see the recursion above.
  void SetState(NodeId node, int state);
  // A click on the node's box (or the space bar): 1 becomes 2, 2 and 3
  // become 1, a node without a box stays as it is.
  void Click(NodeId node);

  void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
  void SetObserver(CheckTreeObserver* observer) { observer_ = observer; }

  // Requests for the view; without one they do nothing.
  void BeginUpdate();
  void EndUpdate();
  void Expand(NodeId node);
  void ExpandAll();
  void ShowAtTop(NodeId node);

  // TreeNodes: nodes by absolute index.
  int NodeCount() const override { return Count(); }
  std::wstring NodeCaption(int index) const override { return Caption(NodeAt(index)); }
  int NodeParent(int index) const override;
  int NodeState(int index) const override { return State(NodeAt(index)); }
  void SetNodeState(int index, int state) override { SetState(NodeAt(index), state); }

 private:
  struct Node {
    std::wstring caption;
    NodeId parent = kNoNode;
    int level = 0;
    int state = kNoBox;
    int position = 0;  // among its parent's children (or the roots)
    bool live = true;
    std::vector<NodeId> children;
    std::array<int, 4> childStates{};  // children per state
  };

  std::vector<NodeId>& Siblings(NodeId node);
  // Sets one state and keeps the parent's counts; true when it changed.
  bool Assign(NodeId node, int state);
  void SpreadDown(NodeId node, int state);
  void RecomputeAncestors(NodeId node);
  int StateFromChildren(NodeId node) const;
  void BuildOrder() const;

  std::vector<Node> nodes_;
  std::vector<NodeId> roots_;
  int liveCount_ = 0;
  bool recursive_;
  int updateDepth_ = 0;
  bool changed_ = false;
  ChangeHandler onChange_;
  CheckTreeObserver* observer_ = nullptr;

  // Absolute order, rebuilt on demand after the shape changed.
  mutable std::vector<NodeId> order_;
  mutable std::vector<int> orderIndex_;
  mutable bool orderValid_ = true;
};

// Begins an update of the tree and ends it on every path.
class TreeUpdate {
 public:
  explicit TreeUpdate(CheckTreeModel& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~TreeUpdate() { tree_.EndUpdate(); }
  TreeUpdate(const TreeUpdate&) = delete;
  TreeUpdate& operator=(const TreeUpdate&) = delete;

 private:
  CheckTreeModel& tree_;
};
