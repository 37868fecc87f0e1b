/*
 * Fills a ComboBoxEx with the local drives in two steps: ListLocalDrives gathers letters, captions
 * and icons without touching a window, and ShowDrives puts such a listing into the box. letters_
 * runs parallel to the items, so a position in the box is also a position in the string;
 * SelectedLetter and SelectLetter translate through it.
 */
#include "DriveCombo.h"

#include <commctrl.h>
#include <shellapi.h>
#include <objbase.h>

#include <thread>

#include "FileSystem.h"

namespace Ui {
namespace {

// Network drives, unknown types and letters without a root fall through to false.
bool IsLocalDriveType(UINT type) {
  return type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_CDROM || type == DRIVE_RAMDISK;
}

std::wstring RootOf(wchar_t letter) { return {letter, L':', L'\\'}; }

// "C:", and for a fixed disk its volume label in brackets. Removable and
// CD-ROM drives are not asked: a drive without a medium would keep the box waiting.
std::wstring DriveCaption(wchar_t letter, UINT type) {
  std::wstring caption{letter, L':'};
  if (type != DRIVE_FIXED) return caption;
  wchar_t label[MAX_PATH + 1] = {};
  if (GetVolumeInformationW(RootOf(letter).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
      label[0])
    caption += L" [" + std::wstring(label) + L"]";
  return caption;
}

// Returns the icon's index in the shell's image list and hands that list out through the
// parameter; on failure the list is null and the index -1.
int SmallIconIndex(wchar_t letter, HIMAGELIST& list) {
  SHFILEINFOW info{};
  list = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(RootOf(letter).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  return list ? info.iIcon : -1;
}

}  // namespace

std::wstring LocalDriveLetters() {
  NoCriticalErrorBoxes quiet;
  std::wstring letters;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const wchar_t letter = static_cast<wchar_t>(L'A' + i);
    // Bit 0 stands for A: a mask of 12 has bits 2 and 3 set and gives C and D, if both are local.
    if ((drives & (1u << i)) && IsLocalDriveType(GetDriveTypeW(RootOf(letter).c_str()))) letters += letter;
  }
  return letters;
}

void DriveCombo::Create(HWND parent, UINT id, const Bounds& bounds, Fill fill) {
  // The extended combo box class has to be registered before CreateControl can use it.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_USEREX_CLASSES};
  InitCommonControlsEx(&init);
  CreateControl(parent, WC_COMBOBOXEXW, id, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, bounds);
  if (fill == Fill::Now) Refresh();
}

DriveListing ListLocalDrives() {
  // The shell wants COM on every thread that asks it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  NoCriticalErrorBoxes quiet;
  DriveListing listing;
  for (wchar_t letter : LocalDriveLetters()) {
    HIMAGELIST images = nullptr;
    const int icon = SmallIconIndex(letter, images);
    if (images) listing.images = images;
    listing.drives.push_back({letter, DriveCaption(letter, GetDriveTypeW(RootOf(letter).c_str())), icon});
  }
  // Only a successful CoInitializeEx is paired with CoUninitialize. It fails when the thread
  // already uses another threading model, and that COM state is not ours to end.
  if (SUCCEEDED(com)) CoUninitialize();
  return listing;
}

void PrepareDriveIconsInBackground() {
  // The listing is thrown away; the gain is that the shell has its icons loaded. The lambda
  // captures nothing, so the detached thread depends on no object's lifetime.
  std::thread([] { ListLocalDrives(); }).detach();
}

void DriveCombo::Refresh() { ShowDrives(ListLocalDrives()); }

void DriveCombo::ShowDrives(const DriveListing& listing) {
  if (!hwnd_) return;
  // Read before the reset, which drops the selection in the box.
  const wchar_t selected = SelectedLetter();
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  if (listing.images) SendMessageW(hwnd_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(listing.images));
  letters_.clear();
  for (const DriveListing::Drive& drive : listing.drives) {
    // A copy, because pszText wants a writable pointer and the listing is const.
    std::wstring caption = drive.caption;
    COMBOBOXEXITEMW item{};
    // A drive without an icon goes in as text only, so the index -1 is not used as an image.
    item.mask = CBEIF_TEXT | (drive.icon >= 0 ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : 0);
    item.iItem = static_cast<INT_PTR>(letters_.size());
    item.pszText = caption.data();
    item.iImage = drive.icon;
    item.iSelectedImage = drive.icon;
    SendMessageW(hwnd_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    letters_ += drive.letter;
  }
  if (selected) SelectLetter(selected);
}

wchar_t DriveCombo::SelectedLetter() const {
  if (!hwnd_) return 0;
  const auto index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  // With no selection the index is -1, which gives 0 as the letter.
  return index >= 0 && static_cast<size_t>(index) < letters_.size() ? letters_[static_cast<size_t>(index)] : 0;
}

bool DriveCombo::SelectLetter(wchar_t letter) const {
  if (!hwnd_) return false;
  if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
  const size_t index = letters_.find(letter);
  // Position -1 clears the selection, so a letter that is not listed leaves nothing selected. With
  // letters CDEF, 'd' becomes 'D' and selects position 1.
  SendMessageW(hwnd_, CB_SETCURSEL, index == std::wstring::npos ? static_cast<WPARAM>(-1) : index, 0);
  return index != std::wstring::npos;
}

void DriveCombo::ClearSelection() const {
  if (hwnd_) SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

}  // namespace Ui
