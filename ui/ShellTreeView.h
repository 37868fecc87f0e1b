#pragma once
// The shell's folder tree from which the user picks a folder: rooted at the
// desktop, with the shell's names and small icons, folders only (hidden ones
// on request), no lines at the root. A node's children are listed when it is
// first expanded, so drives and deep folders cost nothing until the user
// opens them. A right click selects a node as a left click does. The tree
// does not follow changes on disk by itself; RefreshSelected lists the
// selected node's children again.
//
// The window is a frame holding the tree-view control, so the control's
// notifications are handled here and no host has to pass them on. Virtual
// folders (the computer, the network) have no file-system path.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "Com.h"
#include "ScopedHandle.h"
#include "Window.h"

namespace Ui {

class ShellTreeView : public CustomWindow {
 public:
  ShellTreeView() = default;
  ~ShellTreeView() override;

  // Makes the frame and the tree and lists the desktop; throws Win32Error.
  void Create(HWND parent, UINT id, const Bounds& bounds, bool includeHidden);

  HWND Tree() const { return tree_; }
  // The selected folder's file-system path (no trailing backslash but for a
  // drive root); empty when nothing is selected or the folder is virtual.
  std::wstring SelectedPath() const;
  // Lists the selected node's children again, keeping it selected and, when
  // it was, expanded.
  void RefreshSelected();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Node {
    ScopedPidl pidl;  // absolute; empty for the desktop
    bool listed = false;
  };

  HTREEITEM Insert(HTREEITEM parent, ScopedPidl pidl, bool hasChildren);
  Node* NodeOf(HTREEITEM item) const;
  void ListChildren(HTREEITEM item);
  bool OnNotify(const NMHDR& header, LRESULT& result);
  static LRESULT CALLBACK TreeProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  // Declared first, so it outlives every shell object below.
  std::unique_ptr<ComApartment> com_;
  HWND tree_ = nullptr;
  bool includeHidden_ = false;
  std::unordered_map<const Node*, std::unique_ptr<Node>> nodes_;
};

}  // namespace Ui
