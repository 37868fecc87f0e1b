/*
 * Opens a film from the shell library's resources in an animation control and loops it until
 * stopped.
 */
#include "ShellAnimation.h"

#include <commctrl.h>

namespace Ui {

namespace {

// The shell library stays loaded for the program's life once asked for.
HMODULE ShellLibrary() {
  // A static local loads once; a failed load is remembered too, so later calls return null without
  // retrying.
  static const HMODULE library = LoadLibraryW(L"shell32.dll");
  return library;
}

}  // namespace

void ShellAnimation::Create(HWND parent, UINT id, const Bounds& bounds, UINT film) {
  CreateControl(parent, ANIMATE_CLASSW, id, L"", ACS_CENTER | ACS_TRANSPARENT, 0, bounds);
  film_ = film;
}

bool ShellAnimation::Play() const {
  const HMODULE library = ShellLibrary();
  if (!hwnd_ || !library) return false;
  if (!SendMessageW(hwnd_, ACM_OPENW, reinterpret_cast<WPARAM>(library),
                    reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(film_))))
    return false;
  // Repeat count -1 means endlessly, and the range 0 to 0xFFFF means from the first frame to the
  // last.
  return SendMessageW(hwnd_, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)) != 0;
}

void ShellAnimation::Stop() const {
  if (hwnd_) SendMessageW(hwnd_, ACM_STOP, 0, 0);
}

}  // namespace Ui
