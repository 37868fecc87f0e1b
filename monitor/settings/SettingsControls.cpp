/*
 * Builds the settings window's controls and carries values between them and the settings objects.
 * Create has to run first: it makes the toolbar, then the panes that borrow its pictures, then the
 * bottom row. After that ShowSettings fills the check box and the file list, ApplyTo and
 * SpecifiedFiles read them back, and the size functions write measured figures into the labels.
 */
#include "SettingsControls.h"

#include <utility>

#include "SettingsWindowIds.h"

void SettingsControls::Create(const Ui::Window& form, SettingsToolbar::Pictures pictures,
                              const std::function<void()>& betweenSteps) {
  const HWND parent = form.Handle();
  toolbar.Create(form, std::move(pictures));
  // An etched line under the toolbar, as a dialog divides its parts.
  LBL_Rule.Create(parent, IDC_RULE, {0, 59, 646, 2});
  betweenSteps();
  // Needs the finished toolbar, because each pane header and outlook bar button takes its picture
  // from it.
  panes.Create(form, toolbar, betweenSteps);
  betweenSteps();

  LBL_Drive.Create(parent, IDC_LBL_DRIVE, L"バックアップドライブ", {8, 458, 128, 16});
  // Filled whenever the window opens.
  CBX_DRV.Create(parent, IDC_CBX_DRV, {138, 454, 136, 240}, Ui::DriveCombo::Fill::Later);
  CBX_DRV.Hide();
  // The free space and, below it, the room the previous versions take there.
  LBL_DrvFree.Create(parent, IDC_LBL_DRVFREE, L"空き容量: ", {284, 449, 156, 15});
  // The prefix comes from the same function ShowSize uses, so the label reads the same before and
  // after the first measurement.
  LBL_Versions.Create(parent, IDC_LBL_VERSIONS, SizeLabelPrefix(SizeFigure::Versions), {284, 466, 156, 15});
  BTN_OK.Create(parent, IDC_BTN_OK, L"OK", {448, 452, 92, 26});
  BTN_Cancel.Create(parent, IDC_BTN_CANCEL, L"ｷｬﾝｾﾙ", {546, 452, 92, 26});
  SB.Create(parent, IDC_SB);

  hints_.Create(parent);
  hints_.Add(BTN_OK.Handle(), L"設定を保存して常駐します");
  hints_.Add(BTN_Cancel.Handle(), L"設定をｷｬﾝｾﾙして常駐します");
}

// The order must follow the fields of SettingsTrees. All four are references of one type, so a
// swap would compile and store marks under the wrong tree. The trees exist only after Create.
SettingsTrees SettingsControls::Trees() {
  return {panes.mail.OESTV->Model(), panes.browser.IETV->Model(), panes.mail.OETV->Model(),
          panes.folders.DRTV->Model()};
}

// The list is cleared first, so showing the settings again does not double the files. The trees'
// marks are not touched here.
void SettingsControls::ShowSettings(const MonitorSettings& values, const std::vector<std::wstring>& specifiedFiles) {
  SetAllMailFolders(values.oetvAllCheck);
  panes.files.CLB_Files.Clear();
  AddSpecifiedFiles(specifiedFiles);
}

// Copies the check box alone; the other values stay as the caller has them.
void SettingsControls::ApplyTo(MonitorSettings& values) const { values.oetvAllCheck = AllMailFolders(); }

std::vector<std::wstring> SettingsControls::SpecifiedFiles() const {
  const Ui::ListBox& list = panes.files.CLB_Files;
  std::vector<std::wstring> files;
  for (int i = 0; i < list.Count(); ++i) files.push_back(list.Item(i));
  return files;
}

void SettingsControls::AddSpecifiedFiles(const std::vector<std::wstring>& files) const {
  for (const std::wstring& file : files) panes.files.CLB_Files.Add(file);
}

// With files 0, 1 and 2 and file 1 selected, file 1 goes and 0 becomes the selection. Removing
// file 0 makes no new selection.
bool SettingsControls::RemoveSelectedFile() const {
  const Ui::ListBox& list = panes.files.CLB_Files;
  const int selected = list.Selected();
  if (selected < 0) return false;
  SendMessageW(list.Handle(), LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
  if (selected > 0) list.Select(selected - 1);
  return true;
}

void SettingsControls::ShowDestination(std::wstring_view destination) {
  // The drive is the first character of the path, so "D:\karumoa" selects D. An empty destination
  // has no such character and leaves the box's choice alone.
  if (!destination.empty()) CBX_DRV.SelectLetter(destination[0]);
  CBX_DRV.Show();
}

// ExistingBackup has no label in this window: it gets an empty prefix here and nullptr from
// SizeLabel.
std::wstring_view SizeLabelPrefix(SizeFigure figure) {
  switch (figure) {
    case SizeFigure::MailTotal:
    case SizeFigure::BrowserTotal:
    case SizeFigure::FolderTotal: return L"総データ: ";
    case SizeFigure::MailSelection:
    case SizeFigure::BrowserSelection:
    case SizeFigure::FolderSelection:
    case SizeFigure::FileSelection: return L"選択データ: ";
    case SizeFigure::Versions: return L"以前の版: ";
    case SizeFigure::ExistingBackup: break;
  }
  return L"";
}

const Ui::Label* SettingsControls::SizeLabel(SizeFigure figure) const {
  switch (figure) {
    case SizeFigure::MailTotal: return &panes.mail.LBL_OESize;
    case SizeFigure::MailSelection: return &panes.mail.LBL_SOESize;
    case SizeFigure::BrowserTotal: return &panes.browser.LBL_IESize;
    case SizeFigure::BrowserSelection: return &panes.browser.LBL_SIESize;
    case SizeFigure::FolderTotal: return &panes.folders.LBL_DRSize;
    case SizeFigure::FolderSelection: return &panes.folders.LBL_SDRSize;
    case SizeFigure::FileSelection: return &panes.files.LBL_SFiles;
    case SizeFigure::Versions: return &LBL_Versions;
    case SizeFigure::ExistingBackup: break;
  }
  return nullptr;
}

void SettingsControls::ShowSize(SizeFigure figure, std::wstring_view sizeText) const {
  // A figure without a label is ignored. MailTotal with "12 MB" shows "総データ: 12 MB".
  if (const Ui::Label* label = SizeLabel(figure)) label->SetText(std::wstring(SizeLabelPrefix(figure)) + std::wstring(sizeText));
}

void SettingsControls::ShowFreeSpace(std::wstring_view sizeText) const {
  LBL_DrvFree.SetText(L"空き容量: " + std::wstring(sizeText));
}
