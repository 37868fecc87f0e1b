#pragma once
// The look the wizard's two notices share: the heading "ご注意" in bold red,
// a text, an optional remark in small type and one "OK" button, centred over
// the wizard and captioned with the application title.
#include <string>

#include "Controls.h"
#include "Dialog.h"
#include "ScopedHandle.h"

class CautionDialog : public Ui::Dialog {
 protected:
  struct Look {
    const wchar_t* className;
    int clientWidth;
    int clientHeight;
    int textHeight;  // design pixels
    const wchar_t* text;
    const wchar_t* remark;  // nullptr: none
  };
  explicit CautionDialog(const Look& look);

  void OnInit() override;
  void OnDpiChanged(UINT dpi) override;

 private:
  void SetFonts(UINT dpi);

  Look look_;
  ScopedFont remarkFont_;
  Ui::Label LBL_Heading;
  Ui::Label LBL_Text;
  Ui::Label LBL_Remark;
  Ui::Button BTN_OK;
};
