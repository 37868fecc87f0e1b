/*
 * Keeps a forest of nodes in one vector whose index is the node's id, and carries a state change
 * down to descendants and up to ancestors. SetState and Click clear changed_, then go through
 * Assign for each node they touch, which updates the parent's counts and tells the observer; the
 * change handler runs once, at the end, and only if some state moved. Remove does the same for the
 * parent and its ancestors. Adding or removing a node invalidates the absolute order, which
 * BuildOrder makes again at the next lookup by index.
 */
#include "CheckTreeModel.h"

namespace {
bool IsState(int state) { return state >= CheckTreeModel::kNoBox && state <= CheckTreeModel::kPartial; }
}  // namespace

CheckTreeModel::NodeId CheckTreeModel::AddChild(NodeId parent, std::wstring caption, int state) {
  if (parent != kNoNode && !IsNode(parent)) return kNoNode;
  if (!IsState(state)) state = kNoBox;
  const auto id = static_cast<NodeId>(nodes_.size());
  Node node;
  node.caption = std::move(caption);
  node.parent = parent;
  node.level = parent == kNoNode ? 0 : nodes_[parent].level + 1;
  node.state = state;
  nodes_.push_back(std::move(node));
  // Fetched only after push_back, which may move every Node and with it the children vector this
  // reference points into.
  std::vector<NodeId>& siblings = Siblings(id);
  nodes_[id].position = static_cast<int>(siblings.size());
  siblings.push_back(id);
  if (parent != kNoNode) ++nodes_[parent].childStates[state];
  ++liveCount_;
  orderValid_ = false;
  if (observer_) observer_->NodeAdded(id);
  return id;
}

void CheckTreeModel::Remove(NodeId node) {
  if (!IsNode(node)) return;
  // The observer is told while the node is still linked, so it can still read its parent, caption
  // and children.
  if (observer_) observer_->NodeRemoving(node);
  const NodeId parent = nodes_[node].parent;
  std::vector<NodeId>& siblings = Siblings(node);
  siblings.erase(siblings.begin() + nodes_[node].position);
  // Position must stay the index in the sibling list, as ComesBefore and the erase above rely on
  // it: removing 1 of 0-3 turns 2 and 3 into 1 and 2.
  for (size_t i = nodes_[node].position; i < siblings.size(); ++i) nodes_[siblings[i]].position = static_cast<int>(i);
  if (parent != kNoNode) --nodes_[parent].childStates[nodes_[node].state];

  // Slots are only marked dead here, not erased from nodes_, since ids are indexes into it and
  // must keep their meaning.
  std::vector<NodeId> pending{node};
  while (!pending.empty()) {
    const NodeId gone = pending.back();
    pending.pop_back();
    Node& n = nodes_[gone];
    n.live = false;
    --liveCount_;
    pending.insert(pending.end(), n.children.begin(), n.children.end());
    n.children.clear();
    n.childStates = {};
  }
  orderValid_ = false;

  changed_ = false;
  // The removed node no longer counts, so the parent may change: one unchecked and one checked
  // child give 3, and without the checked one 1.
  if (recursive_ && parent != kNoNode && nodes_[parent].state != kNoBox) {
    Assign(parent, StateFromChildren(parent));
    RecomputeAncestors(parent);
  }
  if (changed_ && onChange_) onChange_(parent, false);
}

void CheckTreeModel::Clear() {
  nodes_.clear();
  roots_.clear();
  liveCount_ = 0;
  order_.clear();
  orderIndex_.clear();
  orderValid_ = true;
  if (observer_) observer_->TreeCleared();
}

bool CheckTreeModel::IsNode(NodeId node) const {
  return node >= 0 && node < static_cast<NodeId>(nodes_.size()) && nodes_[node].live;
}

bool CheckTreeModel::ComesBefore(NodeId a, NodeId b) const {
  if (a == b) return false;
  while (nodes_[a].level > nodes_[b].level) {
    a = nodes_[a].parent;
    if (a == b) return false;  // b is an ancestor of a
  }
  while (nodes_[b].level > nodes_[a].level) {
    b = nodes_[b].parent;
    if (a == b) return true;  // a is an ancestor of b
  }
  // Both are on one level now and neither is above the other; climbing in step ends at two
  // children of their nearest common parent, or at two roots, whose parents are both kNoNode.
  while (nodes_[a].parent != nodes_[b].parent) {
    a = nodes_[a].parent;
    b = nodes_[b].parent;
  }
  return nodes_[a].position < nodes_[b].position;
}

