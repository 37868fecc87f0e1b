#pragma once
// SetupWizardForm (window class TFRM_Main), the setup wizard's window: in the
// wizard frame (header, Back, Next (Finish on the last page) and Cancel),
// twelve pages W0 ... W11 of which one is shown. Where each button leads is decided by Navigation.h and
// UsageAnalysis.h; this window carries out what needs its trees and
// controls: building the trees, measuring the usage, and the finish.
//
// Measuring runs on threads of its own (Ui::RunInBackground) while the
// window keeps processing its messages, so the status line and the animation
// move and Cancel answers at any time. Next and Back wait meanwhile.
#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "CheckTreeView.h"
#include "CommandLine.h"
#include "Controls.h"
#include "Dialog.h"
#include "IniFile.h"
#include "NoBackup.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "ScopedHandle.h"
#include "SearchAnimation.h"
#include "UsageAnalysis.h"
#include "WizardFrame.h"
#include "WizardState.h"
#include "uoexpress.h"

class SetupWizardForm : public Ui::Dialog {
 public:
  explicit SetupWizardForm(ArgumentList arguments);
  ~SetupWizardForm() override;

  // Loads the settings and finds the backup destination, asking for one when
  // neither the settings nor install.ini name it. False when the user gave
  // none: the wizard then ends without writing anything.
  bool FormCreate();
  // Makes and shows the window on page W0.
  void Create();

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override {}
  void OnCancel() override { BTN_CancelClick(); }
  void OnDpiChanged(UINT dpi) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Controls.
  void CreatePages(const Ui::Bounds& area);
  void CreateStartPage(HWND page);
  void CreateMailSetupPage(HWND page);
  void CreateMailFolderPage(HWND page);
  void CreateBrowserPage(HWND page);
  void CreateFolderChoicePage(HWND page);
  void CreateFolderPage(HWND page);
  void CreateAnalysisPage(HWND page);
  void CreateMyDocShortPage(HWND page);
  void CreateMailShortPage(HWND page);
  void CreateFinishPage(HWND page);
  void SetBoldFonts(UINT dpi);

  // The radio groups and the answers kept by state_.
  void ReadAnswers();
  void ShowAnswers();

  // Pages and buttons.
  int ActivePage() const { return activePage_; }
  void SetActivePage(int page);
  void ShowTitle(int titleIndex);
  void BTN_Click(bool next);
  void LeavePage();
  void EnterPage(int page);
  void UpdateButtons();
  void Finish();
  void BTN_CancelClick();

  // Page handlers.
  void RefreshMailPage();
  void RefreshFolderPage();
  void SetMyDocumentsChecked(bool checked);
  void Page2_BTN_OutlookExecClick();
  void IMG_CompanyDblClick();
  void CreateImportantFolder();

  // The usage analysis; it ends early when the wizard is ended meanwhile.
  void AnalyzeUsage();
  // Each false when the wizard was ended meanwhile.
  bool MeasureItems();
  bool MeasureFolders();
  // The room on the destination; review is set when the user goes back to W0 to look at it.
  bool MeasureDestination(bool& review);
  void Recommend();
  void SetStatus(std::wstring_view text);
  // Measures on a thread of its own; nullopt when the wizard was ended meanwhile.
  std::optional<long long> MeasureTree(std::wstring folder, std::wstring fileName, std::wstring includeMasks);
  std::optional<long long> MeasureItem(const UsageItem& item);
  std::optional<long long> CheckedMailSize();

  ArgumentList arguments_;
  bool startedByMonitor_ = false;  // "/MAIN" as the one argument
  std::unique_ptr<IniFile> settings_;
  std::wstring backupDest_;
  WizardState state_;
  int activePage_ = 0;
  int nextPage_ = 1;
  int prevPage_ = 1;
  bool busy_ = false;  // a page action runs; Next and Back wait for it
  bool shown_ = false;

  // Analysis figures.
  UsageRows rows_;
  long long selSize_ = 0;
  long long possibleSize_ = 0;
  long long usedSize_ = 0;
  bool shortageFlag_ = false;
  TFRM_NoBackup noBackup_;

  Ui::WizardFrame frame_;
  Ui::Button& BTN_Prev = frame_.Back();
  Ui::Button& BTN_Next = frame_.Next();
  Ui::Button& BTN_Cancel = frame_.Cancel();
  std::array<Ui::Panel, kLastPage + 1> PC;  // the pages W0 ... W11

  // W0
  Ui::Label LBL_W0;
  Ui::RadioGroup RG_Select;
  // W1
  Ui::Label Label2;
  Ui::RadioGroup RG_OutlookExpress, RG_Account, RG_Rules, RG_Message;
  // W2
  Ui::Label Label4;
  std::unique_ptr<CheckTreeView> OETV;
  Ui::Button Page2_BTN_OutlookExec, Page2_BTN_ReGet;
  Toe5_FolderList mailFolders_;
  // W3
  Ui::Label Label5;
  Ui::RadioGroup RG_Fav, RG_History, RG_Cookie;
  // W4
  Ui::Label Label6;
  Ui::RadioGroup RG_MyDoc, RG_Folder;
  // W5
  Ui::Label Label12, Label7, Page5_LBL_Info;
  std::unique_ptr<CheckTreeView> DRTV;
  Ui::SearchAnimation Page5_ANI;
  Ui::Button BTN_Reload, Page5_BTN_Add, Page5_BTN_Del;
  // W6: the figures' labels are never shown.
  Ui::Label Label3, Page6_LBL1, Page6_LBL_SelSize, Page6_LBL_AllSize;
  Ui::SearchAnimation Page6_ANI;
  // W7
  Ui::Label Label14;
  Ui::RadioGroup RG_SelMyDoc;
  // W9
  Ui::Label Label9, Label13, Label17;
  Ui::Button Page8_BTN_OutlookExec;
  Ui::RadioGroup RG_SelMail;
  // W11
  Ui::Label Label1;
  Ui::RadioGroup RG_MainExec;
};
