/*
 * Puts a list view in report mode with one headerless column to use as a check list, its boxes
 * drawn by an extended style. Lines, check marks and selection live in the control alone. Without
 * a window the methods do nothing or return an empty answer, such as 0 lines or index -1.
 */
#include "CheckListBox.h"

#include <commctrl.h>

namespace Ui {

void CheckListBox::Create(HWND parent, UINT id, const Bounds& bounds) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  CreateControl(parent, WC_LISTVIEWW, id, L"",
                WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE,
                bounds);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  RECT client{};
  GetClientRect(hwnd_, &client);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // Room is left for a vertical scroll bar: a client width of 300 and a bar of 17 give a column of
  // 283.
  column.cx = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
  ListView_InsertColumn(hwnd_, 0, &column);
}

void CheckListBox::Clear() const {
  if (hwnd_) ListView_DeleteAllItems(hwnd_);
}

int CheckListBox::Add(std::wstring_view text, bool checked) const {
  if (!hwnd_) return -1;
  std::wstring caption(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = Count();
  item.pszText = caption.data();
  const int index = ListView_InsertItem(hwnd_, &item);
  // The check mark is a state image that the control assigns on insertion, so it can be set once
  // the line exists.
  if (index >= 0) ListView_SetCheckState(hwnd_, index, checked);
  return index;
}

void CheckListBox::Remove(int index) const {
  if (hwnd_) ListView_DeleteItem(hwnd_, index);
}

int CheckListBox::Count() const { return hwnd_ ? ListView_GetItemCount(hwnd_) : 0; }

std::wstring CheckListBox::Item(int index) const {
  if (!hwnd_) return {};
  std::wstring text(1024, L'\0');
  ListView_GetItemText(hwnd_, index, 0, text.data(), static_cast<int>(text.size()));
  text.resize(wcslen(text.c_str()));
  return text;
}

bool CheckListBox::Checked(int index) const { return hwnd_ && ListView_GetCheckState(hwnd_, index) != 0; }

void CheckListBox::SetChecked(int index, bool checked) const {
  if (hwnd_) ListView_SetCheckState(hwnd_, index, checked);
}

int CheckListBox::Selected() const { return hwnd_ ? ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED) : -1; }

void CheckListBox::Select(int index) const {
  if (!hwnd_) return;
  // Index -1 addresses every line. A negative argument therefore just clears the selection.
  ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (index >= 0) ListView_SetItemState(hwnd_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace Ui
