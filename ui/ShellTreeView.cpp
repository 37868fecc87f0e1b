/*
 * Shows the shell's folder hierarchy in a tree view hosted by a frame window, reading each
 * folder's children only when it is first expanded. Every tree item carries the address of a Node
 * with the folder's absolute item list, while nodes_ owns the Node. The tree's notifications drive
 * both ends of that life: expanding lists and inserts children, deleting an item erases its Node.
 * Refreshing a folder drops its children and lets the same expansion path read them again.
 */
#include "ShellTreeView.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {
namespace {

constexpr wchar_t kClassName[] = L"KarumoaShellTree";
constexpr UINT kTreeId = 1;

// The shell folder of an absolute item list (the desktop for an empty one).
bool BindFolder(LPCITEMIDLIST pidl, ComPtr<IShellFolder>& folder) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.Out()))) return false;
  // An empty item list stands for the desktop itself, which cannot be reached by binding from the
  // desktop, so the desktop folder is shared out directly.
  if (!pidl || pidl->mkid.cb == 0) {
    folder.Share(desktop.Get());
    return true;
  }
  return SUCCEEDED(desktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder.Out())));
}

struct ShellLook {
  std::wstring name;
  int icon = 0;
  int openIcon = 0;
};

ShellLook LookOf(LPCITEMIDLIST pidl) {
  ShellLook look;
  SHFILEINFOW info{};
  const UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info, flags | SHGFI_DISPLAYNAME)) {
    look.name = info.szDisplayName;
    look.icon = info.iIcon;
  }
  // The closed icon stands in when the shell gives no open one, so a selected node still has a
  // picture.
  look.openIcon = look.icon;
  if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info, flags | SHGFI_OPENICON))
    look.openIcon = info.iIcon;
  return look;
}

struct Child {
  ScopedPidl relative;
  bool hasChildren = false;
};

}  // namespace

ShellTreeView::~ShellTreeView() {
  // While the frame still answers, so every node is freed through TVN_DELETEITEM.
  if (tree_) TreeView_DeleteAllItems(tree_);
}

void ShellTreeView::Create(HWND parent, UINT id, const Bounds& bounds, bool includeHidden) {
  includeHidden_ = includeHidden;
  // Comes before the first shell call, and is a member so that the apartment lasts beyond this
  // method.
  com_ = std::make_unique<ComApartment>();
  // The frame passes the keyboard focus on to the tree (WS_EX_CONTROLPARENT).
  CreateHandle(ClassInfo{kClassName}, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, bounds,
               parent, id);
  RECT client;
  GetClientRect(hwnd_, &client);
  tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS |
                              TVS_DISABLEDRAGDROP,
                          0, 0, client.right, client.bottom, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTreeId)), GetModuleHandleW(nullptr), nullptr);
  if (!tree_) ThrowLastError("cannot create the shell folder tree");
  // A replaced procedure rather than SetWindowSubclass, as CheckTreeView does:
  // Wine looks the latter up in a window property on every message.
  // The control's own procedure is kept in its user data.
  SetWindowLongPtrW(tree_, GWLP_USERDATA, GetWindowLongPtrW(tree_, GWLP_WNDPROC));
  // The user data is filled before the procedure is replaced, because TreeProc reads the original
  // from there on its very first message.
  SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShellTreeView::TreeProc));
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(WindowDpi(hwnd_))), FALSE);

  // The system's list of small icons belongs to the shell; a tree view never destroys its lists.
  SHFILEINFOW info{};
  // With SHGFI_USEFILEATTRIBUTES the name need not exist on disk. The returned handle is the
  // system image list, the one that the icon indices from LookOf refer to.
  const auto icons = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (icons) TreeView_SetImageList(tree_, icons, TVSIL_NORMAL);

  LPITEMIDLIST desktop = nullptr;
  if (FAILED(SHGetFolderLocation(nullptr, CSIDL_DESKTOP, nullptr, 0, &desktop))) return;
  // The root is declared to have children so that it can be expanded; the expansion then sends the
  // notification that fills it.
  HTREEITEM root = Insert(TVI_ROOT, ScopedPidl(desktop), true);
  TreeView_Expand(tree_, root, TVE_EXPAND);
  TreeView_SelectItem(tree_, root);
}

