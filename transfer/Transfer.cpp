// Transfer.exe, the copy worker: one pass over the spool, then it ends.
// Exit code 0 after a normal run or an early stop, 16 after an unhandled error.
#include <windows.h>

#include <exception>
#include <memory>

#include "Application.h"
#include "InstanceNames.h"
#include "LookupNames.h"
#include "ScopedHandle.h"
#include "SupportLib.h"
#include "WorkerForm.h"

namespace {
constexpr int kExitError = 16;
// The monitor finds a running worker by its application window.
static_assert(std::wstring_view(Ui::Application::kWindowClass) == kWorkerWindowClass);

// The worker, for the ends after a failure that no handler caught.
WorkerForm* g_worker = nullptr;

// After an error the program cannot go on from: the monitor still hears that
// the pass is over, and the exit code says that it failed.
[[noreturn]] void EndAfterFailure() {
  if (g_worker) g_worker->PostTerminateAfterFailure();
  TerminateProcess(GetCurrentProcess(), kExitError);
  ExitProcess(kExitError);
}

// A crash (an access violation, a stack overflow) or a C++ error that
// escaped where nothing can catch it.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) { EndAfterFailure(); }
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::wstring channelName = Support::GetRegFolder(Lookup::kChannelName);
  if (channelName.empty()) return 0;  // the monitor has not run yet; only it creates the name

  // One worker per channel name. Creating (not only opening) the mutex also
  // catches a second worker started in the same moment.
  ScopedHandle mutex(CreateMutexW(nullptr, FALSE, WorkerMutexName(channelName).c_str()));
  if (!mutex) return kExitError;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  SetUnhandledExceptionFilter(OnCrash);
  std::set_terminate(EndAfterFailure);
  std::unique_ptr<WorkerForm> worker;
  try {
    // The application window is what the monitor looks for to see that a worker runs.
    Ui::Application::SetTitle(kWorkerWindowTitle);
    Ui::Application::Initialize(instance);
    Ui::Application::SetExceptionHandler([&](const std::exception& error) {
      if (worker) worker->RecordError(error);
    });
    worker = std::make_unique<WorkerForm>();
    g_worker = worker.get();
    worker->ReadSettings();
    if (!worker->Aborted()) {
      worker->ProcessMessages();
      worker->RunSpoolPass();
    }
    g_worker = nullptr;
    return 0;
  } catch (...) {
    EndAfterFailure();
  }
}
