/*
 * Builds the outlook bar and its four panes and switches between them. Create makes the bar, then
 * each panel followed by its child controls, and finally brings the mail pane to the front. One
 * pane number ties the parts together: it indexes Panels, selects the bar's button and is kept in
 * front_. The two small trees get their fixed nodes here, while the mail and folder trees are left
 * empty.
 */
#include "SettingsPanes.h"

#include "DRTVMakeup.h"
#include "SettingsToolbar.h"
#include "UiFont.h"

namespace {

// Every pane fills the same place beside the outlook bar; controls below are
// placed in design pixels within it.
constexpr Ui::Bounds kPaneBounds{116, 64, 524, 382};

std::unique_ptr<CheckTreeView> MakeTree(const Ui::Panel& pane, UINT id, const Ui::Bounds& at, bool recursive,
                                        int heldLevels = CheckTreeView::kHeldLevels) {
  // CheckTreeView takes edges, not a width and height: {8, 52, 236, 88} becomes left 8, top 52,
  // right 244, bottom 140, each then scaled to the pane's DPI.
  const RECT bounds{pane.Px(at.left), pane.Px(at.top), pane.Px(at.left + at.width), pane.Px(at.top + at.height)};
  auto tree = std::make_unique<CheckTreeView>(pane.Handle(), static_cast<int>(id), bounds, recursive, heldLevels);
  // A window made directly does not take on its parent's font, so it is set here at the pane's
  // DPI.
  SendMessageW(tree->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Ui::UiFont(pane.Dpi())), FALSE);
  return tree;
}

// The root carries no box and the children start unchecked until the stored marks are loaded.
// Those marks are matched by node number, so reordering the children would move a user's marks to
// other items.
void FillFixedTree(CheckTreeModel& tree, const wchar_t* root, std::initializer_list<const wchar_t*> children) {
  const auto top = tree.AddChild(CheckTreeModel::kNoNode, root, CheckTreeModel::kNoBox);
  for (const wchar_t* child : children) tree.AddChild(top, child, CheckTreeModel::kUnchecked);
}

}  // namespace