// Takes ownership of the item list, which must be absolute because the icon lookup, later binding
// and SelectedPath all start from the desktop. Returns null when the tree refuses the item.
HTREEITEM ShellTreeView::Insert(HTREEITEM parent, ScopedPidl pidl, bool hasChildren) {
  const ShellLook look = LookOf(pidl.Get());
  auto node = std::make_unique<Node>();
  node->pidl = std::move(pidl);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(look.name.c_str());
  insert.item.iImage = look.icon;
  insert.item.iSelectedImage = look.openIcon;
  insert.item.cChildren = hasChildren ? 1 : 0;
  insert.item.lParam = reinterpret_cast<LPARAM>(node.get());
  HTREEITEM item = TreeView_InsertItem(tree_, &insert);
  // Only an item that exists gets its Node stored; after a failed insertion the local pointer
  // frees it. The map holds pointers, so the address kept in the tree stays valid as the map
  // grows.
  if (item) nodes_.emplace(node.get(), std::move(node));
  return item;
}

ShellTreeView::Node* ShellTreeView::NodeOf(HTREEITEM item) const {
  if (!item) return nullptr;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  if (!TreeView_GetItem(tree_, &tv)) return nullptr;
  return reinterpret_cast<Node*>(tv.lParam);
}

// Fills a node once; further expansions return at the listed flag until RefreshSelected clears it.
// A folder that cannot be opened is treated as having no children.
void ShellTreeView::ListChildren(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (!node || node->listed) return;
  node->listed = true;

  ComPtr<IShellFolder> folder;
  ComPtr<IEnumIDList> entries;
  const SHCONTF flags = SHCONTF_FOLDERS | (includeHidden_ ? SHCONTF_INCLUDEHIDDEN : 0);
  std::vector<Child> children;
  // Compared with S_OK rather than tested for success, since EnumObjects may return S_FALSE, a
  // success code, without an enumerator.
  if (BindFolder(node->pidl.Get(), folder) && folder->EnumObjects(hwnd_, flags, entries.Out()) == S_OK && entries) {
    LPITEMIDLIST next = nullptr;
    while (entries->Next(1, &next, nullptr) == S_OK) {
      // Owned at once, so an entry skipped below is freed as well.
      ScopedPidl relative(next);
      // Goes in as the attributes asked about and comes back with those that hold, which is why
      // both are tested afterwards.
      SFGAOF attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
      LPCITEMIDLIST one = relative.Get();
      if (FAILED(folder->GetAttributesOf(1, &one, &attributes)) || !(attributes & SFGAO_FOLDER)) continue;
      children.push_back({std::move(relative), (attributes & SFGAO_HASSUBFOLDER) != 0});
    }
  }
  // The shell's own order, as its windows show a folder.
  std::stable_sort(children.begin(), children.end(), [&](const Child& a, const Child& b) {
    // CompareIDs puts a signed 16-bit order in the low word of its result: 0xFFFF becomes -1 as a
    // short, so a comes first. Without the cast it would read as 65535.
    return static_cast<short>(HRESULT_CODE(folder->CompareIDs(0, a.relative.Get(), b.relative.Get()))) < 0;
  });
  for (const Child& child : children)
    Insert(item, ScopedPidl(ILCombine(node->pidl.Get(), child.relative.Get())), child.hasChildren);
  // The expand button was shown on the strength of an earlier hint; with nothing listed it is
  // taken away.
  if (children.empty()) {
    TVITEMW tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    tv.cChildren = 0;
    TreeView_SetItem(tree_, &tv);
  }
}

