/*
 * Keeps a tree-view control in step with a CheckTreeModel. Changes flow from the model through the
 * observer methods into the control, while clicks and the space bar are caught in the replaced
 * window procedure and passed to the model, which reports the new states back. Nodes below the
 * held levels get their items late: Open inserts one level of children, and Reveal opens a whole
 * chain of ancestors. Both items_ and opened_ are indexed by node id, and a null wnd_ means that
 * the control is gone.
 */
#include "CheckTreeView.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "CheckStateImages.h"
#include "Win32Error.h"

namespace {

void EnsureTreeViewClass() {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&init);
}

// The image number sits in its own bits of the item state (2 becomes 0x2000). The mask limits the
// change to these bits, so selection and expansion stay as they are.
void SetStateImage(HWND wnd, HTREEITEM item, int state) {
  TVITEMW tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = item;
  tv.state = INDEXTOSTATEIMAGEMASK(state);
  tv.stateMask = TVIS_STATEIMAGEMASK;
  TreeView_SetItem(wnd, &tv);
}

}  // namespace

CheckTreeView::CheckTreeView(HWND parent, int controlId, const RECT& bounds, bool recursive, int heldLevels)
    : model_(recursive), heldLevels_(std::max(1, heldLevels)) {
  EnsureTreeViewClass();
  wnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_SHOWSELALWAYS,
                         bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr), nullptr);
  if (!wnd_) ThrowLastError("cannot create the check-box tree");
  // Replaced window procedure rather than SetWindowSubclass: Wine looks the
  // latter up in a window property, a server round trip on every message,
  // which made filling a tree of 10,000 nodes take a second.
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  treeProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CheckTreeView::WindowProc)));
  ReplaceStateImages();
  // Registered last, so that the model's first report finds the window, its procedure and the
  // images in place.
  model_.SetObserver(this);
}

// The observer goes first, so the model no longer calls into a half-destroyed view. Detach gives
// the control its own procedure back before DestroyWindow, whose messages then bypass this object.
// If the parent has already destroyed the window, wnd_ is null here. A tree view does not free its
// state images, so that is done last.
CheckTreeView::~CheckTreeView() {
  model_.SetObserver(nullptr);
  if (wnd_) {
    HWND wnd = wnd_;
    Detach();
    DestroyWindow(wnd);
  }
  if (images_) ImageList_Destroy(images_);
}

HTREEITEM CheckTreeView::ItemOf(NodeId node) const {
  return node >= 0 && node < static_cast<NodeId>(items_.size()) ? items_[node] : nullptr;
}

CheckTreeView::NodeId CheckTreeView::NodeOf(HTREEITEM item) const {
  if (!wnd_ || !item) return CheckTreeModel::kNoNode;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!TreeView_GetItem(wnd_, &tv)) return CheckTreeModel::kNoNode;
  return static_cast<NodeId>(tv.lParam);
}

CheckTreeView::NodeId CheckTreeView::SelectedNode() const {
  return wnd_ ? NodeOf(TreeView_GetSelection(wnd_)) : CheckTreeModel::kNoNode;
}

void CheckTreeView::TreeCleared() {
  items_.clear();
  opened_.clear();
  if (wnd_) TreeView_DeleteAllItems(wnd_);
}

void CheckTreeView::NodeAdded(NodeId node) {
  if (!wnd_) return;
  const NodeId parent = model_.Parent(node);
  if (parent != CheckTreeModel::kNoNode) {
    const HTREEITEM parentItem = ItemOf(parent);
    // A parent without an item needs no button now: Insert gives it one when its own turn comes.
    if (!parentItem) return;
    if (!ChildrenHeld(parent)) {
      // The parent's button, so the user can open it.
      TVITEMW tv{};
      tv.mask = TVIF_CHILDREN;
      tv.hItem = parentItem;
      tv.cChildren = 1;
      TreeView_SetItem(wnd_, &tv);
      return;
    }
  }
  Insert(node);
}

