#pragma once
// A check-box tree: a tree-view control, created as a child of a given
// window, that shows a CheckTreeModel with the state images 0-3. A click on a
// node's box or the space bar on the selected node changes its state through
// the model (which also tells the change handlers). The tree is read-only.
// The parent sets the font with WM_SETFONT as for any other control.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "CheckTreeModel.h"

class CheckTreeView final : private CheckTreeObserver {
 public:
  using NodeId = CheckTreeModel::NodeId;

  // Throws Win32Error when the control cannot be created.
  CheckTreeView(HWND parent, int controlId, const RECT& bounds, bool recursive = false);
  ~CheckTreeView() override;
  CheckTreeView(const CheckTreeView&) = delete;
  CheckTreeView& operator=(const CheckTreeView&) = delete;

  HWND Handle() const { return wnd_; }
  CheckTreeModel& Model() { return model_; }
  const CheckTreeModel& Model() const { return model_; }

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
  void ReplaceStateImages();
  void Detach();

  CheckTreeModel model_;
  HWND wnd_ = nullptr;
  WNDPROC treeProc_ = nullptr;  // the control's own procedure
  HIMAGELIST images_ = nullptr;
  std::vector<HTREEITEM> items_;  // by node id
};
