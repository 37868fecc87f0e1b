/*
 * Loads icons from the program's resources and wraps a common-controls image list that does
 * nothing, or reports empty, until Create has made one.
 */
#include "ImageList.h"

#include "Application.h"
#include "Win32Error.h"

namespace Ui {

ScopedIcon LoadIconResource(UINT id, int size) {
  return ScopedIcon(static_cast<HICON>(
      LoadImageW(Application::Instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

void ImageList::Create(int size, int initialCount) {
  // The old list goes first, so after a failed Create the object is empty rather than holding its
  // former images.
  Reset();
  list_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, initialCount, 4);
  if (!list_) ThrowLastError("ImageList_Create");
}

void ImageList::Reset() {
  if (list_) ImageList_Destroy(list_);
  list_ = nullptr;
}

int ImageList::Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

void ImageList::SetBackgroundColor(COLORREF color) const {
  if (list_) ImageList_SetBkColor(list_, color);
}

bool ImageList::AddIcon(HICON icon) const { return list_ && icon && ImageList_AddIcon(list_, icon) >= 0; }

// ImageList_GetIcon creates an icon the caller must destroy, hence the owning return type.
ScopedIcon ImageList::GetIcon(int index) const {
  if (!list_ || index < 0 || index >= Count()) return ScopedIcon();
  return ScopedIcon(ImageList_GetIcon(list_, index, ILD_NORMAL));
}

}  // namespace Ui
