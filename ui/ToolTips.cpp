/*
 * Runs one tooltip window and registers controls with it. Create comes first, as Add does nothing
 * without the window. The form owns the window and may have destroyed it already, which is why the
 * destructor checks that it still exists.
 */
#include "ToolTips.h"

#include <commctrl.h>

#include <string>

#include "Application.h"
#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {

ToolTips::~ToolTips() {
  if (tips_ && IsWindow(tips_)) DestroyWindow(tips_);
}

void ToolTips::Create(HWND form) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, Application::Instance(), nullptr);
  if (!tips_) ThrowLastError("CreateWindowEx");
  SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(WindowDpi(form))), FALSE);
}

void ToolTips::Add(HWND control, std::wstring_view hint) const {
  if (!tips_ || !control) return;
  std::wstring text(hint);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // uId holds a window handle instead of a number, and the tooltip subclasses that control to see
  // its mouse messages, so nobody has to relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace Ui
