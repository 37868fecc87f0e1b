// Stand-in program for the Haltor.dll tests.
//   HaltorTarget close  CLASS TITLE   a window that closes itself on WM_CLOSE
//   HaltorTarget refuse CLASS TITLE   a window that stays open after WM_CLOSE
//   HaltorTarget hung   CLASS TITLE   a window whose thread stops answering
//   HaltorTarget wait                 no window, just running
// A normal end gives exit code 7, so a forced end (exit code 0) is told apart.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr int kNormalExit = 7;
constexpr DWORD kLifetimeMs = 60000;

bool g_refuseClose = false;

LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      if (g_refuseClose) return 0;
      break;
    case WM_DESTROY:
      PostQuitMessage(kNormalExit);
      return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND CreateTargetWindow(const std::wstring& className, const std::wstring& title) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className.c_str();
  RegisterClassW(&wc);
  return CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

int RunMessageLoop() {
  SetTimer(nullptr, 0, kLifetimeMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && !msg.hwnd) return kNormalExit;
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 2) return 2;
  const std::wstring mode = args[1];
  if (mode == L"wait") {
    Sleep(kLifetimeMs);
    return kNormalExit;
  }
  if (count < 4) return 2;
  g_refuseClose = mode == L"refuse";
  if (!CreateTargetWindow(args[2], args[3])) return 3;
  if (mode == L"hung") {
    Sleep(kLifetimeMs);
    return kNormalExit;
  }
  return RunMessageLoop();
}
