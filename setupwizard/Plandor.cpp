// Plandor.exe, the setup wizard: process start. Started without arguments
// by the user or by the monitor's first run, or with "/MAIN" from the
// monitor's settings window.
#include <windows.h>

#include "Application.h"
#include "CommandLine.h"
#include "WizardTexts.h"
#include "SetupWizardForm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Ui::Application::SetTitle(kApplicationTitle);
  try {
    Ui::Application::Initialize(instance);
    SetupWizardForm mainForm(CommandLineArguments());
    if (!mainForm.FormCreate()) return 0;
    mainForm.Create();
    return Ui::Application::Run();
  } catch (...) {
    Ui::Application::HandleCurrentException();
    return 1;
  }
}
