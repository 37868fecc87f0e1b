#pragma once
// The mail program as the restore tool drives it: found by its main window's
// class or started, brought to the front, its import dialogs opened by the
// keys of its menu and its windows waited for. Only windows of the mail
// program's own process are looked at, and keys go out only while its main
// window is in front.
//
// Every wait polls with the step pause (or without, where noted) and
// processes the tool's messages. A window must turn up within the limits'
// mailWindowMs of the start of its wait, the end of an import within
// mailImportMs; past that MailProgramGaveUp is thrown.
#include <windows.h>

#include <functional>

#include "RestorePauses.h"

struct MailProgramGaveUp {};

class MailProgram {
 public:
  MailProgram(HWND owner, const TimeLimits& limits) : owner_(owner), limits_(limits) {}

  // Finds or starts the mail program and brings its main window to the front;
  // false when it cannot be started or shows no main window within the limit.
  bool Start();
  HWND MainWindow() const { return main_; }

  // Opens an import dialog with the menu keys Alt, F, I and itemKey, until
  // find() returns the dialog; restarts the sequence after 2000 polls.
  HWND OpenImportDialog(char itemKey, const std::function<HWND()>& find);

  // Polls until find() returns a window.
  HWND WaitFor(const std::function<HWND()>& find);
  // The same for the window that tells an import is over.
  HWND WaitForImportEnd(const std::function<HWND()>& find);
  // Polls until condition() holds.
  void WaitUntil(const std::function<bool()>& condition);
  // After giving up: every window of the mail program but its main window is
  // closed, as its close button does, so no dialog waits for the user.
  void CloseDialogs() const;

  // A top-level window of the mail program (cls null: any class).
  HWND FindTop(const wchar_t* cls, const wchar_t* title) const;
  // The first top-level "#32770" window of the mail program holding a child of that class and caption.
  HWND FindBoxHolding(const wchar_t* childClass, const wchar_t* caption) const;

  void Step() const;  // one step pause
  static void ProcessMessages();

 private:
  HWND FindMainWindow() const;
  void WaitUntil(const std::function<bool()>& condition, unsigned limitMs);
  bool Launch() const;
  void SendMenuKeys(char itemKey) const;

  HWND owner_;
  TimeLimits limits_;
  HWND main_ = nullptr;
  DWORD processId_ = 0;
};
