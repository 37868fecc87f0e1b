/*
 * Runs the setup wizard's window: its pages, the mail and folder trees and the answers in state_.
 * FormCreate must find a destination before Create makes the window. Each Next reads the radio
 * groups into state_, lets the page plan choose an action and a page, enters that page and writes
 * the answers back. The analysis on W6 measures the chosen items and the destination, and
 * Recommend turns the figures into the next page. Long work runs in the background while Cancel
 * still answers, so the steps after it ask whether the application has terminated.
 */
#include "SetupWizardForm.h"

#include <commctrl.h>

#include "AnsiText.h"
#include "Application.h"
#include "BackgroundWork.h"
#include "BackupLayout.h"
#include "Confirm.h"
#include "DRTVMakeup.h"
#include "FileSystem.h"
#include "FolderTreeCommands.h"
#include "ImageList.h"
#include "KarumoaCommon.h"
#include "LookupNames.h"
#include "MailChoice.h"
#include "MailTreeCommands.h"
#include "MessageBox.h"
#include "Navigation.h"
#include "OETVMakeup.h"
#include "PathText.h"
#include "ProgramNames.h"
#include "SelTreeFolder.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "Text.h"
#include "TreePaths.h"
#include "UiFont.h"
#include "UserDic.h"
#include "UserDicInfo.h"
#include "Win32Error.h"
#include "WizardSettings.h"
#include "WizardTexts.h"
#include "SetupWizardResources.h"

namespace {

constexpr int kClientWidth = 667;  // design pixels
constexpr int kClientHeight = 482;
constexpr int kMargin = 24;
constexpr int kPageWidth = kClientWidth - 2 * kMargin;
// 667 - 48 leaves 619 for the page, and (619 - 16) / 2 gives two columns of 301. The second one
// starts at 24 + 301 + 16 = 341.
constexpr int kHalfWidth = (kPageWidth - 16) / 2;

enum : UINT {
  IDC_FIRSTPAGE = 120,  // W0 ... W11; the frame's controls have ids below
  IDC_LBL_W0 = 200,
  IDC_RG_SELECT,
  IDC_LABEL2,
  IDC_RG_OUTLOOKEXPRESS,
  IDC_RG_ACCOUNT,
  IDC_RG_RULES,
  IDC_RG_MESSAGE,
  IDC_LABEL4,
  IDC_OETV,
  IDC_PAGE2_OUTLOOKEXEC,
  IDC_PAGE2_REGET,
  IDC_LABEL5,
  IDC_RG_FAV,
  IDC_RG_HISTORY,
  IDC_RG_COOKIE,
  IDC_LABEL6,
  IDC_RG_MYDOC,
  IDC_RG_FOLDER,
  IDC_LABEL12,
  IDC_LABEL7,
  IDC_DRTV,
  IDC_PAGE5_ANI,
  IDC_PAGE5_INFO,
  IDC_RELOAD,
  IDC_PAGE5_ADD,
  IDC_PAGE5_DEL,
  IDC_LABEL3,
  IDC_PAGE6_ANI,
  IDC_PAGE6_LBL1,
  IDC_PAGE6_SELSIZE,
  IDC_PAGE6_ALLSIZE,
  IDC_LABEL14,
  IDC_RG_SELMYDOC,
  IDC_LABEL9,
  IDC_LABEL13,
  IDC_LABEL17,
  IDC_PAGE8_OUTLOOKEXEC,
  IDC_RG_SELMAIL,
  IDC_LABEL1,
  IDC_RG_MAINEXEC,
};

constexpr wchar_t kMailFolderList[] = L"folders.dbx";
constexpr wchar_t kMailFolderListCopy[] = L"karumoa.___";
constexpr wchar_t kSettingsNotWritten[] = L"設定ファイルに書き込めませんでした。\r\n";

// Element 0 of a group table is its caption, so the items start at 1.
std::vector<std::wstring> ItemsOf(const wchar_t* const* group, size_t size) {
  return std::vector<std::wstring>(group + 1, group + size);
}

// Caption and items of a radio group table (WizardTexts.h).
template <size_t N>
void MakeGroup(Ui::RadioGroup& group, HWND page, UINT id, const wchar_t* const (&texts)[N], const Ui::Bounds& bounds,
               int columns = 1) {
  group.Create(page, id, texts[0], ItemsOf(texts, N), bounds, columns);
}

void LogQuietly(std::wstring_view text) noexcept { WriteLogQuietly(L"Plandor:" + std::wstring(text)); }

// Size and free space of drive number n (1 = A), or of the current drive
// for 0; -1 for both when the drive does not answer.
struct DiskFigures {
  long long total = -1;
  long long free = -1;
};

DiskFigures MeasureDisk(int driveNumber) {
  std::wstring root;
  // Drive 3 gives 'A' + 2, thus "C:\". For 0 the root stays empty and the call below gets a null
  // pointer, which means the current drive.
  if (driveNumber > 0) root = {static_cast<wchar_t>(L'A' + driveNumber - 1), L':', L'\\'};
  NoCriticalErrorBoxes quiet;
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExW(root.empty() ? nullptr : root.c_str(), &available, &total, &free)) return {};
  // Takes the free space of the whole disk, not the caller's quota share, so that total minus free
  // is the space in use.
  return {static_cast<long long>(total.QuadPart), static_cast<long long>(free.QuadPart)};
}

