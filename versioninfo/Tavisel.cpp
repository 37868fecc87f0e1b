// Tavisel.exe: the version information window. It reads no command line and
// writes nothing; it lists the files of its own folder.
#include <windows.h>

#include "Application.h"
#include "FileSystem.h"
#include "VersionInfoForm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Ui::Application::SetTitle(L"Version Information");
  try {
    Ui::Application::Initialize(instance);
    VersionInfoForm mainForm(ProgramFolder());
    mainForm.ShowModal(nullptr);
    return 0;
  } catch (...) {
    Ui::Application::HandleCurrentException();
    return 1;
  }
}