std::wstring ShellTreeView::SelectedPath() const {
  const Node* node = tree_ ? NodeOf(TreeView_GetSelection(tree_)) : nullptr;
  if (!node) return {};
  wchar_t path[MAX_PATH] = {};
  // Folders without a file system path, such as purely virtual ones, give an empty string, just
  // like no selection.
  if (!SHGetPathFromIDListW(node->pidl.Get(), path)) return {};
  return path;
}

// Reads the selected folder afresh and keeps it open if it was. The item and its own Node stay;
// only what lies below them is removed, and each removal frees its Node through TVN_DELETEITEM.
void ShellTreeView::RefreshSelected() {
  HTREEITEM item = tree_ ? TreeView_GetSelection(tree_) : nullptr;
  Node* node = NodeOf(item);
  if (!node) return;
  const bool expanded = (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  // Collapsing with a reset forgets that the node was ever expanded, so the
  // next expansion asks for its children again.
  TreeView_Expand(tree_, item, TVE_COLLAPSE | TVE_COLLAPSERESET);
  while (HTREEITEM child = TreeView_GetChild(tree_, item)) TreeView_DeleteItem(tree_, child);
  node->listed = false;
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN | TVIF_STATE;
  tv.hItem = item;
  tv.cChildren = 1;  // until it is listed again
  tv.state = 0;
  // Clearing the expanded-once bit matters: the tree sends no expanding notification for an item
  // that still has it, and the children would never be listed.
  tv.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  TreeView_SetItem(tree_, &tv);
  if (expanded) TreeView_Expand(tree_, item, TVE_EXPAND);
}

// The tree's own procedure comes after this one: a right button pressed on
// a node selects it first (the click's own position, not the cursor's).
LRESULT CALLBACK ShellTreeView::TreeProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  const auto treeProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (msg == WM_RBUTTONDOWN) {
    TVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    TreeView_HitTest(wnd, &hit);
    // A hit on the indent, the expand button or the space beside the label does not change the
    // selection.
    if (hit.hItem && (hit.flags & TVHT_ONITEM)) TreeView_SelectItem(wnd, hit.hItem);
  } else if (msg == WM_NCDESTROY) {
    // The original procedure goes back in before the window's last message is passed on.
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProc));
  }
  return CallWindowProcW(treeProc, wnd, msg, wp, lp);
}

// Returns true when the notification is dealt with, with the answer in result; otherwise the base
// class gets it. Once WM_DESTROY has cleared tree_, the tree's remaining notifications no longer
// match, and nodes still held go with the map.
bool ShellTreeView::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != tree_) return false;
  switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& expanding = reinterpret_cast<const NMTREEVIEWW&>(header);
      if (expanding.action & TVE_EXPAND) ListChildren(expanding.itemNew.hItem);
      // FALSE lets the expansion go ahead, now with the children in place.
      result = FALSE;
      return true;
    }
    case TVN_DELETEITEMW: {
      const auto& deleted = reinterpret_cast<const NMTREEVIEWW&>(header);
      nodes_.erase(reinterpret_cast<const Node*>(deleted.itemOld.lParam));
      result = 0;
      return true;
    }
    case NM_RCLICK:
      result = TRUE;  // selected already (TreeProc); no menu
      return true;
    default:
      return false;
  }
}

LRESULT ShellTreeView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
      break;
    }
    case WM_SIZE:
      // The tree fills the frame's client area; the check covers sizes that arrive before the tree
      // is created.
      if (tree_) MoveWindow(tree_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFONT:
      if (tree_) SendMessageW(tree_, WM_SETFONT, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return tree_ ? SendMessageW(tree_, WM_GETFONT, 0, 0) : 0;
    case WM_SETFOCUS:
      if (tree_) SetFocus(tree_);
      return 0;
    case WM_DESTROY:
      // The tree goes with the frame; its handle may soon name another window.
      tree_ = nullptr;
      break;
    default:
      break;
  }
  return CustomWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace Ui