void SettingsPanes::Create(const Ui::Window& form, const SettingsToolbar& pictures,
                           const std::function<void()>& betweenSteps) {
  const HWND parent = form.Handle();

  // The bar ends at x 110 and the panes begin at 116; both reach from y 64 to 446 (64 + 382), so
  // their edges line up.
  OB.Create(parent, IDC_OB, {6, 64, 104, 382}, L"バックアップ設定");
  // The buttons are added in the order Panels lists the panes, because BringToFront uses one
  // number for both.
  OB.AddButton(L"Outlook Express", pictures.PanePicture(SettingsToolbar::kMailPicture));
  OB.AddButton(L"Internet Explorer", pictures.PanePicture(SettingsToolbar::kBrowserPicture));
  OB.AddButton(L"指定フォルダ", pictures.PanePicture(SettingsToolbar::kFoldersPicture));
  OB.AddButton(L"指定ファイル", pictures.PanePicture(SettingsToolbar::kFilesPicture));

  MailPane& m = mail;
  m.PNL_OE.Create(parent, IDC_PNL_OE, kPaneBounds, L"アウトルックエクスプレス",
                  pictures.PanePicture(SettingsToolbar::kMailPicture));
  // The controls are children of this panel: their positions count from its corner and they vanish
  // with it when it is hidden. The variable is set anew for each pane, before that pane's first
  // label or button is made.
  HWND pane = m.PNL_OE.Handle();
  m.OESTV = MakeTree(m.PNL_OE, IDC_OESTV, {8, 52, 236, 88}, false);
  FillFixedTree(m.OESTV->Model(), L"Outlook Express Setup", {L"アドレス帳", L"アカウント", L"ルール"});
  m.LBL_OESize.Create(pane, IDC_LBL_OESIZE, L"総データ: ", {8, 152, 236, 16});
  m.LBL_SOESize.Create(pane, IDC_LBL_SOESIZE, L"選択データ: ", {8, 172, 236, 16});
  m.CB_OETVAllCheck.Create(pane, IDC_CB_OETVALLCHECK, L"常にすべてチェックする", {256, 50, 260, 20});
  m.OETV = MakeTree(m.PNL_OE, IDC_OETV, {256, 72, 260, 270}, false);
  m.BTN_Show.Create(pane, IDC_BTN_SHOW, L"最新取得", {426, 348, 90, 24});

  // Called between panes only; the call after the fourth pane is made by SettingsControls::Create.
  betweenSteps();
  BrowserPane& b = browser;
  b.PNL_IE.Create(parent, IDC_PNL_IE, kPaneBounds, L"インターネットエクスプローラ",
                  pictures.PanePicture(SettingsToolbar::kBrowserPicture));
  pane = b.PNL_IE.Handle();
  b.IETV = MakeTree(b.PNL_IE, IDC_IETV, {8, 52, 236, 88}, false);
  FillFixedTree(b.IETV->Model(), L"Internet Explorer", {L"お気に入り", L"履歴", L"クッキー"});
  b.LBL_IESize.Create(pane, IDC_LBL_IESIZE, L"総データ: ", {8, 152, 236, 16});
  b.LBL_SIESize.Create(pane, IDC_LBL_SIESIZE, L"選択データ: ", {8, 172, 236, 16});

  betweenSteps();
  FoldersPane& f = folders;
  f.PNL_Folders.Create(parent, IDC_PNL_FOLDERS, kPaneBounds, L"マイドキュメントとその他の指定フォルダ",
                       pictures.PanePicture(SettingsToolbar::kFoldersPicture));
  pane = f.PNL_Folders.Handle();
  // The one tree made recursive, and with its own number of held levels in place of the default.
  f.DRTV = MakeTree(f.PNL_Folders, IDC_DRTV, {8, 52, 508, 284}, true, kFolderTreeShownLevels);
  f.LBL_DRSize.Create(pane, IDC_LBL_DRSIZE, L"総データ: ", {8, 344, 300, 16});
  f.LBL_SDRSize.Create(pane, IDC_LBL_SDRSIZE, L"選択データ: ", {8, 362, 300, 16});
  f.BTN_FolderAdd.Create(pane, IDC_BTN_FOLDERADD, L"追加", {330, 348, 90, 24});
  f.BTN_FolderDel.Create(pane, IDC_BTN_FOLDERDEL, L"削除", {426, 348, 90, 24});

  betweenSteps();
  FilesPane& s = files;
  s.PNL_Files.Create(parent, IDC_PNL_FILES, kPaneBounds, L"指定ファイル",
                     pictures.PanePicture(SettingsToolbar::kFilesPicture));
  pane = s.PNL_Files.Handle();
  s.LBL_Hint.Create(pane, IDC_LBL_FILESHINT, L"エクスプローラからファイルをドラッグ＆ドロップして登録します。",
                    {8, 52, 508, 16});
  s.CLB_Files.Create(pane, IDC_CLB_FILES, {8, 72, 508, 268});
  s.LBL_SFiles.Create(pane, IDC_LBL_SFILES, L"選択データ: ", {8, 352, 300, 16});
  s.BTN_FileDel.Create(pane, IDC_BTN_FILEDEL, L"削除", {426, 348, 90, 24});

  // Has to come last, as it hides the other three panels and so needs all of them made.
  BringToFront(kPaneMail);
}

// The position in this array is the pane number, so a new pane must take the same place here and
// among the bar's buttons.
std::array<Ui::Panel*, kPaneCount> SettingsPanes::Panels() {
  return {&mail.PNL_OE, &browser.PNL_IE, &folders.PNL_Folders, &files.PNL_Files};
}

void SettingsPanes::BringToFront(int pane) {
  // A number outside 0 to kPaneCount - 1 changes nothing: the pane in front, the bar and front_
  // stay as they were.
  if (pane < 0 || pane >= kPaneCount) return;
  const auto panels = Panels();
  panels[static_cast<size_t>(pane)]->BringToFront();
  // The panes behind are hidden, so Tab never reaches their controls.
  for (int i = 0; i < kPaneCount; ++i)
    if (i != pane) panels[static_cast<size_t>(i)]->Hide();
  OB.Select(pane);
  front_ = pane;
}
