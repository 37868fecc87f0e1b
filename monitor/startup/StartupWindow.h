#pragma once
// TFRM_Logo, the logo window: karumoa.exe's start-up splash, and the version
// window of the help menu. Its tag tells the mode: in version mode a click
// closes it and F1 starts the version information program; the splash
// ignores both. A small logo waits hidden on it for a smaller picture.
#include <windows.h>

#include "Controls.h"
#include "ScopedHandle.h"
#include "SplashWindow.h"

enum class LogoTag { Splash = 0, Version = 1 };

class TFRM_Logo : public Ui::SplashWindow {
 public:
  static constexpr int kWidth = 498;  // the logo picture, design pixels
  static constexpr int kHeight = 329;
  static constexpr UINT IDC_SMALL_LOGO = 11;

  explicit TFRM_Logo(LogoTag tag);

  LogoTag Tag() const { return tag_; }
  std::wstring VersionText() const { return LBL_Version.Text(); }

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnDpiChanged(UINT dpi) override;
  void PaintPicture(HDC dc, const RECT& client) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSmallLogoIcon();

  LogoTag tag_;
  Ui::Label LBL_Version;
  Ui::Picture IMG_SmallLogo;
  ScopedIcon smallLogo_;  // the picture control shows it but does not own it
};
