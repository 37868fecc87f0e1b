/*
 * Shows the progress of a worker's pass in a modeless dialog, turning its counts into a bar
 * position and a line of text. After Open, the waiting loop feeds it through SetInformation and
 * SetPassProgress and polls CancelPressed. Pressing cancel does not close the window: it sets a
 * flag and calls OnCancelPressed, and the owner takes the dialog down once its wait has ended.
 */
#include "RunNowDialog.h"

#include "Application.h"
#include "SupportLib.h"
#include "UiFont.h"

namespace {
enum : UINT { IDC_LBL_HEAD = 10, IDC_ANI = 12 };
constexpr int kWidth = 380;  // design pixels
constexpr int kHeight = 190;
constexpr wchar_t kGap[] = L"\u3000";

std::wstring SizeText(std::uint64_t bytes) { return Support::GetSizeFormat(static_cast<long long>(bytes)); }
}  // namespace

std::wstring PassLine(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft) {
  std::wstring line = PassFilesText(counts) + kGap + SizeText(counts.bytes) + L"/" + SizeText(counts.totalBytes);
  if (secondsLeft) line += kGap + TimeLeftText(*secondsLeft);
  return line;
}

int PassPosition(const PassCounts& counts) {
  // Each file counts as a fixed number of bytes on top of its size, so a pass of many tiny files
  // still moves the bar. With 3 of 10 files done and no bytes at all, the cost cancels out and the
  // bar stands at 30% of kRange.
  const double done = static_cast<double>(counts.bytes) + static_cast<double>(counts.files) * TimeLeft::kFileCostBytes;
  const double total =
      static_cast<double>(counts.totalBytes) + static_cast<double>(counts.totalFiles) * TimeLeft::kFileCostBytes;
  // Counts of zero files and zero bytes would otherwise divide by zero.
  if (total <= 0) return 0;
  return static_cast<int>(done * Ui::ProgressBar::kRange / total);
}

TFRM_NowDlg::TFRM_NowDlg(std::wstring_view heading)
    : Dialog(Options{L"TFRM_NowDlg", 0, nullptr, Ui::Application::Title(), WS_POPUP | DS_MODALFRAME,
                     WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, kWidth, kHeight}),
      heading_(heading) {}

void TFRM_NowDlg::OnInit() {
  LBL_Head.Create(hwnd_, IDC_LBL_HEAD, heading_, {12, 10, kWidth - 24, 16});
  LBL_Head.SetFont(Ui::UiFont(Dpi(), true));
  ANI.Create(hwnd_, IDC_ANI, {60, 32, kWidth - 120, 58}, GetSysColor(COLOR_BTNFACE));
  LBL_Info.Create(hwnd_, IDC_LBL_INFO, L"", {12, 94, kWidth - 24, 14});
  // A long path keeps its drive and its file name.
  SetWindowLongPtrW(LBL_Info.Handle(), GWL_STYLE, GetWindowLongPtrW(LBL_Info.Handle(), GWL_STYLE) | SS_PATHELLIPSIS);
  PRB_Pass.Create(hwnd_, IDC_PRB_PASS, {12, 114, kWidth - 24, 14});
  LBL_Pass.Create(hwnd_, IDC_LBL_PASS, L"", {12, 134, kWidth - 24, 14});
  // Until a long pass posts its counts there is nothing to fill them with.
  PRB_Pass.Hide();
  LBL_Pass.Hide();
  BTN_Cancel.Create(hwnd_, IDCANCEL, L"キャンセル", {kWidth / 2 - 45, 156, 90, 24}, true);
}

void TFRM_NowDlg::OnDpiChanged(UINT dpi) { LBL_Head.SetFont(Ui::UiFont(dpi, true)); }

void TFRM_NowDlg::Open(HWND owner) {
  // Opening again reuses the existing window and only centres and shows it.
  if (!Exists()) CreateModeless(owner);
  CenterOnScreen();
  Show(SW_SHOW);
  Repaint();
}

void TFRM_NowDlg::OnShow() { ANI.Start(); }

void TFRM_NowDlg::SetInformation(std::wstring_view text) {
  // The wait calls this every round, about every 20 ms; skipping an unchanged text avoids a
  // repaint each time.
  if (LBL_Info.Text() == text) return;
  LBL_Info.SetText(text);
  LBL_Info.Repaint();
}

void TFRM_NowDlg::SetPassProgress(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft) {
  // Positioned before it is shown, so the bar first appears already filled to the right place.
  PRB_Pass.SetPosition(PassPosition(counts));
  PRB_Pass.Show();
  const std::wstring line = PassLine(counts, secondsLeft);
  if (LBL_Pass.Text() != line) LBL_Pass.SetText(line);
  LBL_Pass.Show();
}

void TFRM_NowDlg::ShowAgain() {
  if (!IsVisible()) Show(SW_SHOWNOACTIVATE);
}

// The dialog stays until the wait sees the request; it goes at the next round.
void TFRM_NowDlg::OnCancel() {
  // Closing the window leads here as well, so this flag, not just the disabled button, keeps the
  // request from being sent twice.
  if (cancelPressed_) return;
  cancelPressed_ = true;
  BTN_Cancel.Enable(false);
  if (OnCancelPressed) OnCancelPressed();
}