// Sets a flag for the time of a scope.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Sets false, not the earlier value. Scopes on one flag must not nest, or the inner one would
  // release the flag too early.
  ~BusyScope() { flag_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

SetupWizardForm::SetupWizardForm(ArgumentList arguments)
    : Dialog(Ui::WizardFrame::WindowOptions(L"TFRM_Main", IDI_PLANDOR, Ui::Application::Title(), kClientWidth,
                                            kClientHeight)),
      arguments_(std::move(arguments)) {
  // Only "/MAIN" as the sole argument counts here, whereas OnShow looks at the first argument
  // alone.
  startedByMonitor_ = arguments_.size() == 1 && UpperCase(arguments_[0]) == kMainArgument;
}

// The window goes while the members still exist, so messages sent during its destruction find the
// object whole.
SetupWizardForm::~SetupWizardForm() { Destroy(); }

// ---------------------------------------------------------------------------
// Start

bool SetupWizardForm::FormCreate() {
  const std::wstring dataFolder = GetDataFolder();
  if (!DirectoryExists(dataFolder)) {
    ForceDirectories(dataFolder);
    Ui::Application::Wait(500);
  }
  settings_ = std::make_unique<IniFile>(GetSettingsFileName());

  // The first source that is not empty wins: the settings file, then install.ini, then the user. A
  // folder picked in the dialog is written at once; one from install.ini stays in memory until
  // Finish hands it to the save.
  backupDest_ = Settings::Read(*settings_, Settings::kBackupFolder);
  if (backupDest_.empty())
    backupDest_ = Settings::Read(IniFile(ProgramFolder() + kInstallIni), Settings::kInstallBackupFolder);
  if (!backupDest_.empty()) return true;

  // The main window does not exist yet, so the dialog has no owner. Declining it returns false,
  // and the process ends without a wizard window.
  TFRM_SelTreeFolder dialog(kDestinationCaption);
  if (dialog.ShowModal(nullptr) == IDOK) {
    backupDest_ = dialog.Path();
    Settings::Write(*settings_, Settings::kBackupFolder, backupDest_);
    return true;
  }
  Ui::ShowMessage(nullptr, kNoDestination, Ui::MessageIcon::Error);
  return false;
}

void SetupWizardForm::Create() {
  CreateModeless(nullptr);
  Show(SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void SetupWizardForm::OnInit() {
  Ui::Application::SetMainWindow(hwnd_);
  frame_.Create(*this, IDI_PLANDOR, kClientWidth, kClientHeight,
                [this](const Ui::Bounds& area) { CreatePages(area); });
  frame_.Header().SetOnLogoDoubleClick([this] { IMG_CompanyDblClick(); });
  // Label7 and Label13 are created by the callback above, so their fonts can be set only now.
  SetBoldFonts(Dpi());
  SetActivePage(Page::W0);
  CenterOnScreen();
}

void SetupWizardForm::OnShow() {
  // The start state is set once; a later showing must not put the wizard back to it.
  if (shown_) return;
  shown_ = true;
  SetText(Ui::Application::Title());
  BTN_Prev.Enable(false);
  ShowTitle(Page::W0);
  Page6_LBL_SelSize.Hide();
  Page6_LBL_AllSize.Hide();
  // Item 1 uses the stored answers and goes directly to the analysis. Only the control is set; the
  // first Next reads it into state_.
  if (!arguments_.empty() && UpperCase(arguments_[0]) == kMainArgument) RG_Select.SetItemIndex(1);
  nextPage_ = 1;
  prevPage_ = 1;
  SetFocus(BTN_Next.Handle());
}

// ---------------------------------------------------------------------------
// Controls

void SetupWizardForm::CreatePages(const Ui::Bounds& area) {
  // Every page window is made before its controls, which need it as their parent. W8 and W10 get a
  // window but no controls.
  for (int page = 0; page <= kLastPage; ++page)
    PC[page].CreatePage(hwnd_, IDC_FIRSTPAGE + page, L"W" + std::to_wstring(page), area);
  CreateStartPage(PC[Page::W0].Handle());
  CreateMailSetupPage(PC[Page::W1].Handle());
  CreateMailFolderPage(PC[Page::W2].Handle());
  CreateBrowserPage(PC[Page::W3].Handle());
  CreateFolderChoicePage(PC[Page::W4].Handle());
  CreateFolderPage(PC[Page::W5].Handle());
  CreateAnalysisPage(PC[Page::W6].Handle());
  CreateMyDocShortPage(PC[Page::W7].Handle());
  CreateMailShortPage(PC[Page::W9].Handle());
  CreateFinishPage(PC[Page::W11].Handle());
  // Puts the starting answers into the new groups, where ReadAnswers picks them up at the first
  // click.
  ShowAnswers();
}

void SetupWizardForm::CreateStartPage(HWND page) {
  LBL_W0.Create(page, IDC_LBL_W0, kStartText, {kMargin, 20, kPageWidth, 52});
  MakeGroup(RG_Select, page, IDC_RG_SELECT, kSelectGroup, {kMargin, 92, 360, 128});
}

void SetupWizardForm::CreateMailSetupPage(HWND page) {
  Label2.Create(page, IDC_LABEL2, kMailSetupHeading, {kMargin, 16, kPageWidth, 18});
  const int right = kMargin + kHalfWidth + 16;
  MakeGroup(RG_OutlookExpress, page, IDC_RG_OUTLOOKEXPRESS, kAddressBookGroup, {kMargin, 44, kHalfWidth, 48}, 2);
  MakeGroup(RG_Account, page, IDC_RG_ACCOUNT, kAccountGroup, {right, 44, kHalfWidth, 48}, 2);
  MakeGroup(RG_Rules, page, IDC_RG_RULES, kRulesGroup, {kMargin, 104, kHalfWidth, 48}, 2);
  MakeGroup(RG_Message, page, IDC_RG_MESSAGE, kMessageGroup, {kMargin, 164, kPageWidth, 96});
}

void SetupWizardForm::CreateMailFolderPage(HWND page) {
  // Room for the longer text of the important mode: five lines.
  Label4.Create(page, IDC_LABEL4, kMailFolderText, {kMargin, 10, kPageWidth, 84});
  // The tree view takes the edges of a rectangle in real pixels, so the design values go through
  // Px here. The other controls take left, top, width and height unscaled.
  OETV = std::make_unique<CheckTreeView>(page, IDC_OETV, RECT{Px(kMargin), Px(100), Px(kMargin + kPageWidth), Px(322)});
  // The tree gets its font by message, here and again in OnDpiChanged.
  SendMessageW(OETV->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Ui::UiFont(Dpi())), FALSE);
  Page2_BTN_OutlookExec.Create(page, IDC_PAGE2_OUTLOOKEXEC, kOutlookExecCaption, {kMargin, 330, 180, 26});
  Page2_BTN_ReGet.Create(page, IDC_PAGE2_REGET, kReGetCaption, {kMargin + 188, 330, 140, 26});
}

void SetupWizardForm::CreateBrowserPage(HWND page) {
  Label5.Create(page, IDC_LABEL5, kBrowserHeading, {kMargin, 16, kPageWidth, 18});
  const int right = kMargin + kHalfWidth + 16;
  MakeGroup(RG_Fav, page, IDC_RG_FAV, kFavoritesGroup, {kMargin, 44, kHalfWidth, 48}, 2);
  MakeGroup(RG_History, page, IDC_RG_HISTORY, kHistoryGroup, {right, 44, kHalfWidth, 48}, 2);
  MakeGroup(RG_Cookie, page, IDC_RG_COOKIE, kCookieGroup, {kMargin, 104, kHalfWidth, 48}, 2);
}

void SetupWizardForm::CreateFolderChoicePage(HWND page) {
  Label6.Create(page, IDC_LABEL6, kFolderHeading, {kMargin, 16, kPageWidth, 18});
  MakeGroup(RG_MyDoc, page, IDC_RG_MYDOC, kMyDocGroup, {kMargin, 44, kPageWidth, 96});
  MakeGroup(RG_Folder, page, IDC_RG_FOLDER, kFolderGroup, {kMargin, 152, 400, 48}, 2);
}

void SetupWizardForm::CreateFolderPage(HWND page) {
  Label12.Create(page, IDC_LABEL12, kFolderTreeText, {kMargin, 8, kPageWidth, 64});
  // Stays empty until leaving W7 puts the remark on the important folder here.
  Label7.Create(page, IDC_LABEL7, L"", {kMargin, 74, kPageWidth, 32});
  DRTV = std::make_unique<CheckTreeView>(page, IDC_DRTV, RECT{Px(kMargin), Px(108), Px(kMargin + kPageWidth), Px(322)},
                                         true, kFolderTreeShownLevels);
  SendMessageW(DRTV->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Ui::UiFont(Dpi())), FALSE);
  Page5_ANI.Create(page, IDC_PAGE5_ANI, {kMargin, 328, 40, 32}, GetSysColor(COLOR_BTNFACE));
  Page5_LBL_Info.Create(page, IDC_PAGE5_INFO, L"", {kMargin + 48, 338, 200, 18});
  BTN_Reload.Create(page, IDC_RELOAD, kReloadCaption, {kMargin + kPageWidth - 276, 332, 88, 26});
  Page5_BTN_Add.Create(page, IDC_PAGE5_ADD, kAddCaption, {kMargin + kPageWidth - 182, 332, 88, 26});
  Page5_BTN_Del.Create(page, IDC_PAGE5_DEL, kDeleteCaption, {kMargin + kPageWidth - 88, 332, 88, 26});
}

void SetupWizardForm::CreateAnalysisPage(HWND page) {
  Label3.Create(page, IDC_LABEL3, kAnalysisText, {kMargin, 28, kPageWidth, 52});
  // (667 - 96) / 2 = 285 centres the animation in the window.
  Page6_ANI.Create(page, IDC_PAGE6_ANI, {(kClientWidth - 96) / 2, 116, 96, 72}, GetSysColor(COLOR_BTNFACE));
  Page6_LBL1.Create(page, IDC_PAGE6_LBL1, kAnalysisRunning, {kMargin, 212, kPageWidth, 18}, Ui::Label::Align::Center);
  Page6_LBL_SelSize.Create(page, IDC_PAGE6_SELSIZE, L"", {kMargin, 260, kPageWidth, 18});
  Page6_LBL_AllSize.Create(page, IDC_PAGE6_ALLSIZE, L"", {kMargin, 282, kPageWidth, 18});
}

void SetupWizardForm::CreateMyDocShortPage(HWND page) {
  Label14.Create(page, IDC_LABEL14, kMyDocShortText, {kMargin, 20, kPageWidth, 52});
  MakeGroup(RG_SelMyDoc, page, IDC_RG_SELMYDOC, kSelMyDocGroup, {kMargin, 92, kPageWidth, 72});
}

void SetupWizardForm::CreateMailShortPage(HWND page) {
  // ShowTitle replaces this text and shows or hides Label13, depending on which shortage W9
  // reports.
  Label9.Create(page, IDC_LABEL9, kMailShortTextB, {kMargin, 8, kPageWidth, 126});
  Label13.Create(page, IDC_LABEL13, kMailShortRemark, {kMargin, 138, kPageWidth, 32});
  Label17.Create(page, IDC_LABEL17, kMailShortReminder, {kMargin, 174, kPageWidth, 32});
  Page8_BTN_OutlookExec.Create(page, IDC_PAGE8_OUTLOOKEXEC, kOutlookExecCaption, {kMargin, 210, 180, 26});
  MakeGroup(RG_SelMail, page, IDC_RG_SELMAIL, kSelMailGroup, {kMargin, 248, kPageWidth, 72});
}

void SetupWizardForm::CreateFinishPage(HWND page) {
  Label1.Create(page, IDC_LABEL1, kFinishText, {kMargin, 20, kPageWidth, 52});
  MakeGroup(RG_MainExec, page, IDC_RG_MAINEXEC, kMainExecGroup, {kMargin, 92, 360, 72});
}

void SetupWizardForm::SetBoldFonts(UINT dpi) {
  for (const Ui::Label* label : {&Label7, &Label13}) label->SetFont(Ui::UiFont(dpi, true));
}

void SetupWizardForm::OnDpiChanged(UINT dpi) {
  SetBoldFonts(dpi);
  // Needs both trees, which CreatePages makes.
  for (const auto& tree : {OETV.get(), DRTV.get()})
    SendMessageW(tree->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Ui::UiFont(dpi)), TRUE);
}

