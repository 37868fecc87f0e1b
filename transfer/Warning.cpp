#include "Warning.h"

#include "resource.h"

namespace {

constexpr wchar_t kCaption[] = L"カルモア";
constexpr wchar_t kQuestion[] =
    L"バックアップ対象ファイルがバックアップされているファイルより小さくなっています。\r\n"
    L"バックアップしても問題ないですか？";
constexpr wchar_t kPathSuffix[] = L"のファイル容量が規定容量より小さくなっています。";
constexpr wchar_t kYes[] = L"はい";
constexpr wchar_t kNo[] = L"いいえ";

RECT ChildRect(HWND dlg, HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void CentreOnScreen(HWND dlg) {
  RECT frame;
  GetWindowRect(dlg, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(dlg, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

TFRM_Warning::TFRM_Warning(HINSTANCE instance, HWND owner, std::wstring sourcePath)
    : instance_(instance), owner_(owner), sourcePath_(std::move(sourcePath)) {}

int TFRM_Warning::ShowModal() {
  const INT_PTR result =
      DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_WARNING), owner_, &TFRM_Warning::DialogProc,
                      reinterpret_cast<LPARAM>(this));
  if (error_) std::rethrow_exception(error_);
  return result == IDYES ? IDYES : IDNO;
}

void TFRM_Warning::OnInit(HWND dlg) {
  SetWindowTextW(dlg, kCaption);
  SetDlgItemTextW(dlg, IDC_WARNING_TEXT, kQuestion);
  SetDlgItemTextW(dlg, IDC_WARNING_PATH, (sourcePath_ + L"\r\n" + kPathSuffix).c_str());
  SetDlgItemTextW(dlg, IDYES, kYes);
  SetDlgItemTextW(dlg, IDNO, kNo);
  GrowToFit(dlg, IDC_WARNING_TEXT);
  GrowToFit(dlg, IDC_WARNING_PATH);
  CentreOnScreen(dlg);
  // Keeping the old copy is the answer that loses nothing, so Enter gives it.
  SetFocus(GetDlgItem(dlg, IDNO));
  SetForegroundWindow(dlg);
}

// A long path (or a wide font) wraps onto more lines than the template has
// room for: the label grows, whatever lies below it moves down, and the
// dialog grows with it.
void TFRM_Warning::GrowToFit(HWND dlg, int labelId) {
  HWND label = GetDlgItem(dlg, labelId);
  const RECT rect = ChildRect(dlg, label);
  RECT needed = {0, 0, rect.right - rect.left, 0};
  const int length = GetWindowTextLengthW(label);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  HDC dc = GetDC(label);
  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), length, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  ReleaseDC(label, dc);

  const int grow = needed.bottom - (rect.bottom - rect.top);
  if (grow <= 0) return;
  SetWindowPos(label, nullptr, 0, 0, rect.right - rect.left, needed.bottom, SWP_NOMOVE | SWP_NOZORDER);
  for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ChildRect(dlg, child);
    if (child != label && r.top >= rect.bottom)
      SetWindowPos(child, nullptr, r.left, r.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT frame;
  GetWindowRect(dlg, &frame);
  SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow, SWP_NOMOVE | SWP_NOZORDER);
}

INT_PTR CALLBACK TFRM_Warning::DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) SetWindowLongPtrW(dlg, DWLP_USER, lParam);
  auto* self = reinterpret_cast<TFRM_Warning*>(GetWindowLongPtrW(dlg, DWLP_USER));
  if (!self) return FALSE;
  try {
    switch (msg) {
      case WM_INITDIALOG:
        self->OnInit(dlg);
        return FALSE;  // OnInit has set the focus
      case WM_COMMAND:
        if (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO || LOWORD(wParam) == IDCANCEL) {
          EndDialog(dlg, LOWORD(wParam) == IDYES ? IDYES : IDNO);
          return TRUE;
        }
        break;
    }
  } catch (...) {
    self->error_ = std::current_exception();
    EndDialog(dlg, IDNO);
    return TRUE;
  }
  return FALSE;
}
