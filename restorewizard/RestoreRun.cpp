#include "RestoreRun.h"

#include "Application.h"
#include "ProgramNames.h"
#include "StartAndWait.h"

namespace {
constexpr DWORD kPollMs = 10;
}  // namespace

// Started as the wizard's child, the tool has the wizard's rights: an
// administrator's elevated wizard restores machine-wide settings too.
std::optional<unsigned long> RunRestoreTool(const std::wstring& programFolder, ProtectedKind item) {
  return RunAndWait(programFolder + kRestoreProgram, RestoreArgument(item), programFolder, [] {
    Ui::Application::Wait(kPollMs);
    // An ending wizard stops waiting; the tool finishes its item on its own.
    return !Ui::Application::Terminated();
  });
}