void CheckTreeView::Insert(NodeId node) {
  const NodeId parent = model_.Parent(node);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent == CheckTreeModel::kNoNode ? TVI_ROOT : ItemOf(parent);
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  // The structure wants a non-const pointer, but inserting an item only reads the text.
  insert.item.pszText = const_cast<wchar_t*>(model_.Caption(node).c_str());
  insert.item.lParam = node;
  insert.item.state = INDEXTOSTATEIMAGEMASK(model_.State(node));
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  // The control knows of no child items here and would draw no button, so it is told that there
  // are children.
  if (!model_.Children(node).empty() && !ChildrenHeld(node)) {
    insert.item.mask |= TVIF_CHILDREN;
    insert.item.cChildren = 1;
  }
  if (items_.size() <= static_cast<size_t>(node)) items_.resize(node + 1, nullptr);
  items_[node] = TreeView_InsertItem(wnd_, &insert);
}

// Roots are at level 0. With 64 held levels the children of a node at level 62 are held (63 < 64),
// those of a node at level 63 are not (64 < 64 fails) unless the node has been opened.
bool CheckTreeView::ChildrenHeld(NodeId node) const {
  return model_.Level(node) + 1 < heldLevels_ || (static_cast<size_t>(node) < opened_.size() && opened_[node]);
}

// Needs an item for the node itself, since the children are inserted below it. Once opened_ is
// set, ChildrenHeld is true: a second call does nothing, and children added later go straight into
// the control.
void CheckTreeView::Open(NodeId node) {
  if (!wnd_ || !model_.IsNode(node) || !ItemOf(node) || ChildrenHeld(node)) return;
  if (opened_.size() <= static_cast<size_t>(node)) opened_.resize(node + 1, false);
  opened_[node] = true;
  for (NodeId child : model_.Children(node)) Insert(child);
}

void CheckTreeView::Reveal(NodeId node) {
  std::vector<NodeId> hidden;  // the node and its ancestors without an item, deepest first
  for (NodeId up = node; up != CheckTreeModel::kNoNode && !ItemOf(up); up = model_.Parent(up)) hidden.push_back(up);
  // Opened from the top down, because Open needs the item that the step before has made. If A has
  // an item and B, C and D below it have none, hidden is D, C, B and the calls open A, B and C.
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) Open(model_.Parent(*it));
}

// Has to run before the control's own procedure, which can expand a node only if its child items
// are there. One level is enough, as each new child with children of its own brings a button.
void CheckTreeView::OpenBeforeInput(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TVM_EXPAND:
      // TVE_TOGGLE (3) contains the bit of TVE_EXPAND (2) and so opens the node too; TVE_COLLAPSE
      // (1) does not.
      if (wp & TVE_EXPAND) Open(reinterpret_cast<HTREEITEM>(lp));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TVHITTESTINFO hit{};
      hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (HTREEITEM item = TreeView_HitTest(wnd_, &hit)) Open(item);
      break;
    }
    case WM_KEYDOWN:
      if (wp == VK_RIGHT || wp == VK_ADD || wp == VK_MULTIPLY || wp == VK_RETURN) Open(TreeView_GetSelection(wnd_));
      break;
    default:
      break;
  }
}

