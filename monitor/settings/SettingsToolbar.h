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
#include <string>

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

  // What the pictures are made of, asked on the window's thread: the support
  // library answers into one buffer.
  struct PictureSources {
    int size = 0;
    std::wstring browserFile;
    std::wstring mailFile;
  };
  // Loading them takes 100-200 ms under Wine, so they are made on a thread:
  // they belong to no window.
  struct Pictures {
    Ui::ImageList images;
    Ui::ImageList shadowImages;
    std::array<ScopedIcon, 4> panes;
    ScopedIcon logo;
  };
  static PictureSources PictureSourcesOf(const Ui::Window& form);
  static Pictures LoadPictures(const PictureSources& sources);

  // The toolbar shows the pictures, which it keeps from then on.
  void Create(const Ui::Window& form, Pictures pictures);

  HICON PanePicture(Picture picture) const { return pictures_.panes[picture].Get(); }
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
  Pictures pictures_;
};
