/*
 * Runs a window under the Windows dialog manager from a template built in memory, and brings its
 * messages to the object. ShowModal and CreateModeless register the class, build the template and
 * hand over the object's address; StaticProc stores it in DWLP_USER at WM_INITDIALOG, finds it
 * there for later messages and detaches it at WM_NCDESTROY. modal_ has to be set before the window
 * is made, because InitDialog, Close and Detach choose their way by it. dpi_ is the DPI the
 * controls are laid out for at the moment.
 */
#include "Dialog.h"

#include <vector>

#include "Application.h"
#include "UiFont.h"
#include "Win32Error.h"

namespace Ui {
namespace {

// Template strings are UTF-16 units closed by a zero word; an empty text adds the zero alone.
void AppendText(std::vector<WORD>& data, std::wstring_view text) {
  data.insert(data.end(), text.begin(), text.end());
  data.push_back(0);
}

struct ScaleContext {
  HWND dialog;
  int oldDpi;
  int newDpi;
  HFONT font;
};

// The form's controls, and those of the containers on it (panels, pages:
// windows with WS_EX_CONTROLPARENT); the inner windows of a control are its own.
bool IsFormControl(HWND child, HWND dialog) {
  // EnumChildWindows delivers descendants of every depth. The edit field inside a combo box is
  // turned away here, because the combo box between it and the dialog is no WS_EX_CONTROLPARENT
  // container.
  for (HWND parent = GetParent(child); parent != dialog; parent = GetParent(parent))
    if (!parent || !(GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) return false;
  return true;
}

// Returns TRUE for skipped windows too; FALSE would end the enumeration and leave the remaining
// controls unscaled.
BOOL CALLBACK RescaleChild(HWND child, LPARAM param) {
  const auto* context = reinterpret_cast<const ScaleContext*>(param);
  if (!IsFormControl(child, context->dialog)) return TRUE;
  RECT rect;
  GetWindowRect(child, &rect);
  // Relative to its own parent, which is rescaled the same way.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  // MulDiv rounds to the nearest pixel: a width of 75 going from 96 to 144 DPI is 112.5 and
  // becomes 113.
  const auto scale = [&](LONG value) { return MulDiv(value, context->newDpi, context->oldDpi); };
  SetWindowPos(child, nullptr, scale(rect.left), scale(rect.top), scale(rect.right - rect.left),
               scale(rect.bottom - rect.top), SWP_NOZORDER | SWP_NOACTIVATE);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
  // Fonts are compared by handle, so only a control still using the UI font of the old DPI gets
  // the new one. Controls with fonts of their own are left to OnDpiChanged.
  if (font == UiFont(static_cast<UINT>(context->oldDpi)))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(context->font), TRUE);
  return TRUE;
}

}  // namespace

Dialog::Dialog(Options options) : options_(std::move(options)) {}

// Detaches before destroying, so the messages DestroyWindow sends find no object: the derived part
// is already gone, and its handlers must not run. OnDestroy is therefore not called on this path.
Dialog::~Dialog() {
  if (hwnd_) {
    HWND window = hwnd_;
    Detach();
    DestroyWindow(window);
  }
}

void Dialog::RegisterClassName() const {
  if (!options_.className) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A class name is registered once per process; later dialogs with the same name share the style
  // and icon of the first.
  if (GetClassInfoExW(Application::Instance(), options_.className, &wc)) return;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = options_.classStyle;
  wc.lpfnWndProc = DefDlgProcW;
  // The dialog manager keeps its own data, DWLP_USER included, in these extra bytes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = Application::Instance();
  wc.hIcon = options_.icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = options_.className;
  if (!RegisterClassExW(&wc)) ThrowLastError("RegisterClassEx");
}

// An extended dialog template without items; its font is the UI font, so the
// dialog manager and the controls agree on it.
std::vector<WORD> Dialog::BuildTemplate() const {
  std::vector<WORD> data;
  // DS_SETFONT tells the dialog manager that the font fields follow the caption; without it they
  // would not be read.
  const DWORD style = options_.style | DS_SETFONT;
  // The order of the words is fixed by the extended template format, and each 32-bit value goes in
  // low word first.
  data.push_back(1);       // dlgVer
  data.push_back(0xFFFF);  // signature
  data.push_back(0);       // helpID
  data.push_back(0);
  data.push_back(LOWORD(options_.exStyle));
  data.push_back(HIWORD(options_.exStyle));
  data.push_back(LOWORD(style));
  data.push_back(HIWORD(style));
  data.push_back(0);  // no items
  data.insert(data.end(), {0, 0, 0, 0});  // x, y, cx, cy: sized in pixels at WM_INITDIALOG
  data.push_back(0);                      // no menu
  if (options_.className) AppendText(data, options_.className);
  else data.push_back(0);
  AppendText(data, options_.caption);
  data.push_back(kUiFontPoints);
  data.push_back(FW_NORMAL);
  // Two byte fields share this word: italic is the low byte, the character set the high one, so
  // 128 becomes 0x8000.
  data.push_back(static_cast<WORD>(SHIFTJIS_CHARSET << 8));  // italic = 0, charset
  AppendText(data, kUiFontFace);
  return data;
}

INT_PTR Dialog::ShowModal(HWND owner) {
  RegisterClassName();
  const std::vector<WORD> data = BuildTemplate();
  // Set before the call, because WM_INITDIALOG arrives while it runs. The call returns only after
  // the dialog has ended, or with -1 when it could not be made.
  modal_ = true;
  const INT_PTR result = DialogBoxIndirectParamW(Application::Instance(),
                                                 reinterpret_cast<LPCDLGTEMPLATEW>(data.data()), owner, StaticProc,
                                                 reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return result;
}

void Dialog::CreateModeless(HWND owner) {
  RegisterClassName();
  const std::vector<WORD> data = BuildTemplate();
  modal_ = false;
  if (!CreateDialogIndirectParamW(Application::Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(data.data()), owner,
                                  StaticProc, reinterpret_cast<LPARAM>(this)))
    ThrowLastError("CreateDialogIndirectParam");
}

void Dialog::Close(INT_PTR result) {
  if (!hwnd_) return;
  // EndDialog only marks the dialog as ended; the window goes after the running handler returns.
  // DestroyWindow works at once, so a modeless dialog is already detached when Close returns.
  if (modal_) EndDialog(hwnd_, result);
  else DestroyWindow(hwnd_);
}

void Dialog::Destroy() { Close(IDCANCEL); }

void Dialog::CenterOnScreen() const {
  const RECT rect = WindowRect();
  SetPosition(GetSystemMetrics(SM_CXSCREEN) / 2 - (rect.right - rect.left) / 2,
              GetSystemMetrics(SM_CYSCREEN) / 2 - (rect.bottom - rect.top) / 2);
}

void Dialog::CenterOver(HWND other) const {
  RECT outer{};
  if (!other || !GetWindowRect(other, &outer)) return CenterOnScreen();
  const RECT rect = WindowRect();
  // The middle of the other window less half the dialog's size: over a window from 100 to 500, a
  // dialog 200 wide starts at 200.
  SetPosition((outer.left + outer.right) / 2 - (rect.right - rect.left) / 2,
              (outer.top + outer.bottom) / 2 - (rect.bottom - rect.top) / 2);
}

// Runs before HandleMessage sees WM_INITDIALOG, so OnInit already has the window handle, the DPI
// and the final client size.
void Dialog::InitDialog(HWND window) {
  hwnd_ = window;
  dpi_ = WindowDpi(window);
  SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  if (!modal_) Application::RegisterModeless(window);
  RECT rect{0, 0, ScaleForDpi(options_.clientWidth, dpi_), ScaleForDpi(options_.clientHeight, dpi_)};
  // The options give the client area; the caption and borders are added around it.
  AdjustWindowRectEx(&rect, options_.style, FALSE, options_.exStyle);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Per-monitor DPI: the window takes the size Windows suggests, and every
// control is moved, sized and given the UI font of the new DPI.
void Dialog::RescaleForDpi(UINT dpi, const RECT& suggested) {
  // The context takes the old DPI from dpi_, which may change only after the controls are
  // rescaled. OnDpiChanged comes last and finds the new layout in place.
  ScaleContext context{hwnd_, static_cast<int>(dpi_), static_cast<int>(dpi), UiFont(dpi)};
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  EnumChildWindows(hwnd_, RescaleChild, reinterpret_cast<LPARAM>(&context));
  dpi_ = dpi;
  OnDpiChanged(dpi);
}

// Enter and Esc arrive here as IDOK and IDCANCEL as well. An override has to pass on the ids it
// does not handle, or OnOK and OnCancel are no longer reached.
void Dialog::OnCommand(UINT id, UINT /*code*/, HWND /*control*/) {
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

INT_PTR Dialog::SetResult(LRESULT result) const {
  // A dialog procedure's return value only says whether the message was handled; the message's own
  // result is read from DWLP_MSGRESULT.
  SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_TIMER:
      OnTimer(wParam);
      return TRUE;
    case WM_SHOWWINDOW:
      if (wParam) OnShow();
      // FALSE lets the default handling of the message go on after OnShow.
      return FALSE;
    case WM_GETFONT:
      // The dialog manager made its own font from the template; the form's font is the UI font.
      return SetResult(reinterpret_cast<LRESULT>(UiFont(dpi_)));
    case WM_DPICHANGED:
      RescaleForDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
      // The colour messages are an exception among dialog messages: the brush is returned
      // directly, not through SetResult.
      return LabelColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    default:
      return FALSE;
  }
}

void Dialog::SetLabelColor(HWND label, COLORREF color) { labelColors_.emplace_back(label, color); }

// A label given a colour of its own; every other control keeps the system's colours.
INT_PTR Dialog::LabelColors(HDC dc, HWND label) const {
  for (const auto& [handle, color] : labelColors_) {
    if (handle != label) continue;
    ::SetTextColor(dc, color);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The system owns this brush, so nobody deletes it. It matches the background colour set for
    // the text, which leaves no box around the letters.
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return FALSE;
}

void Dialog::Detach() {
  // Needs the handle, so it comes before hwnd_ is cleared.
  if (!modal_) Application::UnregisterModeless(hwnd_);
  SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
  hwnd_ = nullptr;
  labelColors_.clear();  // the labels went with the window
}

INT_PTR CALLBACK Dialog::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->InitDialog(window);
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  }
  // Messages sent before WM_INITDIALOG or after Detach have no object and get the default
  // handling.
  if (!self) return FALSE;
  // The last message a window receives; afterwards the handle is no longer valid, so the object
  // must drop it.
  if (message == WM_NCDESTROY) {
    self->Detach();
    return FALSE;
  }
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // An exception must not unwind through the system code that called this procedure, so it ends
    // here.
    Application::HandleCurrentException();
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }
}

}  // namespace Ui