// Overwrites every answer from the controls. Code that changes an answer in state_ therefore has
// to call ShowAnswers before the next click, or the old value on the screen would come back.
void SetupWizardForm::ReadAnswers() {
  WizardAnswers& a = state_.answers;
  a.select = RG_Select.ItemIndex();
  a.addressBook = RG_OutlookExpress.ItemIndex();
  a.account = RG_Account.ItemIndex();
  a.rules = RG_Rules.ItemIndex();
  a.message = RG_Message.ItemIndex();
  a.favorites = RG_Fav.ItemIndex();
  a.history = RG_History.ItemIndex();
  a.cookie = RG_Cookie.ItemIndex();
  a.myDoc = RG_MyDoc.ItemIndex();
  a.folder = RG_Folder.ItemIndex();
  a.selMyDoc = RG_SelMyDoc.ItemIndex();
  a.selMail = RG_SelMail.ItemIndex();
  a.mainExec = RG_MainExec.ItemIndex();
}

void SetupWizardForm::ShowAnswers() {
  const WizardAnswers& a = state_.answers;
  RG_Select.SetItemIndex(a.select);
  RG_OutlookExpress.SetItemIndex(a.addressBook);
  RG_Account.SetItemIndex(a.account);
  RG_Rules.SetItemIndex(a.rules);
  RG_Message.SetItemIndex(a.message);
  RG_Fav.SetItemIndex(a.favorites);
  RG_History.SetItemIndex(a.history);
  RG_Cookie.SetItemIndex(a.cookie);
  RG_MyDoc.SetItemIndex(a.myDoc);
  RG_Folder.SetItemIndex(a.folder);
  RG_SelMyDoc.SetItemIndex(a.selMyDoc);
  RG_SelMail.SetItemIndex(a.selMail);
  RG_MainExec.SetItemIndex(a.mainExec);
}

