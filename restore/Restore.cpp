// Restore.exe ITEM: puts one protected item back from the backup and ends
// with exit code 0, or 16 when the item's routine reported a failure.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "Application.h"
#include "FileSystem.h"
#include "RestoreToolForm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring argument = args && count > 1 ? args[1] : L"";
  const bool hasArgument = args && count > 1;
  if (args) LocalFree(args);

  Ui::Application::SetTitle(L"カルモア-復元");
  Ui::Application::Initialize(instance);
  try {
    RestoreToolForm tool(ProgramFolder());
    if (!hasArgument) return 0;
    tool.Run(argument);
    return tool.ExitCode();
  } catch (...) {
    return RestoreToolForm::kExitFailed;
  }
}
