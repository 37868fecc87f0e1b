/*
 * Builds the form's child controls, loads their pictures and carries values between the controls
 * and the settings. The trees exist only once Create has run and Trees dereferences them without a
 * check, so Create has to come first. ShowSettings fills the check box and the file list; ApplyTo
 * and SpecifiedFiles read them back, while the trees' contents travel through the models that
 * Trees hands out. PrepareImages takes the pane pictures from the list it has just filled.
 */
#include "SettingsControls.h"

#include <shellapi.h>

#include "Environment.h"
#include "RegisteredProgram.h"
#include "SupportLib.h"
#include "UiFont.h"
#include "resource.h"

namespace {

constexpr int kToolbarImageSize = 32;
// Toolbar images 0-9 as the settings window uses them.
constexpr UINT kToolbarIcons[] = {IDI_TB_NOW,   IDI_TB_OPTION, IDI_TB_WIZARD,  IDI_TB_OPTIMIZE, IDI_TB_HELP,
                                  IDI_PN_FILES, IDI_PN_DRIVE,  IDI_PN_FOLDERS, IDI_PN_BROWSER,  IDI_PN_MAIL};
// Pane pictures: specified files, folders, Internet Explorer, Outlook Express.
constexpr int kPanelPictureIndexes[] = {5, 7, 8, 9};

enum : UINT {
  IDC_OESTV = 100,
  IDC_IETV,
  IDC_OETV,
  IDC_DRTV,
  IDC_OETVALLCHECK,
  IDC_FILES,
  IDC_DRIVELABEL,
  IDC_DRIVES,
  IDC_STATUS,
};

// The first icon of a program file; the system's application icon when the
// file has none (or there is no such program), so the list keeps its order.
ScopedIcon ProgramIcon(const std::wstring& file) {
  HICON large = nullptr;
  // The handle is tested too, because a failing call can return UINT_MAX, which also passes "> 0".
  if (!file.empty() && ExtractIconExW(file.c_str(), 0, &large, nullptr, 1) > 0 && large) return ScopedIcon(large);
  // LoadIconW returns a shared system icon that must not be destroyed, so the ScopedIcon gets a
  // copy.
  return ScopedIcon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
}

// The order of the children matters: WatchList.cpp reads the stored items by number, with the root
// as 0 and the first child as 1.
void FillFixedTree(CheckTreeModel& tree, const wchar_t* root, std::initializer_list<const wchar_t*> children) {
  const auto top = tree.AddChild(CheckTreeModel::kNoNode, root, CheckTreeModel::kNoBox);
  for (const wchar_t* child : children) tree.AddChild(top, child, CheckTreeModel::kUnchecked);
}

}  // namespace

void SettingsControls::Create(const Ui::Window& form) {
  const HWND parent = form.Handle();
  // Turns left, top, width and height into a scaled RECT. The far edges are scaled as sums, so
  // controls sharing a design coordinate meet on the same pixel.
  const auto bounds = [&](int left, int top, int width, int height) {
    return RECT{form.Px(left), form.Px(top), form.Px(left + width), form.Px(top + height)};
  };
  const auto font = reinterpret_cast<WPARAM>(Ui::UiFont(form.Dpi()));

  OESTV = std::make_unique<CheckTreeView>(parent, IDC_OESTV, bounds(8, 8, 200, 96));
  IETV = std::make_unique<CheckTreeView>(parent, IDC_IETV, bounds(216, 8, 200, 96));
  OETV = std::make_unique<CheckTreeView>(parent, IDC_OETV, bounds(8, 136, 310, 196));
  DRTV = std::make_unique<CheckTreeView>(parent, IDC_DRTV, bounds(328, 136, 310, 196), true);
  for (const CheckTreeView* tree : {OESTV.get(), IETV.get(), OETV.get(), DRTV.get()})
    SendMessageW(tree->Handle(), WM_SETFONT, font, FALSE);
  FillFixedTree(OESTV->Model(), L"Outlook Express Setup", {L"アドレス帳", L"アカウント", L"ルール"});
  FillFixedTree(IETV->Model(), L"Internet Explorer", {L"お気に入り", L"履歴", L"クッキー"});

  CB_OETVAllCheck.Create(parent, IDC_OETVALLCHECK, L"常にすべてチェックする", {8, 112, 200, 20});
  CLB_Files.Create(parent, IDC_FILES, {8, 340, 630, 100});
  LBL_Drive.Create(parent, IDC_DRIVELABEL, L"バックアップドライブ", {8, 456, 112, 18});
  CBX_DRV.Create(parent, IDC_DRIVES, {120, 452, 120, 200});
  CBX_DRV.Hide();
  SB.Create(parent, IDC_STATUS);
}

void SettingsControls::PrepareImages(const Ui::Window& form) {
  const int size = form.Px(kToolbarImageSize);
  // Room for the ten own pictures and the two program icons.
  toolbarImages_.Create(size, 12);
  toolbarShadowImages_.Create(size, 12);
  toolbarImages_.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  toolbarShadowImages_.SetBackgroundColor(GetSysColor(COLOR_BTNSHADOW));
  // Each icon goes into both lists, so one index names the same picture on either background.
  const auto add = [&](const ScopedIcon& icon) {
    toolbarImages_.AddIcon(icon.Get());
    toolbarShadowImages_.AddIcon(icon.Get());
  };
  for (UINT id : kToolbarIcons) add(Ui::LoadIconResource(id, size));
  for (const wchar_t* name : {L"IEExec", L"OutlookExec"})
    add(ProgramIcon(RegisteredProgramFile(Support::GetRegFolder(name), EnvironmentValue)));
  // Runs after the icons are in, as it picks them by index: picture 0 is image 5, picture 1 is
  // image 7.
  for (size_t i = 0; i < panelPictures_.size(); ++i)
    panelPictures_[i] = toolbarImages_.GetIcon(kPanelPictureIndexes[i]);
}

SettingsTrees SettingsControls::Trees() { return {OESTV->Model(), IETV->Model(), OETV->Model(), DRTV->Model()}; }

void SettingsControls::ShowSettings(const MonitorSettings& values, const std::vector<std::wstring>& specifiedFiles) {
  CB_OETVAllCheck.SetChecked(values.oetvAllCheck);
  // Emptied first, so showing the settings again doesn't list the files twice.
  CLB_Files.Clear();
  for (const std::wstring& file : specifiedFiles) CLB_Files.Add(file);
}

void SettingsControls::ApplyTo(MonitorSettings& values) const { values.oetvAllCheck = CB_OETVAllCheck.Checked(); }

std::vector<std::wstring> SettingsControls::SpecifiedFiles() const {
  std::vector<std::wstring> files;
  for (int i = 0; i < CLB_Files.Count(); ++i) files.push_back(CLB_Files.Item(i));
  return files;
}

void SettingsControls::ShowDestination(std::wstring_view destination) {
  // Only the first character counts: "D:\Backup" selects D. With an empty destination the box is
  // shown with its selection untouched.
  if (!destination.empty()) CBX_DRV.SelectLetter(destination[0]);
  CBX_DRV.Show();
}