// ---------------------------------------------------------------------------
// Pages and buttons

void SetupWizardForm::OnCommand(UINT id, UINT code, HWND control) {
  if (code != BN_CLICKED) return;
  // While a page action runs, only Cancel answers.
  if (busy_ && id != IDCANCEL) return;
  switch (id) {
    case Ui::WizardFrame::kBackId:
      // BTN_Click sets busy_ itself, since it must release the flag before it is done.
      return BTN_Click(false);
    case Ui::WizardFrame::kNextId:
      return BTN_Click(true);
    case IDC_PAGE2_REGET: {
      // The scope lasts until the returned call has finished, so clicks that arrive during the
      // rebuild are dropped.
      const BusyScope busy(busy_);
      return RefreshMailPage();
    }
    case IDC_PAGE2_OUTLOOKEXEC:
    case IDC_PAGE8_OUTLOOKEXEC:
      return Page2_BTN_OutlookExecClick();
    case IDC_RELOAD: {
      const BusyScope busy(busy_);
      // The rebuild checks or unchecks My Documents by the myDoc answer, so the controls are read
      // first.
      ReadAnswers();
      return RefreshFolderPage();
    }
    case IDC_PAGE5_ADD:
      AddSpecifiedFolder(*DRTV, backupDest_);
      return;
    case IDC_PAGE5_DEL:
      RemoveSpecifiedFolder(*DRTV);
      return;
    default:
      Dialog::OnCommand(id, code, control);
  }
}

INT_PTR SetupWizardForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // OETVChange: only a selection the user made counts; rebuilding the tree moves the selection too.
    if (OETV && header->hwndFrom == OETV->Handle() && header->code == TVN_SELCHANGEDW) {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // The page plan for W2 asks this flag before it marks the important mail folders by itself.
      if (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD) state_.mailTreeTouched = true;
    }
  }
  return Dialog::HandleMessage(message, wParam, lParam);
}

void SetupWizardForm::SetActivePage(int page) {
  for (int p = 0; p <= kLastPage; ++p)
    if (p != page) PC[p].Hide();
  PC[page].Show();
  activePage_ = page;
}

