#pragma once
// The program-wide part of the visual layer: the application title, the
// hidden application window, the message loop with its idle handler, message
// processing during waits, and the handler for errors that reach a window
// procedure.
//
// Every wait of the suite is a series of short sleeps with the pending window
// messages processed in between (Wait), so no window ever stops answering.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Ui::Application {

// The class of the hidden application window, which carries the title.
inline constexpr wchar_t kWindowClass[] = L"TApplication";

// Call before any window is made (later calls do nothing): registers the common controls and makes
// the hidden application window (class kWindowClass, titled with the title).
void Initialize(HINSTANCE instance);
HINSTANCE Instance();

// The caption of message boxes and of windows that take the program's name.
const std::wstring& Title();
void SetTitle(std::wstring_view title);
HWND Handle();

// The window that WM_CLOSE on the application window is passed to; without
// one, closing the application window terminates the application.
void SetMainWindow(HWND window);

// Runs the message loop until Terminate (or WM_QUIT); returns the exit code.
int Run();
// Ends the message loop; from now on waits return at once.
void Terminate(int exitCode = 0);
bool Terminated();

// Dispatches every pending message, then returns.
void ProcessMessages();
// Sleeps for about milliseconds in short steps, processing messages between
// them; returns early once the application is terminated.
void Wait(DWORD milliseconds);

// Runs whenever the message queue has become empty, before the loop waits.
void SetIdleHandler(std::function<void()> handler);

// Receives every exception that leaves a window or dialog procedure of this
// layer. Without a handler the error text is shown in an error box.
void SetExceptionHandler(std::function<void(const std::exception&)> handler);
// Called in a catch block at a procedure boundary; never throws.
void HandleCurrentException() noexcept;

// Modeless dialogs get their keyboard navigation from the message loop.
void RegisterModeless(HWND dialog);
void UnregisterModeless(HWND dialog);

}  // namespace Ui::Application
