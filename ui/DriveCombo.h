#pragma once
// A drive box: a drop-down list of the local drives (removable, fixed, CD-ROM
// and RAM disks; never network drives), each with the shell's small icon and
// its letter in upper case. The object names the control; it dies with its
// parent.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "Controls.h"

namespace Ui {

// The local drives as a drive box lists them. Making it asks the shell for
// each drive's icon, which takes a while under Wine; any thread may make it.
struct DriveListing {
  struct Drive {
    wchar_t letter;
    std::wstring caption;
    int icon;  // the shell's small icon, -1 for none
  };
  std::vector<Drive> drives;
  HIMAGELIST images = nullptr;  // the shell's small icons, shared by the whole process
};
DriveListing ListLocalDrives();

class DriveCombo : public Control {
 public:
  enum class Fill { Now, Later };
  // bounds.height is the height of the dropped-down list. Later: the box
  // stays empty until the first Refresh (a window that refreshes it whenever
  // it opens need not wait for the shell's icons while it is made).
  void Create(HWND parent, UINT id, const Bounds& bounds, Fill fill = Fill::Now);
  // Lists the drives again; the selected letter stays selected while its drive is there.
  void Refresh();
  // The same with a listing made beforehand.
  void ShowDrives(const DriveListing& listing);
  // The listed letters in order, for example L"CDEF".
  const std::wstring& Letters() const { return letters_; }
  // 0 when no drive is selected.
  wchar_t SelectedLetter() const;
  // False (and nothing selected) when the drive is not listed.
  bool SelectLetter(wchar_t letter) const;
  void ClearSelection() const;

 private:
  std::wstring letters_;
};

// The letters of the local drives as the drive box lists them.
std::wstring LocalDriveLetters();

// The first look-up of a drive's icon in a process loads the shell's icons,
// which takes long (over half a second under Wine); this one runs on a
// thread of its own, so the first drive box filled later does not wait.
void PrepareDriveIconsInBackground();

}  // namespace Ui
