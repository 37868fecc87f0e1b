#pragma once
// The white band at the top of a wizard page: the page's title in bold, its
// subtitle below, and the maker's logo at the right. A double click on the
// logo is reported to the owner.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "Window.h"

namespace Ui {

class WizardHeader : public CustomWindow {
 public:
  static constexpr int kLogoSize = 48;  // design pixels

  // Bounds in design pixels relative to the parent; the caller keeps the logo alive.
  void Create(HWND parent, UINT id, const Bounds& bounds, HICON logo);
  void SetTitles(std::wstring_view title, std::wstring_view subtitle);
  void SetOnLogoDoubleClick(std::function<void()> handler) { onLogoDoubleClick_ = std::move(handler); }

  const std::wstring& Title() const { return title_; }
  const std::wstring& Subtitle() const { return subtitle_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(HDC dc, const RECT& client) override;

 private:
  RECT LogoRect(const RECT& client) const;

  HICON logo_ = nullptr;
  std::wstring title_;
  std::wstring subtitle_;
  std::function<void()> onLogoDoubleClick_;
};

}  // namespace Ui
