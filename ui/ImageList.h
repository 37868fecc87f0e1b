#pragma once
// Owned image handles: an icon and an image list, each destroyed with its object.
#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace Ui {

class UniqueIcon {
 public:
  UniqueIcon() = default;
  explicit UniqueIcon(HICON icon) : icon_(icon) {}
  ~UniqueIcon() { Reset(); }
  UniqueIcon(UniqueIcon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  UniqueIcon& operator=(UniqueIcon&& other) noexcept {
    if (this != &other) {
      Reset();
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }
  UniqueIcon(const UniqueIcon&) = delete;
  UniqueIcon& operator=(const UniqueIcon&) = delete;

  HICON Get() const { return icon_; }
  explicit operator bool() const { return icon_ != nullptr; }
  void Reset(HICON icon = nullptr) {
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

// An icon resource of the program at a size in pixels; empty when missing.
UniqueIcon LoadIconResource(UINT id, int size);

class ImageList {
 public:
  ImageList() = default;
  ~ImageList() { Reset(); }
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  // A 32-bit list with masks for square images of size pixels; throws Win32Error.
  void Create(int size, int initialCount);
  void Reset();

  HIMAGELIST Handle() const { return list_; }
  int Count() const;
  void SetBackgroundColor(COLORREF color) const;
  // Appends a copy of the icon; false when it cannot be added.
  bool AddIcon(HICON icon) const;
  // A new icon made from image index; empty for an index out of range.
  UniqueIcon GetIcon(int index) const;

 private:
  HIMAGELIST list_ = nullptr;
};

}  // namespace Ui
