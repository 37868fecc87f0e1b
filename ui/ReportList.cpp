/*
 * Wraps a single-selection list view in report mode, with the control itself as the only store of
 * rows and columns. Columns are added after creation, then rows are appended and changed by index.
 */
#include "ReportList.h"

#include <commctrl.h>

#include <string>

namespace Ui {

void ReportList::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateControl(parent, WC_LISTVIEWW, id, L"",
                WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, WS_EX_CLIENTEDGE,
                bounds);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

// The new column's index is the header's current item count, so columns line up in call order: the
// first call gets 0, the second 1.
void ReportList::AddColumn(std::wstring_view title, int width) const {
  std::wstring text(title);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = text.data();
  column.cx = Px(width);
  column.iSubItem = Header_GetItemCount(ListView_GetHeader(hwnd_));
  ListView_InsertColumn(hwnd_, column.iSubItem, &column);
}

void ReportList::SetImages(HIMAGELIST images) const { ListView_SetImageList(hwnd_, images, LVSIL_SMALL); }

void ReportList::Clear() const { ListView_DeleteAllItems(hwnd_); }

int ReportList::AddRow(std::wstring_view first, std::wstring_view second) const {
  std::wstring text(first);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = RowCount();
  item.pszText = text.data();
  item.iImage = -1;
  const int row = ListView_InsertItem(hwnd_, &item);
  // The insertion fills only column 0; the second text needs an existing row, so it is skipped
  // when the insertion returned -1.
  if (row >= 0) SetText(row, 1, second);
  return row;
}

void ReportList::SetText(int row, int column, std::wstring_view text) const {
  std::wstring copy(text);
  ListView_SetItemText(hwnd_, row, column, copy.data());
}

void ReportList::SetImage(int row, int image) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image;
  ListView_SetItem(hwnd_, &item);
}

int ReportList::RowCount() const { return ListView_GetItemCount(hwnd_); }

// FALSE refuses a partly visible row, so the list scrolls until the row shows whole.
void ReportList::EnsureVisible(int row) const { ListView_EnsureVisible(hwnd_, row, FALSE); }

}  // namespace Ui
