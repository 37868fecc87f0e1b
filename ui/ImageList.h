#pragma once
// Images of the program: its icon resources, and an owned image list.
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "ScopedHandle.h"

namespace Ui {

// An icon resource of the program at a size in pixels; empty when missing.
ScopedIcon LoadIconResource(UINT id, int size);

class ImageList {
 public:
  ImageList() = default;
  ~ImageList() { Reset(); }
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ImageList(ImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
  ImageList& operator=(ImageList&& other) noexcept {
    if (this != &other) {
      Reset();
      list_ = std::exchange(other.list_, nullptr);
    }
    return *this;
  }

  // A 32-bit list with masks for square images of size pixels; throws Win32Error.
  void Create(int size, int initialCount);
  void Reset();

  HIMAGELIST Handle() const { return list_; }
  int Count() const;
  void SetBackgroundColor(COLORREF color) const;
  // Appends a copy of the icon; false when it cannot be added.
  bool AddIcon(HICON icon) const;
  // A new icon made from image index; empty for an index out of range.
  ScopedIcon GetIcon(int index) const;

 private:
  HIMAGELIST list_ = nullptr;
};

}  // namespace Ui