// Relies on the model still listing the children of the node. Deleting the item takes its child
// items along, so only the ids remain to be cleared. The walk uses a list of its own instead of
// recursion, so a very deep chain cannot exhaust the stack.
void CheckTreeView::NodeRemoving(NodeId node) {
  if (HTREEITEM item = ItemOf(node); wnd_ && item) TreeView_DeleteItem(wnd_, item);
  // The subtree's ids stay in the model: no stale item may answer for them.
  std::vector<NodeId> pending{node};
  while (!pending.empty()) {
    const NodeId gone = pending.back();
    pending.pop_back();
    if (static_cast<size_t>(gone) < items_.size()) items_[gone] = nullptr;
    if (static_cast<size_t>(gone) < opened_.size()) opened_[gone] = false;
    const auto& children = model_.Children(gone);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

// A node without an item can be skipped, because Insert reads its current state from the model.
void CheckTreeView::StateChanged(NodeId node) {
  if (HTREEITEM item = ItemOf(node); wnd_ && item) SetStateImage(wnd_, item, model_.State(node));
}

void CheckTreeView::UpdateBegun() {
  if (wnd_) SendMessageW(wnd_, WM_SETREDRAW, FALSE, 0);
}

void CheckTreeView::UpdateEnded() {
  if (!wnd_) return;
  SendMessageW(wnd_, WM_SETREDRAW, TRUE, 0);
  // Turning redraw on again does not repaint what changed in the meantime.
  InvalidateRect(wnd_, nullptr, TRUE);
}

void CheckTreeView::ExpandRequested(NodeId node, bool wholeSubtree) {
  if (!wnd_) return;
  Reveal(node);
  if (!wholeSubtree) {
    TreeView_Expand(wnd_, ItemOf(node), TVE_EXPAND);
    return;
  }
  // Children before their parents: expanding a node that is still hidden
  // costs little, while every expansion of a visible one re-lays the tree.
  // Only what the control holds: a deeper node waits to be opened.
  std::vector<std::pair<NodeId, bool>> pending{{node, false}};
  // Each node with held children is met twice: first it is put back marked true with its children
  // on top, then it is expanded when they are done. For A with children B and C, and D below B,
  // the leaves C and D are skipped, B is expanded, then A.
  while (!pending.empty()) {
    auto [next, childrenDone] = pending.back();
    pending.pop_back();
    const auto& children = model_.Children(next);
    if (children.empty() || !ChildrenHeld(next)) continue;
    if (childrenDone) {
      TreeView_Expand(wnd_, ItemOf(next), TVE_EXPAND);
      continue;
    }
    pending.emplace_back(next, true);
    for (NodeId child : children) pending.emplace_back(child, false);
  }
}

void CheckTreeView::TopNodeRequested(NodeId node) {
  Reveal(node);
  if (HTREEITEM item = ItemOf(node); wnd_ && item) TreeView_SelectSetFirstVisible(wnd_, item);
}

LRESULT CALLBACK CheckTreeView::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<CheckTreeView*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  const WNDPROC treeProc = view->treeProc_;
  // The last message of the window. Detaching here makes later reports of the model skip the
  // control.
  if (msg == WM_NCDESTROY) {
    view->Detach();
    return CallWindowProcW(treeProc, wnd, msg, wp, lp);
  }
  try {
    view->OpenBeforeInput(msg, wp, lp);
    if (view->OnMessage(msg, wp, lp)) return 0;
  } catch (const std::exception& e) {
    // A change handler failed; the click itself is done. Nothing may leave a window procedure.
    OutputDebugStringA(e.what());
  }
  const LRESULT result = CallWindowProcW(treeProc, wnd, msg, wp, lp);
  // Done after the control has handled the message, because the new images are drawn from its
  // theme and background colour.
  if (msg == WM_THEMECHANGED || msg == WM_SYSCOLORCHANGE) view->ReplaceStateImages();
  return result;
}

bool CheckTreeView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnButtonDown(lp);
    case WM_KEYDOWN:
      if (wp != VK_SPACE) return false;
      if (NodeId node = SelectedNode(); node != CheckTreeModel::kNoNode) model_.Click(node);
      return true;
    case WM_CHAR:
      return wp == L' ';  // no incremental search (and no beep) for the space that toggled
    default:
      return false;
  }
}

// Takes only clicks on the box; others go on to the control. The second press of a double click
// counts as a click of its own, so two quick clicks toggle twice.
bool CheckTreeView::OnButtonDown(LPARAM lp) {
  TVHITTESTINFO hit{};
  hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  TreeView_HitTest(wnd_, &hit);
  if (!hit.hItem || !(hit.flags & TVHT_ONITEMSTATEICON)) return false;
  // The control does not get to see this click and so cannot take the focus itself.
  SetFocus(wnd_);
  model_.Click(NodeOf(hit.hItem));
  return true;
}

void CheckTreeView::ReplaceStateImages() {
  if (!wnd_) return;
  HIMAGELIST old = images_;
  images_ = CreateCheckStateImages(wnd_);
  // The new list is set before the old one is destroyed, so the control does not refer to a freed
  // list in between.
  TreeView_SetImageList(wnd_, images_, TVSIL_STATE);
  if (old) ImageList_Destroy(old);
}

// Reached from both WM_NCDESTROY and the destructor; the second call finds wnd_ null and returns.
void CheckTreeView::Detach() {
  if (!wnd_) return;
  if (GetWindowLongPtrW(wnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CheckTreeView::WindowProc))
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProc_));
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, 0);
  wnd_ = nullptr;
  items_.clear();
  opened_.clear();
}
