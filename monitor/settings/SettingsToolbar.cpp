/*
 * Prepares the toolbar's pictures and builds the toolbar, its help menu and the painted logo. Data
 * passes through three steps: PictureSourcesOf asks the form for the icon size and the registry
 * for the program files, LoadPictures turns those plain values into image lists and icons without
 * needing a window, and Create takes the result over and makes the controls. EnableRunButtons
 * works on what Create made.
 */
#include "SettingsToolbar.h"

#include <shellapi.h>

#include <utility>

#include "DeviceContext.h"
#include "Environment.h"
#include "LookupNames.h"
#include "RegisteredProgram.h"
#include "SettingsWindowIds.h"
#include "SupportLib.h"
#include "UiFont.h"
#include "MonitorResources.h"

namespace {

constexpr int kImageSize = 32;
// The window's own pictures, entries 0-7 of the image list; the registered
// browser and mail program follow as 8 and 9.
constexpr UINT kOwnPictures[] = {IDI_TB_NOW,   IDI_TB_OPTION, IDI_TB_WIZARD,  IDI_TB_OPTIMIZE,
                                 IDI_TB_HELP,  IDI_PN_FILES,  IDI_PN_DRIVE,   IDI_PN_FOLDERS};
// These are positions in the order LoadPictures adds: IDI_PN_FILES is the sixth own picture, hence
// 5, and IDI_PN_FOLDERS the eighth, hence 7. Reordering kOwnPictures means changing these and the
// image numbers 0 to 4 in Create.
constexpr int kFilesImage = 5;
constexpr int kFoldersImage = 7;
constexpr int kBrowserImage = 8;
constexpr int kMailImage = 9;

// The first icon of a program file; without one (no such program, no icon
// in it) the window's own picture of that kind keeps the list in order.
ScopedIcon ProgramIcon(const std::wstring& file, UINT fallback, int size) {
  // Stays null when nothing is extracted, which the last test relies on. An extracted icon belongs
  // to the caller, so ScopedIcon takes it; it comes in the system's large icon size, not in the
  // size asked for.
  HICON large = nullptr;
  if (!file.empty() && ExtractIconExW(file.c_str(), 0, &large, nullptr, 1) > 0 && large) return ScopedIcon(large);
  return Ui::LoadIconResource(fallback, size);
}

}  // namespace

SettingsToolbar::PictureSources SettingsToolbar::PictureSourcesOf(const Ui::Window& form) {
  return {form.Px(kImageSize),
          RegisteredProgramFile(Support::GetRegFolder(Lookup::kBrowserProgram), EnvironmentValue),
          RegisteredProgramFile(Support::GetRegFolder(Lookup::kMailProgram), EnvironmentValue)};
}

SettingsToolbar::Pictures SettingsToolbar::LoadPictures(const PictureSources& sources) {
  const int size = sources.size;
  Pictures pictures;
  // Ten places: the eight own pictures and the two program icons.
  pictures.images.Create(size, 10);
  pictures.shadowImages.Create(size, 10);
  pictures.images.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  pictures.shadowImages.SetBackgroundColor(GetSysColor(COLOR_BTNSHADOW));
  // Each icon goes into both lists, so one index means the same picture in either; they differ
  // only in background colour.
  const auto add = [&](const ScopedIcon& icon) {
    pictures.images.AddIcon(icon.Get());
    pictures.shadowImages.AddIcon(icon.Get());
  };
  for (UINT id : kOwnPictures) add(Ui::LoadIconResource(id, size));
  // Browser before mail, to land on kBrowserImage and kMailImage.
  add(ProgramIcon(sources.browserFile, IDI_PN_BROWSER, size));
  add(ProgramIcon(sources.mailFile, IDI_PN_MAIL, size));
  // The pane pictures are read back by index, so this has to wait until all ten icons are in the
  // list.
  pictures.panes[kFilesPicture] = pictures.images.GetIcon(kFilesImage);
  pictures.panes[kFoldersPicture] = pictures.images.GetIcon(kFoldersImage);
  pictures.panes[kBrowserPicture] = pictures.images.GetIcon(kBrowserImage);
  pictures.panes[kMailPicture] = pictures.images.GetIcon(kMailImage);
  pictures.logo = Ui::LoadIconResource(IDI_KARUMOA, size);
  return pictures;
}

