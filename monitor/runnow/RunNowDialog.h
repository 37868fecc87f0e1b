#pragma once
// TFRM_NowDlg, the run-now dialog: borderless with a raised frame, centred,
// a bold heading, a copy animation and an information line that
// shortens long paths with an ellipsis, and "キャンセル". Shown modeless
// while the monitor waits for the copy worker: for a run-now, and with a
// heading of its own while the worker reads the backup back.
#include <functional>
#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "CopyAnimation.h"

class TFRM_NowDlg : public Ui::Dialog {
 public:
  static constexpr UINT IDC_LBL_INFO = 11;
  static constexpr wchar_t kRunNowHeading[] = L"バックアップしています。しばらくお待ちください。";
  static constexpr wchar_t kVerifyHeading[] = L"バックアップを照合しています。しばらくお待ちください。";

  explicit TFRM_NowDlg(std::wstring_view heading = kRunNowHeading);

  // Makes and shows the dialog above owner and starts the animation.
  void Open(HWND owner);
  // Sets the information line and paints it at once.
  void SetInformation(std::wstring_view text);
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
  Ui::Button BTN_Cancel;
  std::wstring heading_;
  bool cancelPressed_ = false;
};
