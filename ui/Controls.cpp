#include "Controls.h"

#include <commctrl.h>

#include <string>

#include "Application.h"
#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {

void Control::CreateControl(HWND parent, const wchar_t* className, UINT id, std::wstring_view text, DWORD style,
                            DWORD exStyle, const Bounds& bounds) {
  const UINT dpi = WindowDpi(parent);
  const HWND control = CreateWindowExW(exStyle, className, std::wstring(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                       ScaleForDpi(bounds.left, dpi), ScaleForDpi(bounds.top, dpi),
                                       ScaleForDpi(bounds.width, dpi), ScaleForDpi(bounds.height, dpi), parent,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), Application::Instance(),
                                       nullptr);
  if (!control) ThrowLastError("CreateWindowEx");
  Attach(control);
  SetFont(UiFont(dpi));
}

void Label::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, Align align) {
  const DWORD alignStyle = align == Align::Right ? SS_RIGHT : align == Align::Center ? SS_CENTER : SS_LEFT;
  CreateControl(parent, L"STATIC", id, text, alignStyle | SS_NOPREFIX, 0, bounds);
}

void Button::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, bool isDefault) {
  CreateControl(parent, L"BUTTON", id, text, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, bounds);
}

void Edit::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds) {
  CreateControl(parent, L"EDIT", id, text, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds);
}

void StatusBar::Create(HWND parent, UINT id) {
  CreateControl(parent, STATUSCLASSNAMEW, id, L"", CCS_BOTTOM, 0, {});
  // The bar takes its height from its font when it is next sized.
  SendMessageW(hwnd_, WM_SIZE, 0, 0);
}

}  // namespace Ui
