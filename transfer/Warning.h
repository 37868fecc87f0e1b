#pragma once
// TFRM_Warning: asks before a backup copy is overwritten by a much smaller
// file. Modal, centred on the screen, brought to the front: the worker has no
// other visible window, and the user must see the question.
#include <windows.h>

#include <exception>
#include <string>

class TFRM_Warning {
 public:
  TFRM_Warning(HINSTANCE instance, HWND owner, std::wstring sourcePath);
  // IDYES for "はい"; IDNO for "いいえ" and for a dialog closed otherwise.
  int ShowModal();

 private:
  static INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnInit(HWND dlg);
  static void GrowToFit(HWND dlg, int labelId);

  HINSTANCE instance_;
  HWND owner_;
  std::wstring sourcePath_;
  std::exception_ptr error_;
};
