#pragma once
// TFRM_BKSelDrv: at the first run without a backup drive from the
// installation the user picks one. Only OK ends it; the caller shows it again
// when it was closed any other way.
#include "Controls.h"
#include "Dialog.h"
#include "DriveCombo.h"

class TFRM_BKSelDrv : public Ui::Dialog {
 public:
  TFRM_BKSelDrv();

  // After OK: the chosen drive letter.
  wchar_t SelectedLetter() const { return letter_; }

 protected:
  void OnInit() override;
  void OnOK() override;

 private:
  wchar_t letter_ = 0;
  Ui::Label LBL_Message;
  Ui::DriveCombo CBX_DRV;
  Ui::Button BTN_OK;
  Ui::StatusBar SB;
};

// The drive offered first: the first local fixed disk that does not hold
// Windows (backups belong on a second disk), else the first drive listed.
wchar_t PreferredBackupDrive(const std::wstring& letters);
