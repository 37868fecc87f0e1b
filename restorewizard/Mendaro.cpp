// Mendaro.exe [/MAIN]: the restore wizard.
#include <windows.h>
#include <shellapi.h>

#include "Application.h"
#include "FileSystem.h"
#include "RestoreWizardForm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  // Copied into a string before args is freed; without an argument the wizard gets an empty one.
  const std::wstring argument = args && count > 1 ? args[1] : L"";
  if (args) LocalFree(args);

  Ui::Application::SetTitle(L"カルモア 復元ウィザード");
  try {
    Ui::Application::Initialize(instance);
    RestoreWizardForm wizard(argument, ProgramFolder());
    wizard.ShowModal(nullptr);
    return 0;
  } catch (...) {
    // Exceptions from starting or showing the wizard give exit code 1; a cancelled wizard still
    // gives 0.
    Ui::Application::HandleCurrentException();
    return 1;
  }
}
