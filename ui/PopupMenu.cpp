#include "PopupMenu.h"

#include <string>

#include "DeviceContext.h"
#include "Win32Error.h"

namespace Ui {

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
  if (!menu_) ThrowLastError("CreatePopupMenu");
}

PopupMenu::~PopupMenu() {
  DestroyMenu(menu_);
}

void PopupMenu::AddItem(UINT id, std::wstring_view caption) const {
  AppendMenuW(menu_, MF_STRING, id, std::wstring(caption).c_str());
}

void PopupMenu::AddSeparator() const { AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr); }

// Only the text changes; the item keeps its picture.
void PopupMenu::SetCaption(UINT id, std::wstring_view caption) const {
  std::wstring text(caption);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = text.data();
  SetMenuItemInfoW(menu_, id, FALSE, &item);
}

namespace {

// Menus draw a 32-bit bitmap with its alpha channel; an icon drawn onto a
// cleared 32-bit section keeps its transparency that way.
ScopedBitmap IconBitmap(HICON icon, int size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(WindowDC(nullptr).Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  const ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
  const SelectedObject selected(dc.Get(), bitmap.Get());
  DrawIconEx(dc.Get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  return bitmap;
}

}  // namespace

void PopupMenu::SetItemIcon(UINT id, HICON icon) {
  ScopedBitmap bitmap = icon ? IconBitmap(icon, GetSystemMetrics(SM_CXSMICON)) : ScopedBitmap();
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_BITMAP;
  item.hbmpItem = bitmap.Get();
  SetMenuItemInfoW(menu_, id, FALSE, &item);
  // The menu no longer shows the old picture: it can go.
  if (bitmap) itemBitmaps_[id] = std::move(bitmap);
  else itemBitmaps_.erase(id);
}

void PopupMenu::Enable(UINT id, bool enabled) const {
  EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace Ui
