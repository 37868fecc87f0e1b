#pragma once
// TFRM_Logo, the logo window: karumoa.exe's start-up splash, and the version
// window of the help menu. Its tag tells the mode: in version mode a click
// closes it and F1 starts the version information program; the splash
// ignores both.
#include <windows.h>

#include "Controls.h"
#include "SplashWindow.h"

enum class LogoTag { Splash = 0, Version = 1 };

class TFRM_Logo : public Ui::SplashWindow {
 public:
  static constexpr int kWidth = 498;  // the logo picture, design pixels
  static constexpr int kHeight = 329;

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
  LogoTag tag_;
  Ui::Label LBL_Version;
};
