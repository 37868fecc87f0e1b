#pragma once
// The control and command numbers of the settings window, for the window
// itself and for whoever drives it from outside (the tests).
enum SettingsWindowId : unsigned {
  // Toolbar and its help menu.
  IDC_TB = 100,
  TB_Now = 101,
  TB_Option,
  TB_Wiz,
  TB_Opt,
  TB_Help,
  PMI_Help = 111,
  PMI_Verup,
  PMI_HomePage,
  PMI_Version,
  PMI_Verify,
  IDC_IMG_LOGO = 120,
  IDC_OB,
  // Panes.
  IDC_PNL_OE = 130,
  IDC_PNL_IE,
  IDC_PNL_FOLDERS,
  IDC_PNL_FILES,
  IDC_OESTV = 140,
  IDC_CB_OETVALLCHECK,
  IDC_OETV,
  IDC_BTN_SHOW,
  IDC_LBL_OESIZE,
  IDC_LBL_SOESIZE,
  IDC_IETV = 150,
  IDC_LBL_IESIZE,
  IDC_LBL_SIESIZE,
  IDC_DRTV = 160,
  IDC_BTN_FOLDERADD,
  IDC_BTN_FOLDERDEL,
  IDC_LBL_DRSIZE,
  IDC_LBL_SDRSIZE,
  IDC_CLB_FILES = 170,
  IDC_BTN_FILEDEL,
  IDC_LBL_SFILES,
  IDC_LBL_FILESHINT,
  // Along the bottom.
  IDC_LBL_DRIVE = 180,
  IDC_CBX_DRV,
  IDC_LBL_DRVFREE,
  IDC_LBL_VERSIONS,
  IDC_BTN_OK,
  IDC_BTN_CANCEL,
  IDC_SB,
  IDC_RULE,
};

// The outlook bar's buttons, in their order, and the pane each brings to the front.
enum SettingsPane : int { kPaneMail = 0, kPaneBrowser = 1, kPaneFolders = 2, kPaneFiles = 3, kPaneCount = 4 };
