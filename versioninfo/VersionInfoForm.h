#pragma once
// VersionInfoForm (window class TFRM_Main) of Tavisel.exe: facts about the computer and, below them, every
// program and library of a folder (normally the program's own) with its date,
// size and version strings. Both lists are filled anew when the window is
// shown and on "最新に更新".
#include <string>

#include "Controls.h"
#include "Dialog.h"
#include "ReportView.h"

class VersionInfoForm : public Ui::Dialog {
 public:
  explicit VersionInfoForm(std::wstring folder);

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnDpiChanged(UINT dpi) override;

 private:
  void FillLists();

  std::wstring folder_;
  Ui::ReportView LV_System;
  Ui::ReportView LV_Files;
  Ui::Button BTN_Refresh;
  Ui::Button BTN_Close;
};