void SetupWizardForm::ShowTitle(int titleIndex) {
  // An index outside the table clears the header instead of reading past its end.
  if (titleIndex < 0 || titleIndex >= static_cast<int>(std::size(kTitles))) {
    frame_.Header().SetTitles(L"", L"");
    return;
  }
  StringList parts;
  SplitPath(kTitles[titleIndex], parts);
  // An entry holds one header text or two; a missing second one is shown empty.
  frame_.Header().SetTitles(parts[0], parts.size() > 1 ? parts[1] : L"");
  frame_.Header().Repaint();
  // Index 12 and W9 are the same page with different texts: outside the important mode text A
  // without the remark, inside it text B with the remark.
  if (titleIndex == kMailShortTitle) {
    Label9.SetText(kMailShortTextA);
    Label13.Hide();
  } else if (titleIndex == Page::W9) {
    Label9.SetText(kMailShortTextB);
    Label13.Show();
  }
}

void SetupWizardForm::BTN_Click(bool next) {
  {
    // The inner block clears busy_ before UpdateButtons runs, because that may open modal notices
    // on the last page.
    const BusyScope busy(busy_);
    ReadAnswers();
    if (next) {
      // ReadAnswers has just run, so Finish saves what the controls show.
      if (ActivePage() == kLastPage) return Finish();
      LeavePage();
      // Cancel can come while an action waits; the pages are then left alone.
      if (Ui::Application::Terminated()) return;
      ShowTitle(TitleIndexOf(nextPage_, state_.importantMode));
      // The last page was ruled out above, so being there now means that the action itself has
      // already moved on through Recommend and there is nothing left to switch.
      if (ActivePage() != kLastPage) {
        prevPage_ = ActivePage();
        SetActivePage(nextPage_);
      }
      // Entering W6 runs the whole analysis, which may switch pages again. What follows therefore
      // asks ActivePage and not nextPage_.
      EnterPage(ActivePage());
      if (Ui::Application::Terminated()) return;
    } else {
      if (ActivePage() == Page::W0) return;
      // Back neither runs an action nor enters the page, so the trees are not rebuilt and keep
      // their checks.
      const int page = PreviousPageOf(ActivePage(), state_.answers);
      prevPage_ = page;
      ShowTitle(TitleIndexOf(page, state_.importantMode));
      SetActivePage(page);
    }
    // Leaving a page may have changed answers; the controls must show them before they are read
    // again.
    ShowAnswers();
  }
  UpdateButtons();
}

void SetupWizardForm::LeavePage() {
  const int page = ActivePage();
  // The qualified name picks the free function, which the method of the same name hides. It may
  // already change state_, before the action below is carried out.
  const LeavePlan plan = ::LeavePage(page, state_);
  // After W0, Back is enabled elsewhere: by EnterPage on W1 or at the end of the analysis.
  if (page != Page::W0) BTN_Prev.Enable(true);
  // With kChosenByAction the action sets nextPage_ itself.
  if (plan.nextPage != kChosenByAction) nextPage_ = plan.nextPage;
  switch (plan.action) {
    case LeaveAction::None:
      break;
    case LeaveAction::ApplyNewDefaults:
      ::ApplyNewDefaults(state_, *settings_);
      break;
    case LeaveAction::LoadCurrentAnswers:
      ::LoadCurrentAnswers(state_, *settings_);
      break;
    case LeaveAction::MarkImportantMail:
      if (!::MarkImportantMail(OETV->Model(), LocalFoldersNode(OETV->Model()))) {
        Ui::ShowMessage(hwnd_, kImportantMailMissing, Ui::MessageIcon::Warning);
        // BTN_Click then enters W2 again, which rebuilds the tree, so folders the user has made in
        // the meantime can be found.
        nextPage_ = Page::W2;
      }
      break;
    case LeaveAction::CheckMyDocuments:
    case LeaveAction::UncheckMyDocuments:
      // This way skips W5, where the tree is otherwise built, so it is built here before My
      // Documents is set.
      RefreshFolderPage();
      if (!Ui::Application::Terminated()) SetMyDocumentsChecked(plan.action == LeaveAction::CheckMyDocuments);
      break;
    case LeaveAction::AnalyzeNow:
      AnalyzeUsage();
      break;
    case LeaveAction::Recommend:
      Recommend();
      break;
    case LeaveAction::DropMyDocuments:
      SetMyDocumentsChecked(false);
      break;
    case LeaveAction::CreateImportantFolder:
      // Comes before W5 is entered, so the new folder is already on disk when the tree is listed.
      CreateImportantFolder();
      Label7.SetText(kFolderImportantRemark);
      break;
    case LeaveAction::ShowImportantMailText:
      Label4.SetText(kMailFolderImportantText);
      break;
  }
}

// Reached only through Next. W2 and W5 are rebuilt at each entry, which replaces the checks made
// there before.
void SetupWizardForm::EnterPage(int page) {
  switch (page) {
    case Page::W1:
      BTN_Prev.Enable(true);
      break;
    case Page::W2:
      RefreshMailPage();
      break;
    case Page::W5:
      RefreshFolderPage();
      break;
    case Page::W6:
      AnalyzeUsage();
      break;
    default:
      break;
  }
}

void SetupWizardForm::UpdateButtons() {
  if (ActivePage() == Page::W0) {
    BTN_Prev.Enable(false);
    BTN_Next.Enable(true);
    BTN_Next.SetText(Ui::WizardFrame::kNextCaption);
  } else if (ActivePage() == kLastPage) {
    BTN_Prev.Enable(false);
    BTN_Next.Enable(true);
    BTN_Next.SetText(Ui::WizardFrame::kFinishCaption);
    // Finish does not start the monitor in this case, so the question would have no effect.
    if (startedByMonitor_) RG_MainExec.Hide();
    if (!IsStandardIME()) TFRM_UserDicInfo().ShowModal(hwnd_);
    TFRM_Confirm().ShowModal(hwnd_);
  } else {
    // Back is not touched on the pages between; leaving or entering a page has set it.
    BTN_Next.SetText(Ui::WizardFrame::kNextCaption);
  }
  SetFocus(BTN_Next.Handle());
}

