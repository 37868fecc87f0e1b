/*
 * Creates the standard Windows controls and wraps their messages in small methods. Each Create
 * picks a window class and styles and goes through CreateControl, which scales the bounds, makes
 * the child window, attaches it and sets the font. State such as texts, check marks and selection
 * is kept by the controls themselves and asked for by message. Most methods test hwnd_ first, so
 * that they can be called without a window; ProgressBar::SetPosition sends its message without
 * that test.
 */
#include "Controls.h"

#include <commctrl.h>

#include <string>

#include "Application.h"
#include "DeviceContext.h"
#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {

// Bounds are given unscaled, since position and size are scaled here for the parent's dpi, and the
// font is chosen for the same dpi so that texts fit. The text is copied because a string_view need
// not end in a null character, which CreateWindowEx relies on. A failure throws before anything is
// attached.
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
  // SS_NOPREFIX shows an ampersand as it is instead of underlining the next character.
  CreateControl(parent, L"STATIC", id, text, alignStyle | SS_NOPREFIX, 0, bounds);
}

void EtchedLine::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateControl(parent, L"STATIC", id, L"", SS_ETCHEDHORZ, 0, bounds);
}

void TreeView::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateControl(parent, WC_TREEVIEWW, id, L"",
                WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE,
                bounds);
}

void Button::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, bool isDefault) {
  CreateControl(parent, L"BUTTON", id, text, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, bounds);
}

void Edit::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds) {
  CreateControl(parent, L"EDIT", id, text, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds);
}

void StatusBar::Create(HWND parent, UINT id) {
  // Empty bounds will do, as the bar places itself along the bottom edge of its parent.
  CreateControl(parent, STATUSCLASSNAMEW, id, L"", CCS_BOTTOM, 0, {});
  // The bar takes its height from its font when it is next sized.
  SendMessageW(hwnd_, WM_SIZE, 0, 0);
}

std::wstring StatusBar::Text() const {
  if (!hwnd_) return {};
  wchar_t text[1024] = {};
  const auto copied = SendMessageW(hwnd_, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  // The length reported is used only from 0 to 1023; anything else falls back to 1023, the most
  // that fits before the terminator. wcsnlen stops at the first null character in either case, so
  // the read stays inside the buffer.
  return std::wstring(text, wcsnlen(text, copied >= 0 && copied < 1024 ? static_cast<size_t>(copied) : 1023));
}

// Simple mode shows one text across the whole bar. It is stored apart from the texts of the parts,
// which reappear when EndPassingText leaves the mode.
void StatusBar::ShowPassingText(std::wstring_view text) const {
  if (!hwnd_) return;
  const std::wstring passing(text);
  SendMessageW(hwnd_, SB_SIMPLE, TRUE, 0);
  SendMessageW(hwnd_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(passing.c_str()));
}

void StatusBar::EndPassingText() const {
  if (hwnd_) SendMessageW(hwnd_, SB_SIMPLE, FALSE, 0);
}

bool StatusBar::ShowsPassingText() const { return hwnd_ && SendMessageW(hwnd_, SB_ISSIMPLE, 0, 0) != 0; }

void CheckBox::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds) {
  CreateControl(parent, L"BUTTON", id, text, WS_TABSTOP | BS_AUTOCHECKBOX, 0, bounds);
}

bool CheckBox::Checked() const { return hwnd_ && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) const {
  if (hwnd_) SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void GroupBox::Create(HWND parent, UINT id, std::wstring_view title, const Bounds& bounds) {
  CreateControl(parent, L"BUTTON", id, title, BS_GROUPBOX, 0, bounds);
}

// WS_GROUP opens a new group, and the buttons created after it without the style belong to it, so
// create the first one first and the others right behind it. Clicking one clears the rest of its
// group. Tab enters the group at one button, and the arrow keys move within it.
void RadioButton::Create(HWND parent, UINT id, std::wstring_view text, const Bounds& bounds, bool firstOfGroup) {
  CreateControl(parent, L"BUTTON", id, text, BS_AUTORADIOBUTTON | (firstOfGroup ? WS_GROUP | WS_TABSTOP : 0), 0,
                bounds);
}

bool RadioButton::Checked() const { return hwnd_ && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Unlike a click, this message leaves the other buttons of the group alone, so the caller has to
// uncheck the former choice.
void RadioButton::SetChecked(bool checked) const {
  if (hwnd_) SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Picture::Create(HWND parent, UINT id, const Bounds& bounds) {
  // SS_CENTERIMAGE centres the icon within the bounds, and SS_REALSIZEIMAGE keeps the control from
  // being resized to it.
  CreateControl(parent, L"STATIC", id, L"", SS_ICON | SS_REALSIZEIMAGE | SS_CENTERIMAGE, 0, bounds);
}

void Picture::SetIcon(HICON icon) const {
  if (hwnd_) SendMessageW(hwnd_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void Separator::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateControl(parent, L"STATIC", id, L"", SS_ETCHEDHORZ, 0, bounds);
}

void ProgressBar::Create(HWND parent, UINT id, const Bounds& bounds) {
  CreateControl(parent, PROGRESS_CLASSW, id, L"", 0, 0, bounds);
  // Has to precede SetPosition, whose numbers are measured against this range.
  SendMessageW(hwnd_, PBM_SETRANGE32, 0, kRange);
}

void ProgressBar::SetPosition(int thousandths) const { SendMessageW(hwnd_, PBM_SETPOS, thousandths, 0); }

void ListBox::Create(HWND parent, UINT id, const Bounds& bounds) {
  // LBS_NOTIFY lets the parent hear of selections and double clicks. LBS_NOINTEGRALHEIGHT keeps
  // the height asked for instead of rounding it to whole lines.
  CreateControl(parent, L"LISTBOX", id, L"", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE, bounds);
}

void ListBox::Clear() const {
  if (hwnd_) SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
}

void ListBox::Add(std::wstring_view text) const {
  if (!hwnd_) return;
  const std::wstring item(text);
  SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // Long paths stay readable: the scroll range follows the widest line.
  SIZE size{};
  {
    const WindowDC dc(hwnd_);
    // Without the list's own font the text would be measured in the default font of the device
    // context.
    const SelectedObject font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc.Get(), item.c_str(), static_cast<int>(item.size()), &size);
  }
  const auto extent = static_cast<LONG>(SendMessageW(hwnd_, LB_GETHORIZONTALEXTENT, 0, 0));
  if (size.cx + 8 > extent) SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 8), 0);
}

int ListBox::Count() const { return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)) : 0; }

std::wstring ListBox::Item(int index) const {
  if (!hwnd_) return {};
  const LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  // The length leaves out the terminating null character that LB_GETTEXT writes as well, hence one
  // more. An index out of range has already returned an empty text above.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

// LB_ERR is -1, so a list without a selection gives the same answer as one without a window.
int ListBox::Selected() const { return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) : -1; }

// An index of -1 removes the selection.
void ListBox::Select(int index) const {
  if (hwnd_) SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace Ui
