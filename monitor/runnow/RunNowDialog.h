#pragma once
// TFRM_NowDlg, the run-now dialog: borderless with a raised frame, centred,
// a bold heading, a copy animation and an information line that
// shortens long paths with an ellipsis, and "キャンセル"; once a long pass
// posts its counts, a progress bar and a line of files and bytes done of
// the pass's total with the time left. Shown modeless
// while the monitor waits for the copy worker: for a run-now, and with a
// heading of its own while the worker reads the backup back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "CopyAnimation.h"
#include "PassProgress.h"

// "1,234/20,000 ファイル　12.3 MB/456 MB　残り約12分", without the time left
// while it is unknown.
std::wstring PassLine(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft);
// The bar's position for the counts, in ProgressBar::kRange parts, weighing
// files as TimeLeft does.
int PassPosition(const PassCounts& counts);

class TFRM_NowDlg : public Ui::Dialog {
 public:
  static constexpr UINT IDC_LBL_INFO = 11;
  static constexpr UINT IDC_PRB_PASS = 14;
  static constexpr UINT IDC_LBL_PASS = 15;
  static constexpr wchar_t kRunNowHeading[] = L"バックアップしています。しばらくお待ちください。";
  static constexpr wchar_t kVerifyHeading[] = L"バックアップを照合しています。しばらくお待ちください。";

  explicit TFRM_NowDlg(std::wstring_view heading = kRunNowHeading);

  // Makes and shows the dialog above owner and starts the animation.
  void Open(HWND owner);
  // Sets the information line and paints it at once.
  void SetInformation(std::wstring_view text);
  // Shows the bar and the line of a long pass (PassLine).
  void SetPassProgress(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft);
  // Shows the dialog again if it was hidden, without taking the focus.
  void ShowAgain();
  bool CancelPressed() const { return cancelPressed_; }
  // Called once, when "キャンセル" (or Esc) is pressed.
  std::function<void()> OnCancelPressed;

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnCancel() override;
  void OnClose() override { OnCancel(); }
  void OnDpiChanged(UINT dpi) override;

 private:
  Ui::Label LBL_Head;
  Ui::CopyAnimation ANI;
  Ui::Label LBL_Info;
  Ui::ProgressBar PRB_Pass;
  Ui::Label LBL_Pass;
  Ui::Button BTN_Cancel;
  std::wstring heading_;
  bool cancelPressed_ = false;
};
