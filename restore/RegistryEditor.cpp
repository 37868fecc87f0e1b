#include "RegistryEditor.h"

#include <shellapi.h>

#include "Application.h"
#include "FileSystem.h"
#include "RestorePauses.h"
#include "ScopedHandle.h"
#include "WindowAutomation.h"

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kEditorTitle[] = L"レジストリ エディタ";
constexpr wchar_t kYes[] = L"はい(&Y)";
constexpr wchar_t kNo[] = L"いいえ(&N)";
constexpr wchar_t kOk[] = L"OK";
// After the question is answered "いいえ", the time the editor has to end by itself.
constexpr ULONGLONG kEndingMs = 3000;

enum class BoxWait { Found, EditorEnded, TimedOut };

class EditorSession {
 public:
  EditorSession(HANDLE process, ULONGLONG deadline)
      : process_(process), processId_(process ? GetProcessId(process) : 0), deadline_(deadline) {}

  // Polls (one step pause between looks) for the editor's box holding a
  // button captioned caption; the button in button.
  BoxWait WaitForButton(const wchar_t* caption, HWND& button) const {
    for (;;) {
      Ui::Application::ProcessMessages();
      button = Button(caption);
      if (button) return BoxWait::Found;
      if (Ended()) return BoxWait::EditorEnded;
      if (GetTickCount64() >= deadline_ || Ui::Application::Terminated()) return BoxWait::TimedOut;
      Ui::Application::Wait(Pauses::kStepMs);
    }
  }

  // The merge is given up: a question still open is declined, and an editor
  // that does not end then is ended, so no box waits for a user later.
  void GiveUp() const {
    if (const HWND no = Button(kNo)) ClickSent(no);
    const ULONGLONG end = GetTickCount64() + kEndingMs;
    while (!Ended() && GetTickCount64() < end) Ui::Application::Wait(100);
    if (process_.Get() && !Ended()) TerminateProcess(process_.Get(), 1);
  }

 private:
  HWND Button(const wchar_t* caption) const {
    return FindChild(FindTopWindowOf(kDialogClass, kEditorTitle, processId_), L"Button", caption);
  }

  // Without a process (the shell handed the file to a running program) only the time limit ends the wait.
  bool Ended() const { return process_.Get() && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

  ScopedHandle process_;
  DWORD processId_;
  ULONGLONG deadline_;
};

}  // namespace

MergeResult ImportRegFile(HWND owner, const std::wstring& path, unsigned limitMs) {
  if (!FileExists(path)) return MergeResult::Merged;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return MergeResult::NotOpened;
  const EditorSession editor(info.hProcess, GetTickCount64() + limitMs);
  Ui::Application::Wait(Pauses::kStepMs);

  for (const wchar_t* caption : {kYes, kOk}) {
    HWND button = nullptr;
    const BoxWait wait = editor.WaitForButton(caption, button);
    if (wait == BoxWait::EditorEnded) return MergeResult::Merged;
    if (wait == BoxWait::TimedOut) {
      editor.GiveUp();
      return MergeResult::TimedOut;
    }
    ClickSent(button);
    if (caption == kYes) Ui::Application::Wait(Pauses::kStepMs);
  }
  return MergeResult::Merged;
}
