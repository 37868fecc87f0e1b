/*
 * Pairs a number field with an up-down control and converts between the field's text and an int.
 * Create makes both windows and must run first. The arrows write their position into the field,
 * but Value parses the text itself, so typed digits count like arrow clicks.
 */
#include "SpinEdit.h"

#include <commctrl.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#include "Application.h"
#include "Win32Error.h"

namespace Ui {

void SpinEdit::Create(HWND parent, UINT id, const Bounds& bounds) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&init);
  CreateControl(parent, L"EDIT", id, L"0", WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, WS_EX_CLIENTEDGE, bounds);
  // The arrows attach to the field's right edge and take their part of its width.
  arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                            WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                            0, 0, 0, 0, parent, nullptr, Application::Instance(), nullptr);
  if (!arrows_) ThrowLastError("CreateWindowEx");
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
  // Until a range is set, an up-down control runs from 100 down to 0, so this comes before the
  // first position.
  SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), static_cast<LPARAM>(INT_MAX));
  SendMessageW(arrows_, UDM_SETPOS32, 0, 0);
}

int SpinEdit::Value() const {
  const std::wstring text = Text();
  const wchar_t* begin = text.c_str();
  while (*begin == L' ') ++begin;
  wchar_t* end = nullptr;
  errno = 0;
  const long long value = std::wcstoll(begin, &end, 10);
  while (end && *end == L' ') ++end;
  // The whole text must be one number: " 12 " gives 12, while "", "12a" and "3000000000" give 0.
  if (end == begin || (end && *end) || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

void SpinEdit::SetValue(int value) const {
  if (arrows_) SendMessageW(arrows_, UDM_SETPOS32, 0, value);
  SetText(std::to_wstring(value));
}

}  // namespace Ui
