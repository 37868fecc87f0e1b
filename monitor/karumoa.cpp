// karumoa.exe, the resident monitor: process start.
#include <windows.h>

#include "Application.h"
#include "Com.h"
#include "InstanceNames.h"
#include "MessageBox.h"
#include "startup/ProcessStart.h"
#include "startup/StartupArgs.h"
#include "MonitorForm.h"

namespace {
constexpr wchar_t kNotInstalled[] =
    L"カルモア\r\n\r\nインストールされていません。終了します。\r\n「カルモア」セットアップでインストールを実行してください。";
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The title first: it is the caption of the box below.
  Ui::Application::SetTitle(kMonitorWindowTitle);
  try {
    const std::wstring channelName = ReadChannelName();
    if (!IsInstalled()) {
      Ui::ShowMessage(nullptr, kNotInstalled, Ui::MessageIcon::Error);
      return 0;
    }
    const InstanceLock lock(channelName);
    if (!lock.Acquired()) return 0;  // a monitor of the same identity runs already

    Ui::Application::Initialize(instance);
    // Files dropped from Explorer on the specified-files list come through OLE.
    const OleApartment ole;
    const ArgumentList arguments = CommandLineArguments();
    MonitorForm mainForm(arguments);
    mainForm.Create();
    if (!Ui::Application::Terminated() && IsSetupStart(arguments)) mainForm.OpenSettingsWindowAfterSetup();
    const int exitCode = Ui::Application::Run();
    mainForm.Destroy();
    return exitCode;
  } catch (...) {
    Ui::Application::HandleCurrentException();
    return 1;
  }
}
