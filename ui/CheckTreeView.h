#pragma once
// A check-box tree: a tree-view control, created as a child of a given
// window, that shows a CheckTreeModel with the state images 0-3. A click on a
// node's box or the space bar on the selected node changes its state through
// the model (which also tells the change handlers). The tree is read-only.
// The parent sets the font with WM_SETFONT as for any other control.
//
// The control holds the nodes down to a given number of levels (kHeldLevels
// unless told otherwise); a deeper node goes into it when its parent is
// opened, by the user (a click, the keyboard, TVM_EXPAND) or by the program
// (Expand, ShowAtTop); expanding a whole subtree expands what the control
// holds. The control frees a subtree by recursion and, under Wine, looks up
// every item it is given among all it holds, so a damaged mail store whose
// folders chain 50,000 deep overflowed the stack when the tree was cleared or
// the window ended and took minutes to fill; nobody opens such a chain level
// by level. A tree shown with its top levels only (the folder tree) holds
// just those, so a My Documents of thousands of folders costs the control
// nothing until the user opens a folder.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "CheckTreeModel.h"

class CheckTreeView final : private CheckTreeObserver {
 public:
  using NodeId = CheckTreeModel::NodeId;

  // Throws Win32Error when the control cannot be created.
  CheckTreeView(HWND parent, int controlId, const RECT& bounds, bool recursive = false, int heldLevels = kHeldLevels);
  ~CheckTreeView() override;
  CheckTreeView(const CheckTreeView&) = delete;
  CheckTreeView& operator=(const CheckTreeView&) = delete;

  HWND Handle() const { return wnd_; }
  CheckTreeModel& Model() { return model_; }
  const CheckTreeModel& Model() const { return model_; }

  // Levels (1: the roots alone) the control holds without being opened.
  static constexpr int kHeldLevels = 64;

  // The node's item; nullptr for a node the control does not hold (yet).
  HTREEITEM ItemOf(NodeId node) const;
  NodeId NodeOf(HTREEITEM item) const;
  NodeId SelectedNode() const;

 private:
  void TreeCleared() override;
  void NodeAdded(NodeId node) override;
  void NodeRemoving(NodeId node) override;
  void StateChanged(NodeId node) override;
  void UpdateBegun() override;
  void UpdateEnded() override;
  void ExpandRequested(NodeId node, bool wholeSubtree) override;
  void TopNodeRequested(NodeId node) override;

  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  // True when the message was handled here.
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  bool OnButtonDown(LPARAM lp);
  // Puts the node into the control below its parent's item.
  void Insert(NodeId node);
  // True when the node's children belong in the control.
  bool ChildrenHeld(NodeId node) const;
  // Puts the children of the node's item into the control (once).
  void Open(NodeId node);
  void Open(HTREEITEM item) { Open(NodeOf(item)); }
  // Opens the node's ancestors, so the node has an item.
  void Reveal(NodeId node);
  // Opens whatever an input message is about to expand.
  void OpenBeforeInput(UINT msg, WPARAM wp, LPARAM lp);
  void ReplaceStateImages();
  void Detach();

  CheckTreeModel model_;
  int heldLevels_;
  HWND wnd_ = nullptr;
  WNDPROC treeProc_ = nullptr;  // the control's own procedure
  HIMAGELIST images_ = nullptr;
  std::vector<HTREEITEM> items_;  // by node id
  std::vector<bool> opened_;      // by node id: its children are in the control below the held levels
};
