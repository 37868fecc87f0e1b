/*
 * Drives the mail program from outside through its windows, simulated keys and posted messages.
 * Start comes first: it finds or launches the main window and keeps its handle and process id, and
 * the window searches and CloseDialogs use that id to leave other programs alone. OpenImportDialog
 * then sends the menu keys, and the wait methods poll until the caller's search succeeds. A wait
 * that runs out throws MailProgramGaveUp, while Start answers false.
 */
#include "MailProgram.h"

#include <vector>

#include "Application.h"
#include "LookupNames.h"
#include "RestorePauses.h"
#include "SupportLib.h"
#include "WindowAutomation.h"

namespace {

constexpr wchar_t kMainClass[] = L"Outlook Express Browser Class";
constexpr int kPollsBeforeRestart = 2000;

// Ending the tool counts as a passed limit, so a wait of minutes does not keep a closing program
// alive.
class Deadline {
 public:
  explicit Deadline(unsigned limitMs) : end_(GetTickCount64() + limitMs) {}
  bool Passed() const { return GetTickCount64() >= end_ || Ui::Application::Terminated(); }

 private:
  ULONGLONG end_;
};

INPUT Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

}  // namespace

void MailProgram::ProcessMessages() { Ui::Application::ProcessMessages(); }

void MailProgram::Step() const { Ui::Application::Wait(Pauses::kStepMs); }

HWND MailProgram::FindMainWindow() const { return FindWindowW(kMainClass, nullptr); }

bool MailProgram::Launch() const {
  const std::wstring program = Support::GetRegFolder(Lookup::kMailProgram);
  return !program.empty() && Support::ExecSHProg(owner_, program, L"") > 32;
}

bool MailProgram::Start() {
  main_ = FindMainWindow();
  if (!main_) {
    if (!Launch()) return false;
    const Deadline deadline(limits_.mailWindowMs);
    // The condition itself stores the window in main_ as soon as it exists; when Start returns
    // false, main_ is null.
    for (int polls = 0; !(main_ = FindMainWindow()); ++polls) {
      if (deadline.Passed()) return false;
      if (polls >= kPollsBeforeRestart) {
        if (!Launch()) return false;
        polls = 0;
      }
      ProcessMessages();
      Step();
    }
  }
  GetWindowThreadProcessId(main_, &processId_);
  SetForegroundWindow(main_);
  Step();
  return true;
}

// A capital letter's character code is also its virtual key code, so itemKey must be a capital:
// 'A' is 0x41, the A key, while 'a' is 0x61, the 1 of the numeric pad.
void MailProgram::SendMenuKeys(char itemKey) const {
  // Each key is let go again, so no key stays held down after the tool ends.
  INPUT keys[] = {Key(VK_MENU, false), Key('F', false), Key('F', true),   Key(VK_MENU, true),
                  Key('I', false),     Key('I', true),  Key(static_cast<WORD>(itemKey), false),
                  Key(static_cast<WORD>(itemKey), true)};
  SendInput(static_cast<UINT>(std::size(keys)), keys, sizeof(INPUT));
}

HWND MailProgram::OpenImportDialog(char itemKey, const std::function<HWND()>& find) {
  const Deadline deadline(limits_.mailWindowMs);
  bool keysSent = false;
  int polls = 0;
  for (;;) {
    ProcessMessages();
    if (const HWND dialog = find()) return dialog;
    if (deadline.Passed()) throw MailProgramGaveUp{};
    // SendInput types into whichever window has the focus, so the keys wait until the main window
    // is in front. keysSent keeps a second round from going into a menu or dialog that is just
    // opening.
    if (!keysSent && GetForegroundWindow() == main_) {
      SendMenuKeys(itemKey);
      Step();
      ProcessMessages();
      keysSent = true;
    } else if (!keysSent) {
      SetForegroundWindow(main_);
      Step();
      ProcessMessages();
      ++polls;
    } else {
      ++polls;
    }
    // Start looks the main window up anew, or launches the program again if it is gone, and
    // clearing keysSent lets the sequence run once more.
    if (polls > kPollsBeforeRestart) {
      if (!Start()) throw MailProgramGaveUp{};
      Step();
      ProcessMessages();
      keysSent = false;
      polls = 0;
    }
  }
}

// The condition is tested before the limit, so it runs at least once, and a window that turns up
// during the last pause still counts.
void MailProgram::WaitUntil(const std::function<bool()>& condition, unsigned limitMs) {
  const Deadline deadline(limitMs);
  for (;;) {
    ProcessMessages();
    if (condition()) return;
    if (deadline.Passed()) throw MailProgramGaveUp{};
    Step();
  }
}

void MailProgram::WaitUntil(const std::function<bool()>& condition) { WaitUntil(condition, limits_.mailWindowMs); }

HWND MailProgram::WaitFor(const std::function<HWND()>& find) {
  HWND window = nullptr;
  WaitUntil([&] { return (window = find()) != nullptr; }, limits_.mailWindowMs);
  return window;
}

HWND MailProgram::WaitForImportEnd(const std::function<HWND()>& find) {
  HWND window = nullptr;
  WaitUntil([&] { return (window = find()) != nullptr; }, limits_.mailImportMs);
  return window;
}

void MailProgram::CloseDialogs() const {
  if (!processId_) return;
  // EnumWindows takes a plain function, so the callback captures nothing and gets these values
  // through its LPARAM. They may live on the stack because EnumWindows returns only when the
  // enumeration is over.
  struct Search {
    DWORD processId;
    HWND main;
  } search{processId_, main_};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        const auto& s = *reinterpret_cast<const Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // Posting returns at once, so a dialog that no longer answers cannot hold the tool up.
        if (owner == s.processId && window != s.main && IsWindowVisible(window)) PostMessageW(window, WM_CLOSE, 0, 0);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
}

HWND MailProgram::FindTop(const wchar_t* cls, const wchar_t* title) const {
  return processId_ ? FindTopWindowOf(cls, title, processId_) : nullptr;
}

HWND MailProgram::FindBoxHolding(const wchar_t* childClass, const wchar_t* caption) const {
  for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
       box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    if (owner == processId_ && FindChild(box, childClass, caption)) return box;
  }
  return nullptr;
}