// The answers go into the settings file; a first run then hands over to the
// monitor, whose settings window shows what will be backed up.
void SetupWizardForm::Finish() {
  try {
    SaveWizardSettings(*settings_, state_, backupDest_, OETV->Model(), DRTV->Model());
  } catch (const std::exception& error) {
    Ui::ShowMessage(hwnd_, kSettingsNotWritten + settings_->FileName() + L"\r\n" + FromAnsi(error.what()),
                    Ui::MessageIcon::Error);
    // The wizard stays open on the last page with its answers, so the user can press the button
    // again.
    return;
  }
  // The monitor writes its identity file into the backup folder at its
  // start and copies only to a destination that carries one.
  if (!ForceDirectories(BackupFolderOf(backupDest_)))
    LogQuietly(L"バックアップフォルダを作成できませんでした。" + BackupFolderOf(backupDest_));
  Ui::Application::ProcessMessages();

  // The hidden group still has an index, so startedByMonitor_ is asked as well.
  if (!startedByMonitor_ && state_.answers.mainExec == 0) {
    Support::ExecSHProg(hwnd_, ProgramFolder() + kMonitorProgram, kSetupArgument);
    Ui::Application::ProcessMessages();
    Ui::Application::Wait(2000);
  }
  Hide();
  Ui::Application::Terminate();
}

// Nothing answered so far is saved.
void SetupWizardForm::BTN_CancelClick() {
  Hide();
  // Work that is still waiting finds Terminated() set and returns without going on to the next
  // page.
  Ui::Application::Terminate();
}

// ---------------------------------------------------------------------------
// Page handlers

void SetupWizardForm::RefreshMailPage() {
  // The rebuild discards what the user selected, so the flag starts again with the new tree.
  state_.mailTreeTouched = false;
  ShowTitle(TitleIndexOf(ActivePage(), state_.importantMode));
  CheckTreeModel& tree = OETV->Model();
  RebuildMailTree(hwnd_, tree, mailFolders_, kMailFolderList, kMailFolderListCopy);
  // The fresh tree gets its checks in one of three ways: the important folders in the important
  // mode, all folders for message 0, otherwise the stored choice.
  if (state_.importantMode) {
    ::MarkImportantMail(tree, LocalFoldersNode(tree));
  } else if (state_.answers.message == 0) {
    CheckAllMailFolders(tree);
  } else {
    try {
      LoadMailChecks(tree, *settings_, state_.allMailChecked);
    } catch (const Win32Error& error) {
      // The checks are in place; only their early save failed, and the finish saves again.
      LogQuietly(FromAnsi(error.what()));
    }
  }
}

// Lists the folders anew, restores the stored checks and then lets the answers override them. The
// order matters, since each step works on the result of the one before.
void SetupWizardForm::RefreshFolderPage() {
  ShowTitle(TitleIndexOf(ActivePage(), state_.importantMode));
  Page5_LBL_Info.SetText(kSearchStarted);
  Page5_ANI.Start();
  Page5_LBL_Info.Repaint();
  Page5_ANI.Repaint();

  // A large My Documents takes long to list: off the window's thread.
  const std::wstring myDocumentsFolder = Support::GetRegFolder(Lookup::kMyDocuments);
  // Both inputs are read here and copied into the task, so the background work touches neither the
  // settings nor the window.
  const StringList specified = StoredSpecifiedFolders(*settings_);
  const auto listing = Ui::ComputeInBackground<FolderTreeListing>(
      [myDocumentsFolder, specified] { return ListFolderTree(myDocumentsFolder, specified); });
  // Without a result the old tree stays as it is. The callers that go on working with the tree ask
  // Terminated() first.
  if (!listing) return;
  CheckTreeModel& tree = DRTV->Model();
  FillFolderTree(tree, *listing);
  LoadFolderChecks(tree, *settings_);
  Page5_LBL_Info.SetText(kSearchDone);
  Page5_ANI.Stop();

  // Answer 0 checks My Documents and 2 unchecks it; 1 keeps the stored checks.
  if (state_.answers.myDoc == 0) SetMyDocumentsChecked(true);
  else if (state_.answers.myDoc == 2) SetMyDocumentsChecked(false);

  if (!state_.importantMode) return;
  // Only the 「カルモア重要」 folder of My Documents stays chosen.
  const CheckTreeModel::NodeId root = FolderTreeRoot(tree);
  if (root == CheckTreeModel::kNoNode) return;
  TreeUpdate update(tree);
  // Clears the folders under each entry before the important one is checked below; the other way
  // round it would be cleared again. The inner list is copied because states change during the
  // loop.
  for (CheckTreeModel::NodeId entry : tree.Children(root))
    for (CheckTreeModel::NodeId child : std::vector<CheckTreeModel::NodeId>(tree.Children(entry)))
      tree.SetState(child, CheckTreeModel::kUnchecked);
  const CheckTreeModel::NodeId myDocuments = tree.Count() > 1 ? tree.NodeAt(1) : CheckTreeModel::kNoNode;
  if (myDocuments == CheckTreeModel::kNoNode) return;
  for (CheckTreeModel::NodeId child : tree.Children(myDocuments)) {
    // The caption must match exactly, unlike in the mail tree, where containing the text is
    // enough. The first match is opened and brought to the top so that the user sees it.
    if (tree.Caption(child) != kImportantFolder) continue;
    tree.SetState(child, CheckTreeModel::kChecked);
    tree.Expand(child);
    tree.ShowAtTop(child);
    break;
  }
}

