// The least a Windows program with a window costs under Wine: started, it
// makes one hidden top-level window (as the copy worker must, for the
// monitor to find it), answers the messages that come with it, and ends.
// Timed beside TransferFloor.exe's bare start, it shows what owning a window
// adds to every run of the worker.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"WindowFloor";
  if (!RegisterClassW(&windowClass)) return 1;
  const HWND window =
      CreateWindowExW(0, L"WindowFloor", L"WindowFloor", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  DestroyWindow(window);
  return 0;
}
