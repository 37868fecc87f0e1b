#pragma once
// The settings window's toolbar TB: "今すぐ実行", "オプション", "ウィザード",
// "最適化" and "ヘルプ" (which drops down the help menu PM_Help, with
// "バックアップを照合" above the help items), and at the
// right the logo picture. Also the pictures of the window: the toolbar's
// image list, whose entries 8 and 9 are the icons of the registered browser
// and mail program, and the four pane pictures taken from it.
#include <windows.h>

#include <array>
#include <functional>

#include "ImageList.h"
#include "PaintBox.h"
#include "PopupMenu.h"
#include "ScopedHandle.h"
#include "ToolBar.h"
#include "Window.h"

class SettingsToolbar {
 public:
  // The pane pictures, by pane.
  enum Picture { kFilesPicture, kFoldersPicture, kBrowserPicture, kMailPicture };

  // The image lists first: the toolbar shows them.
  void PrepareImages(const Ui::Window& form);
  void Create(const Ui::Window& form);

  HICON PanePicture(Picture picture) const { return panePictures_[picture].Get(); }
  // "今すぐ実行", "ウィザード", "最適化" and "バックアップを照合" are off while one of them runs.
  void EnableRunButtons(bool enabled) const;
  bool HandleNotify(const NMHDR& header, LRESULT& result) { return TB.HandleNotify(header, result); }
  const Ui::ToolBar& Bar() const { return TB; }

  std::function<void()> OnLogoDoubleClick;

 private:
  void PaintLogo(HDC dc, const RECT& client) const;

  Ui::ToolBar TB;
  Ui::PopupMenu PM_Help;
  Ui::PaintBox IMG_Logo;
  Ui::ImageList images_;
  Ui::ImageList shadowImages_;
  std::array<ScopedIcon, 4> panePictures_;
  ScopedIcon logoIcon_;
};
