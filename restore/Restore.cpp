// Restore.exe ITEM: puts one protected item back from the backup and ends
// with exit code 0, or 16 when the item's routine reported a failure.
// Restore.exe /FILE <path> [/AT <time>] [/TO <folder>]: one file or folder
// back from its copies, with the same exit codes (FileRestoreCommand.h).
// Restore.exe /BROWSE: the window "ファイルの復元" (FileBrowserForm.h).
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "FileRestoreCommand.h"
#include "FileSystem.h"
#include "RestoreToolForm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; args && i < count; ++i) arguments.emplace_back(args[i]);
  if (args) LocalFree(args);

  Ui::Application::SetTitle(L"カルモア-復元");
  Ui::Application::Initialize(instance);
  try {
    RestoreToolForm tool(ProgramFolder());
    if (arguments.empty()) return 0;
    if (IsBrowseSwitch(arguments[0])) tool.RunBrowser();
    else if (IsFileRestoreSwitch(arguments[0])) tool.RunFileRestore(arguments);
    else tool.Run(arguments[0]);
    return tool.ExitCode();
  } catch (...) {
    return RestoreToolForm::kExitFailed;
  }
}
