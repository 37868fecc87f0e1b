/*
 * Runs a report-style list view in two modes: one stores its rows in the control, the other keeps
 * only a row count and asks the parent for the texts. Both are created through CreateWithStyle,
 * which also keeps the column descriptions. Those serve later to rescale the widths and to limit
 * how many cells a new row takes.
 */
#include "ReportView.h"

#include <commctrl.h>

namespace Ui {

void ReportView::Create(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns, bool gridLines) {
  CreateWithStyle(parent, id, bounds, std::move(columns), LVS_SINGLESEL, gridLines);
}

void ReportView::CreateVirtual(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns) {
  CreateWithStyle(parent, id, bounds, std::move(columns), LVS_SINGLESEL | LVS_OWNERDATA, false);
}

// With no flags passed, the control repaints the rows in view, so a new count also makes it ask
// for the visible texts again.
void ReportView::SetVirtualRowCount(int rows) const { ListView_SetItemCountEx(hwnd_, rows, 0); }

void ReportView::CreateWithStyle(HWND parent, UINT id, const Bounds& bounds, std::vector<Column> columns, DWORD style,
                                 bool gridLines) {
  CreateControl(parent, WC_LISTVIEWW, id, L"", WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | style,
                WS_EX_CLIENTEDGE, bounds);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_SUBITEMIMAGES |
                                               (gridLines ? LVS_EX_GRIDLINES : 0));
  // Moved into the member before the loop, because the titles are handed over as writable buffers
  // and the widths are needed again by ScaleColumns.
  columns_ = std::move(columns);
  for (size_t i = 0; i < columns_.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = columns_[i].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = Px(columns_[i].width);
    column.pszText = columns_[i].title.data();
    ListView_InsertColumn(hwnd_, static_cast<int>(i), &column);
  }
}

// Works from the stored design widths, not the current ones, so repeated DPI changes add no
// rounding error; a width the user dragged is replaced.
void ReportView::ScaleColumns() const {
  for (size_t i = 0; i < columns_.size(); ++i) ListView_SetColumnWidth(hwnd_, static_cast<int>(i), Px(columns_[i].width));
}

void ReportView::SetImages(HIMAGELIST images) const { ListView_SetImageList(hwnd_, images, LVSIL_SMALL); }

void ReportView::Clear() const { ListView_DeleteAllItems(hwnd_); }

int ReportView::AddRow(const std::vector<std::wstring>& cells) const {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = RowCount();
  item.iImage = I_IMAGENONE;  // -1 would ask the parent for the picture
  std::wstring first = cells.empty() ? std::wstring() : cells[0];
  item.pszText = first.data();
  const int row = ListView_InsertItem(hwnd_, &item);
  if (row < 0) return row;
  // Cell 0 went in with the row itself. With 3 columns and 5 cells this sets columns 1 and 2 and
  // stops.
  for (size_t i = 1; i < cells.size() && i < columns_.size(); ++i) SetCell(row, static_cast<int>(i), cells[i]);
  return row;
}

void ReportView::SetCell(int row, int column, std::wstring_view text) const {
  std::wstring copy(text);
  ListView_SetItemText(hwnd_, row, column, copy.data());
}

void ReportView::SetImage(int row, int image) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image < 0 ? I_IMAGENONE : image;
  ListView_SetItem(hwnd_, &item);
}

void ReportView::EnsureVisible(int row) const { ListView_EnsureVisible(hwnd_, row, FALSE); }

// Multiple selection is the list view's default, so clearing the single-selection bit is enough.
// The control must already exist.
void ReportView::AllowManySelected() const {
  SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_SINGLESEL));
}

std::vector<int> ReportView::SelectedRows() const {
  std::vector<int> rows;
  // The search excludes its starting row: -1 begins before row 0, and each hit starts the next
  // search until -1 ends it.
  for (int row = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(hwnd_, row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

int ReportView::SelectedRow() const { return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); }

void ReportView::SelectRow(int row) const {
  // Index -1 addresses all rows. Clearing them first matters when many may be selected, as the new
  // row would otherwise join the old selection; a negative row stops here with nothing selected.
  ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row >= 0) ListView_SetItemState(hwnd_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int ReportView::RowCount() const { return ListView_GetItemCount(hwnd_); }

std::wstring ReportView::Cell(int row, int column) const {
  std::wstring text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  // The message returns the number of characters copied, without the terminator, which trims the
  // buffer to the text. At most 1023 characters fit.
  const auto length = SendMessageW(hwnd_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace Ui
