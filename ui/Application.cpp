/*
 * Keeps one process-wide application state and pumps the thread's window messages on its behalf.
 * Run is the main loop, while ProcessMessages and Wait let long work handle messages in between;
 * they share Dispatch, which offers each message to the registered modeless dialogs first. The
 * terminated flag ties them together: whichever loop takes WM_QUIT sets it, so the outer loops end
 * too. Initialize creates the window that carries the title and passes close requests on to the
 * main window.
 */
#include "Application.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "AnsiText.h"

namespace Ui::Application {
namespace {

constexpr DWORD kWaitStepMs = 20;

struct State {
  HINSTANCE instance = nullptr;
  std::wstring title;
  HWND window = nullptr;
  HWND mainWindow = nullptr;
  bool terminated = false;
  int exitCode = 0;
  std::function<void()> idleHandler;
  std::function<void(const std::exception&)> exceptionHandler;
  std::vector<HWND> modeless;
};

// Built on the first call, so a title or handler can be set before Initialize runs.
State& App() {
  static State state;
  return state;
}

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // Closing the application closes its main window, which ends the program.
    if (App().mainWindow && IsWindow(App().mainWindow)) PostMessageW(App().mainWindow, WM_CLOSE, 0, 0);
    else Terminate();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Dispatch(MSG& msg) {
  // A message that IsDialogMessageW accepts has already been processed by it; dispatching it again
  // would handle it twice.
  for (HWND dialog : App().modeless)
    if (IsDialogMessageW(dialog, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void ShowErrorBox(const std::exception& error) {
  MessageBoxW(nullptr, FromAnsi(error.what()).c_str(), App().title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void Initialize(HINSTANCE instance) {
  State& app = App();
  // A second call changes nothing, because the window already exists.
  if (app.window) return;
  app.instance = instance;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = ApplicationWindowProc;
  cls.hInstance = instance;
  cls.lpszClassName = kWindowClass;
  RegisterClassExW(&cls);
  app.window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, app.title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, instance, nullptr);
}

HINSTANCE Instance() { return App().instance ? App().instance : GetModuleHandleW(nullptr); }

const std::wstring& Title() { return App().title; }

void SetTitle(std::wstring_view title) {
  App().title = title;
  if (App().window) SetWindowTextW(App().window, App().title.c_str());
}

HWND Handle() { return App().window; }

void SetMainWindow(HWND window) { App().mainWindow = window; }

int Run() {
  State& app = App();
  MSG msg;
  while (!app.terminated) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        app.terminated = true;
        app.exitCode = static_cast<int>(msg.wParam);
        break;
      }
      Dispatch(msg);
      continue;
    }
    if (app.idleHandler) {
      try {
        app.idleHandler();
      } catch (...) {
        HandleCurrentException();
      }
    }
    // The idle handler may have ended the program, and a nested ProcessMessages may already have
    // taken the WM_QUIT; waiting then could block with nothing left to wake the loop.
    if (!app.terminated) WaitMessage();
  }
  return app.exitCode;
}

void Terminate(int exitCode) {
  App().terminated = true;
  App().exitCode = exitCode;
  PostQuitMessage(exitCode);
}

bool Terminated() { return App().terminated; }

void ProcessMessages() {
  State& app = App();
  MSG msg;
  while (!app.terminated && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PM_REMOVE has taken WM_QUIT off the queue, so Run can learn of the end and its exit code
      // only from this state.
      app.terminated = true;
      app.exitCode = static_cast<int>(msg.wParam);
      break;
    }
    Dispatch(msg);
  }
}

// Messages are handled at least once, even for 0 ms. Wait(50) with an empty queue asks for sleeps
// of about 20, 20 and 10 ms, and termination cuts it short.
void Wait(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    ProcessMessages();
    const ULONGLONG now = GetTickCount64();
    if (App().terminated || now >= end) return;
    Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kWaitStepMs, end - now)));
  }
}

void SetIdleHandler(std::function<void()> handler) { App().idleHandler = std::move(handler); }

void SetExceptionHandler(std::function<void(const std::exception&)> handler) {
  App().exceptionHandler = std::move(handler);
}

void HandleCurrentException() noexcept {
  try {
    try {
      // Rethrows the exception being handled to find its type, so this must be called from within
      // a catch block; without a current exception the program terminates.
      throw;
    } catch (const std::exception& error) {
      if (App().exceptionHandler) App().exceptionHandler(error);
      else ShowErrorBox(error);
    } catch (...) {
      const std::runtime_error unknown("unknown error");
      if (App().exceptionHandler) App().exceptionHandler(unknown);
      else ShowErrorBox(unknown);
    }
  } catch (...) {
    // The handler itself failed; there is nobody left to tell.
  }
}

void RegisterModeless(HWND dialog) {
  auto& list = App().modeless;
  if (std::find(list.begin(), list.end(), dialog) == list.end()) list.push_back(dialog);
}

void UnregisterModeless(HWND dialog) {
  auto& list = App().modeless;
  list.erase(std::remove(list.begin(), list.end(), dialog), list.end());
}

}  // namespace Ui::Application
