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
constexpr wchar_t kOk[] = L"OK";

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
      button = FindChild(FindTopWindowOf(kDialogClass, kEditorTitle, processId_), L"Button", caption);
      if (button) return BoxWait::Found;
      if (Ended()) return BoxWait::EditorEnded;
      if (GetTickCount64() >= deadline_ || Ui::Application::Terminated()) return BoxWait::TimedOut;
      Ui::Application::Wait(Pauses::kStepMs);
    }
  }

 private:
  // Without a process (the shell handed the file to a running program) only the time limit ends the wait.
  bool Ended() const { return process_.Get() && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

  ScopedHandle process_;
  DWORD processId_;
  ULONGLONG deadline_;
};

}  // namespace

bool ImportRegFile(HWND owner, const std::wstring& path) {
  if (!FileExists(path)) return true;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  const EditorSession editor(info.hProcess, GetTickCount64() + Pauses::kRegistryEditorLimitMs);
  Ui::Application::Wait(Pauses::kStepMs);

  HWND button = nullptr;
  BoxWait wait = editor.WaitForButton(kYes, button);
  if (wait != BoxWait::Found) return wait == BoxWait::EditorEnded;
  ClickSent(button);
  Ui::Application::Wait(Pauses::kStepMs);
  wait = editor.WaitForButton(kOk, button);
  if (wait != BoxWait::Found) return wait == BoxWait::EditorEnded;
  ClickSent(button);
  return true;
}