void SettingsToolbar::Create(const Ui::Window& form, Pictures pictures) {
  // Stored before anything else, because the toolbar is given the handles of these lists and
  // PaintLogo draws the logo from here later.
  pictures_ = std::move(pictures);
  const HWND parent = form.Handle();
  PM_Help.AddItem(PMI_Verify, L"バックアップを照合");
  PM_Help.AddSeparator();
  PM_Help.AddItem(PMI_Help, L"ヘルプ");
  PM_Help.AddItem(PMI_Verup, L"バージョンアップ");
  PM_Help.AddItem(PMI_HomePage, L"ホ－ムページ");
  PM_Help.AddItem(PMI_Version, L"バージョン情報");

  // The hot list is the shadow list: the same pictures, as the toolbar of the form had them.
  TB.Create(parent, IDC_TB, {4, 2, 420, 56}, pictures_.images.Handle(), pictures_.shadowImages.Handle());
  TB.AddButton(TB_Now, 0, L"今すぐ実行");
  TB.AddButton(TB_Option, 1, L"オプション");
  TB.AddButton(TB_Wiz, 2, L"ウィザード");
  TB.AddButton(TB_Opt, 3, L"最適化");
  TB.AddButton(TB_Help, 4, L"ヘルプ", PM_Help.Handle());

  IMG_Logo.Create(parent, IDC_IMG_LOGO, {470, 6, 170, 48});
  // The handlers keep this pointer, so the object must stay at its address once Create has run.
  IMG_Logo.OnPaintPicture = [this](HDC dc, const RECT& client) { PaintLogo(dc, client); };
  IMG_Logo.OnDoubleClick = [this] {
    // Looked up at the moment of the click, so the callback can be set after Create; without one
    // the double click does nothing.
    if (OnLogoDoubleClick) OnLogoDoubleClick();
  };
}

// Run-now, wizard, optimize and the verify entry of the help menu switch together; options and the
// rest of help stay usable.
void SettingsToolbar::EnableRunButtons(bool enabled) const {
  for (UINT id : {TB_Now, TB_Wiz, TB_Opt}) TB.EnableButton(id, enabled);
  PM_Help.Enable(PMI_Verify, enabled);
}

// The program's mark and its name, at the right end of the toolbar.
void SettingsToolbar::PaintLogo(HDC dc, const RECT& client) const {
  const int icon = IMG_Logo.Px(kImageSize);
  // In a client area of 170 by 48 at scale 1, the icon's top is (48 - 32) / 2 = 8 and its left 170
  // - 32 - 106 = 32. The name then starts at 32 + 32 + 6 = 70 and has 100 pixels to the right
  // edge.
  const int top = (client.bottom - icon) / 2;
  const int left = client.right - icon - IMG_Logo.Px(106);
  if (pictures_.logo) DrawIconEx(dc, left, top, pictures_.logo.Get(), icon, icon, 0, nullptr, DI_NORMAL);

  LOGFONTW font{};
  // A negative height asks for the character height, without the internal leading.
  font.lfHeight = -IMG_Logo.Px(22);
  font.lfWeight = FW_BOLD;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  lstrcpynW(font.lfFaceName, Ui::kUiFontFace, LF_FACESIZE);
  const ScopedFont name(CreateFontIndirectW(&font));
  // Declared after the font so that it is destroyed first: GDI must not delete a font still
  // selected into a device context.
  const Ui::SelectedObject selected(dc, name.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(24, 64, 150));
  RECT text{left + icon + IMG_Logo.Px(6), client.top, client.right, client.bottom};
  DrawTextW(dc, L"カルモア", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}
