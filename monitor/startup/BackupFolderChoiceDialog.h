#pragma once
// TFRM_SelBKFolder: several backup folders were found at start-up; the user
// picks the one to use, or stops ("実行を中止", IDABORT).
#include <string>
#include <vector>

#include "Controls.h"
#include "Dialog.h"

class TFRM_SelBKFolder : public Ui::Dialog {
 public:
  explicit TFRM_SelBKFolder(std::vector<std::wstring> folders);

  // After OK: the selected line.
  const std::wstring& SelectedFolder() const { return selected_; }

 protected:
  void OnInit() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(UINT id, UINT code, HWND control) override;

 private:
  std::vector<std::wstring> folders_;
  std::wstring selected_;
  Ui::Label LBL_Message;
  Ui::ListBox LB_Folders;
  Ui::Button BTN_OK;
  Ui::Button BTN_Abort;
  Ui::StatusBar SB;
};