// The My Documents node is the second node of the folder tree.
void SetupWizardForm::SetMyDocumentsChecked(bool checked) {
  CheckTreeModel& tree = DRTV->Model();
  // A tree that is not built yet has no second node, and the call does nothing.
  if (tree.Count() < 2) return;
  tree.SetState(tree.NodeAt(1), checked ? CheckTreeModel::kChecked : CheckTreeModel::kUnchecked);
}

void SetupWizardForm::Page2_BTN_OutlookExecClick() {
  const std::wstring program = Support::GetRegFolder(Lookup::kMailProgram);
  // With no mail program known, the button does nothing.
  if (!program.empty()) Support::ExecSHProg(hwnd_, program, L"");
}

void SetupWizardForm::IMG_CompanyDblClick() { OpenHomePage(hwnd_); }

void SetupWizardForm::CreateImportantFolder() {
  const std::wstring myDocuments = Support::GetRegFolder(Lookup::kMyDocuments);
  if (myDocuments.empty()) return;
  const std::wstring folder = IncludeTrailingBackslash(myDocuments) + kImportantFolder;
  // A failure is only logged. W5 then finds no such folder and leaves the others unchecked.
  if (!ForceDirectories(folder)) LogQuietly(L"フォルダを作成できませんでした。" + folder);
}

// ---------------------------------------------------------------------------
// Usage analysis

void SetupWizardForm::AnalyzeUsage() {
  // From W5 in the important mode too, the progress shows on W6.
  if (ActivePage() != Page::W6) SetActivePage(Page::W6);
  ShowTitle(Page::W6);
  // Only a run to the end enables the two buttons again; the early returns below leave them off.
  BTN_Next.Enable(false);
  BTN_Prev.Enable(false);
  Page6_ANI.Start();
  Repaint();

  // The automatic modes skip the pages that build the trees.
  if (OETV->Model().Count() == 0) RefreshMailPage();
  // A tree that has nodes is kept with the user's checks; only an empty one is built.
  if (DRTV->Model().Count() == 0) RefreshFolderPage();
  if (Ui::Application::Terminated()) return;

  // The analysis can run several times, and the rows of the last run must not be counted again.
  rows_ = {};
  if (!MeasureItems() || !MeasureFolders()) return;
  // Kept in a member because Recommend also runs later, on leaving W6, without measuring the items
  // again.
  selSize_ = rows_.SelectedSize();
  Page6_LBL_SelSize.SetText(kSelSizePrefix + Support::GetSizeFormat(selSize_));

  SetStatus(kPossibleStatus);
  Ui::Application::Wait(100);
  bool review = false;
  if (!MeasureDestination(review)) return;
  Page6_LBL_AllSize.SetText(kPossiblePrefix + Support::GetSizeFormat(possibleSize_));
  SetStatus(kMeasuredStatus);

  if (review) {
    // The user looks at the destination and starts again; the answers stay.
    // Also where the analysis ran on leaving W5: the move after it goes to W0.
    nextPage_ = Page::W0;
    // Back to the start page instead of a recommendation, since the figures no longer hold once
    // the user has cleared space.
    ShowTitle(Page::W0);
    SetActivePage(Page::W0);
  } else {
    Recommend();
  }
  Page6_ANI.Stop();
  BTN_Next.Enable(true);
  // Enabled even when the page is now W0 or the last one; UpdateButtons corrects that at the end
  // of the click.
  BTN_Prev.Enable(true);
}

void SetupWizardForm::SetStatus(std::wstring_view text) {
  Page6_LBL1.SetText(text);
  Page6_LBL1.Repaint();
}

std::optional<long long> SetupWizardForm::MeasureTree(std::wstring folder, std::wstring fileName, std::wstring includeMasks) {
  // The task owns its strings by moving them in, so it does not depend on the caller's variables.
  // An empty result means that no size was obtained, which callers keep apart from 0.
  return Ui::ComputeInBackground<long long>([folder = std::move(folder), fileName = std::move(fileName),
                                             includeMasks = std::move(includeMasks)] {
    return Support::GetTreeSize(folder, fileName, includeMasks, L"");
  });
}

// Gives 0 when there is nothing to back up and no value when the measuring did not finish; the
// second ends the analysis.
std::optional<long long> SetupWizardForm::MeasureItem(const UsageItem& item) {
  switch (item.measure) {
    case ::Measure::Fixed:
      // Counted as a flat amount, without looking at the disk.
      return kFixedItemSize;
    case ::Measure::AddressBook: {
      const std::wstring book = Support::GetRegFolder(Lookup::kAddressBook);
      if (book.empty()) return 0;
      // Measures the one file by splitting its path into folder and name.
      return MeasureTree(ExtractFilePath(book), ExtractFileName(book), L"");
    }
    case ::Measure::Messages: {
      // An empty choice is nothing to back up, not every file of the store.
      const std::wstring names =
          state_.answers.message == 0 ? L"*.dbx" : CheckedMailNames(OETV->Model(), CheckTreeModel::kNoNode);
      if (names.empty()) return 0;
      return MeasureTree(Support::GetRegFolder(Lookup::kMailStore), L"", names);
    }
    case ::Measure::Favorites:
      return MeasureTree(Support::GetRegFolder(Lookup::kFavorites), L"", L"");
    case ::Measure::History:
      return MeasureTree(Support::GetRegFolder(Lookup::kHistory), L"", L"");
    case ::Measure::Cookies:
      return MeasureTree(Support::GetRegFolder(Lookup::kCookies), L"", L"");
  }
  return 0;
}

