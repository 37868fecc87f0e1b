#include "Warning.h"

#include "DeviceContext.h"
#include "UiFont.h"

namespace {

constexpr wchar_t kCaption[] = L"カルモア";
constexpr wchar_t kQuestion[] =
    L"バックアップ対象ファイルがバックアップされているファイルより小さくなっています。\r\n"
    L"バックアップしても問題ないですか？";
constexpr wchar_t kPathSuffix[] = L"のファイル容量が規定容量より小さくなっています。";
enum : UINT { IDC_MESSAGE = 10, IDC_PATH };

Ui::Dialog::Options WarningOptions() {
  Ui::Dialog::Options options;
  options.caption = kCaption;
  options.style |= DS_SETFOREGROUND;
  options.exStyle = WS_EX_APPWINDOW;
  options.clientWidth = 540;
  options.clientHeight = 146;
  return options;
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

TFRM_Warning::TFRM_Warning(std::wstring sourcePath) : Dialog(WarningOptions()), sourcePath_(std::move(sourcePath)) {}

bool TFRM_Warning::Ask(HWND owner) { return ShowModal(owner) == IDYES; }

void TFRM_Warning::OnInit() {
  LBL_Message.Create(hwnd_, IDC_MESSAGE, kQuestion, {16, 16, 508, 32});
  LBL_Path.Create(hwnd_, IDC_PATH, sourcePath_ + L"\r\n" + kPathSuffix, {16, 60, 508, 32});
  // A path has few blanks to wrap at: let it break anywhere, as an edit box does.
  SetWindowLongPtrW(LBL_Path.Handle(), GWL_STYLE, GetWindowLongPtrW(LBL_Path.Handle(), GWL_STYLE) | SS_EDITCONTROL);
  BTN_Yes.Create(hwnd_, IDYES, L"はい", {180, 106, 80, 24});
  // Keeping the old copy loses nothing, so Enter gives that answer.
  BTN_No.Create(hwnd_, IDNO, L"いいえ", {280, 106, 80, 24}, true);
  GrowToFit(LBL_Message);
  GrowToFit(LBL_Path);
  CenterOnScreen();
  SetFocus(BTN_No.Handle());
  SetForegroundWindow(hwnd_);
}

INT_PTR TFRM_Warning::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR handled = Dialog::HandleMessage(message, wParam, lParam);
  // FALSE after WM_INITDIALOG keeps the focus OnInit gave.
  return message == WM_INITDIALOG ? FALSE : handled;
}

void TFRM_Warning::OnCommand(UINT id, UINT /*code*/, HWND /*control*/) {
  if (id == IDYES) Close(IDYES);
  else if (id == IDNO || id == IDCANCEL) Close(IDNO);
}

// A long path (or a wider font) wraps onto more lines than the layout has
// room for: the label grows, what lies below it moves down, and the dialog
// grows with it.
void TFRM_Warning::GrowToFit(const Ui::Label& label) {
  const RECT rect = ChildRect(hwnd_, label.Handle());
  RECT needed = {0, 0, rect.right - rect.left, 0};
  const std::wstring text = label.Text();
  {
    const Ui::WindowDC dc(label.Handle());
    const Ui::SelectedObject font(dc.Get(), Ui::UiFont(Dpi()));
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  }

  const int grow = needed.bottom - (rect.bottom - rect.top);
  if (grow <= 0) return;
  SetWindowPos(label.Handle(), nullptr, 0, 0, rect.right - rect.left, needed.bottom, SWP_NOMOVE | SWP_NOZORDER);
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ChildRect(hwnd_, child);
    if (child != label.Handle() && r.top >= rect.bottom)
      SetWindowPos(child, nullptr, r.left, r.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const RECT frame = WindowRect();
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
