#pragma once
// A read-only list of rows in columns (a list view in report mode), each row
// with an optional picture in front of its first column.
#include <windows.h>
#include <commctrl.h>

#include <string_view>

#include "Controls.h"

namespace Ui {

class ReportList : public Control {
 public:
  void Create(HWND parent, UINT id, const Bounds& bounds);
  // Width in design pixels.
  void AddColumn(std::wstring_view title, int width) const;
  // The row pictures; the caller keeps the list alive.
  void SetImages(HIMAGELIST images) const;

  void Clear() const;
  // Appends a row with the texts of the first two columns; its index.
  int AddRow(std::wstring_view first, std::wstring_view second) const;
  void SetText(int row, int column, std::wstring_view text) const;
  // The row's picture; -1 shows none.
  void SetImage(int row, int image) const;
  int RowCount() const;
  // Scrolls the list so that the row can be seen.
  void EnsureVisible(int row) const;
};

}  // namespace Ui