bool SetupWizardForm::MeasureItems() {
  for (const UsageItem& item : UsageItemsFor(state_.answers)) {
    SetStatus(item.status);
    // The row is added with 0 and gets its size after the measuring, so back() below is still the
    // same row.
    rows_.items.push_back({item.caption, 0});
    Ui::Application::Wait(100);
    const std::optional<long long> size = MeasureItem(item);
    if (!size) return false;
    rows_.items.back().size = *size;
    // Brings the window to the front without moving it or taking the focus from another program.
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The waits above let messages through, so Cancel may have come although each size was obtained.
  return !Ui::Application::Terminated();
}

bool SetupWizardForm::MeasureFolders() {
  // All rows are added before the first is measured, so the references in the next loop stay
  // valid. The caption is the full path and serves as the folder to measure.
  for (std::wstring& path : FolderRowPaths(DRTV->Model())) rows_.folders.push_back({std::move(path), 0});
  for (UsageRow& row : rows_.folders) {
    SetStatus(row.caption + kMeasureSuffix);
    const std::optional<long long> size = MeasureTree(row.caption, L"", L"");
    if (!size) return false;
    row.size = *size;
  }
  return !Ui::Application::Terminated();
}

bool SetupWizardForm::MeasureDestination(bool& review) {
  const wchar_t letter = backupDest_.empty() ? L'\0' : backupDest_[0];
  const int driveNumber = DriveNumberOf(backupDest_);
  const std::wstring backupFolder = BackupFolderOf(backupDest_);
  struct Figures {
    long long allowance;
    DiskFigures disk;
    long long existing;
  };
  // The three figures are read in one background task, since each has to ask the disk.
  const auto figures = Ui::ComputeInBackground<Figures>([letter, driveNumber, backupFolder] {
    return Figures{Support::GetBackupPossibleSize(letter), MeasureDisk(driveNumber),
                   Support::GetTreeSize(backupFolder, L"", L"", L"")};
  });
  if (!figures) return false;
  possibleSize_ = figures->allowance;
  // For a drive that does not answer both figures are -1, and the used size comes out as 0.
  usedSize_ = figures->disk.total - figures->disk.free;

  // Once a shortage has been found, the calculation is skipped in later runs and the question
  // comes at once, until the user chooses to review.
  if (!shortageFlag_) {
    if (const auto room = RoomOnDestination(possibleSize_, usedSize_, figures->existing)) {
      // Replaces the raw allowance by the room for a selection under the user's keep setting.
      possibleSize_ = RoomForSelection(*room, Settings::ReadVersionSettings(*settings_).keep);
      return true;
    }
    shortageFlag_ = true;
  }
  // An earlier "try" shows the question again at once.
  if (noBackup_.ShowModal(hwnd_) == IDABORT) {
    Ui::Application::Terminate();
    // Stopping ends the wizard, and false keeps the analysis from going on to a recommendation.
    return false;
  }
  if (noBackup_.Selected() == TFRM_NoBackup::kReview) {
    review = true;
    // The user is about to change the destination, so the next analysis calculates the room
    // afresh.
    shortageFlag_ = false;
    // The first three characters are the drive's root: "D:\Data" opens "D:\".
    Support::ExecSHProg(hwnd_, backupDest_.substr(0, 3), L"");
  } else {
    // A forced try ignores the allowance. The existing backup counts as room too: 300 free and 200
    // already used by it give 500.
    possibleSize_ = figures->disk.free + figures->existing;
  }
  return true;
}

// The figures of the last analysis with the mail as the tree now chooses it.
void SetupWizardForm::Recommend() {
  // Lets the window-free ::Recommend ask for the mail size and narrow the mail without knowing the
  // tree. As a local class it may use the form's private members.
  class TreeMail : public MailSelection {
   public:
    explicit TreeMail(SetupWizardForm& form) : form_(form) {}
    // A broken-off measurement counts as 0; the Terminated() test below then throws the
    // recommendation away.
    long long CheckedSize() override { return form_.CheckedMailSize().value_or(0); }
    void NarrowToInboxAndSent() override {
      CheckTreeModel& tree = form_.OETV->Model();
      // CheckInboxAndSent only adds checks, so the earlier choice is cleared first.
      UncheckAllMailFolders(tree);
      CheckInboxAndSent(tree, LocalFoldersNode(tree));
    }

   private:
    SetupWizardForm& form_;
  } mail(*this);

  const RecommendFigures figures{selSize_, possibleSize_, rows_.EssentialSize(), rows_.FolderSize()};
  const int page = ::Recommend(figures, state_, mail);
  if (Ui::Application::Terminated()) return;
  // Answers that the recommendation may have changed must reach the controls before the next click
  // reads them.
  ShowAnswers();
  // BTN_Click switches to nextPage_ after a leave action, so it has to name the page that is shown
  // here.
  nextPage_ = page;
  SetActivePage(page);
  ShowTitle(TitleIndexOf(page, state_.importantMode));
}

std::optional<long long> SetupWizardForm::CheckedMailSize() {
  const CheckTreeModel& tree = OETV->Model();
  // Counts only the mail below the local folders, whereas MeasureItem takes the whole tree. If the
  // tree has no second node, kNoNode makes this the whole tree as well.
  const std::wstring names = CheckedMailNames(tree, LocalFoldersNode(tree));
  // An empty mask list would not mean an empty choice to the measuring, so it is answered here
  // with 0.
  if (names.empty()) return 0;
  return MeasureTree(Support::GetRegFolder(Lookup::kMailStore), L"", names);
}
