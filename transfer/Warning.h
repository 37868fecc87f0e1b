#pragma once
// TFRM_Warning: asks before a backup copy is overwritten by a much smaller
// file. Modal, centred on the screen and brought to the front: the worker
// has no other visible window, and the user must see the question.
#include <windows.h>

#include <string>

#include "Controls.h"
#include "Dialog.h"

class TFRM_Warning : public Ui::Dialog {
 public:
  explicit TFRM_Warning(std::wstring sourcePath);
  // True for "はい"; "いいえ" and a dialog closed otherwise keep the old copy.
  bool Ask(HWND owner);

 protected:
  void OnInit() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void GrowToFit(const Ui::Label& label);

  std::wstring sourcePath_;
  Ui::Label LBL_Message;
  Ui::Label LBL_Path;
  Ui::Button BTN_Yes;
  Ui::Button BTN_No;
};