CheckTreeModel::NodeId CheckTreeModel::NodeAt(int index) const {
  BuildOrder();
  return order_[index];
}

int CheckTreeModel::IndexOf(NodeId node) const {
  BuildOrder();
  return orderIndex_[node];
}

int CheckTreeModel::NodeParent(int index) const {
  const NodeId parent = Parent(NodeAt(index));
  return parent == kNoNode ? -1 : IndexOf(parent);
}

void CheckTreeModel::SetState(NodeId node, int state) {
  if (!IsNode(node) || !IsState(state)) return;
  changed_ = false;
  Assign(node, state);
  if (recursive_ && (state == kUnchecked || state == kChecked)) {
    SpreadDown(node, state);
    RecomputeAncestors(node);
  }
  if (changed_ && onChange_) onChange_(node, false);
}

void CheckTreeModel::Click(NodeId node) {
  if (!IsNode(node) || nodes_[node].state == kNoBox) return;
  const int state = nodes_[node].state == kUnchecked ? kChecked : kUnchecked;
  changed_ = false;
  Assign(node, state);
  if (recursive_) {
    SpreadDown(node, state);
    RecomputeAncestors(node);
  }
  if (changed_ && onChange_) onChange_(node, true);
}

void CheckTreeModel::BeginUpdate() {
  if (updateDepth_++ == 0 && observer_) observer_->UpdateBegun();
}

void CheckTreeModel::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0 && observer_) observer_->UpdateEnded();
}

void CheckTreeModel::Expand(NodeId node) {
  if (observer_ && IsNode(node)) observer_->ExpandRequested(node, false);
}

void CheckTreeModel::ExpandAll() {
  if (!observer_) return;
  for (NodeId root : roots_) observer_->ExpandRequested(root, true);
}

void CheckTreeModel::ShowAtTop(NodeId node) {
  if (observer_ && IsNode(node)) observer_->TopNodeRequested(node);
}

std::vector<CheckTreeModel::NodeId>& CheckTreeModel::Siblings(NodeId node) {
  const NodeId parent = nodes_[node].parent;
  return parent == kNoNode ? roots_ : nodes_[parent].children;
}

bool CheckTreeModel::Assign(NodeId node, int state) {
  Node& n = nodes_[node];
  if (n.state == state) return false;
  if (n.parent != kNoNode) {
    // The count moves with the state, so that RecomputeAncestors, going upward, finds each
    // parent's counts already current.
    auto& counts = nodes_[n.parent].childStates;
    --counts[n.state];
    ++counts[state];
  }
  n.state = state;
  changed_ = true;
  if (observer_) observer_->StateChanged(node);
  return true;
}

void CheckTreeModel::SpreadDown(NodeId node, int state) {
  // Pushed in reverse so that the first child is popped first and the observer sees the changes in
  // absolute order. Nodes without a box keep 0, but their children are still visited.
  std::vector<NodeId> pending(nodes_[node].children.rbegin(), nodes_[node].children.rend());
  while (!pending.empty()) {
    const NodeId next = pending.back();
    pending.pop_back();
    if (nodes_[next].state != kNoBox) Assign(next, state);
    const auto& children = nodes_[next].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void CheckTreeModel::RecomputeAncestors(NodeId node) {
  for (NodeId up = nodes_[node].parent; up != kNoNode && nodes_[up].state != kNoBox; up = nodes_[up].parent)
    Assign(up, StateFromChildren(up));
}

int CheckTreeModel::StateFromChildren(NodeId node) const {
  const auto& counts = nodes_[node].childStates;
  const int boxed = counts[kUnchecked] + counts[kChecked] + counts[kPartial];
  if (boxed == 0) return nodes_[node].state;
  if (counts[kUnchecked] == boxed) return kUnchecked;
  // Two checked children, counts {0, 0, 2, 0}, give 2; a single one gives 3, even beside children
  // without a box.
  if (counts[kChecked] == boxed) return boxed == 1 ? kPartial : kChecked;
  return kPartial;
}

void CheckTreeModel::BuildOrder() const {
  if (orderValid_) return;
  order_.clear();
  order_.reserve(liveCount_);
  // Indexed by id over all slots, removed ones included; those stay at -1.
  orderIndex_.assign(nodes_.size(), -1);
  std::vector<NodeId> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const NodeId node = pending.back();
    pending.pop_back();
    orderIndex_[node] = static_cast<int>(order_.size());
    order_.push_back(node);
    const auto& children = nodes_[node].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  orderValid_ = true;
}
