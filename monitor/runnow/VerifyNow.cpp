// MonitorForm's verify-now (MonitorForm.h): the help menu's "バックアップを照合".
// Like a run-now it saves what the window shows first; then a verify entry
// asks the copy worker to read the whole backup back, and the run-now
// dialog, with a heading of its own, shows its progress until the pass that
// took the entry is over. A cancel also withdraws an entry not taken yet.
#include "Application.h"
#include "ChannelMessages.h"
#include "FileSystem.h"
#include "InstanceNames.h"
#include "MainLog.h"
#include "RunNowDialog.h"
#include "RunNowSession.h"
#include "RunNowWait.h"
#include "SpoolEntry.h"
#include "MonitorForm.h"

namespace {

constexpr wchar_t kStartingVerify[] = L"照合を開始します。";
constexpr wchar_t kVerifyDone[] = L"バックアップの照合を完了しました。";
constexpr wchar_t kVerifyCancelled[] = L"バックアップの照合を中止しました。";
constexpr wchar_t kVerifyNotStarted[] = L"バックアップの照合を始められませんでした。";
// A pass that ended without taking the entry (a worker already running had
// listed the spool before it was written) is followed by this many more.
constexpr int kMoreStarts = 3;

}  // namespace

// The wait's view of the monitor, as for a run-now; the pass is over only
// once the worker has taken the verify entry.
class VerifyNowSession final : public RunNowSession {
 public:
  VerifyNowSession(MonitorForm& main, TFRM_NowDlg& dialog, std::wstring entry)
      : RunNowSession(main, dialog), entry_(std::move(entry)) {}

  // An error ends the wait at once; a pass that ended with the entry still
  // there is followed by another once its worker has gone.
  bool TransferDone() override {
    if (!main_.status_.TransferDone()) return false;
    if (!main_.status_.TerminateSeen() || !FileExists(entry_) || moreStarts_ >= kMoreStarts) return true;
    if (main_.WorkerRunning()) return false;
    ++moreStarts_;
    StartWorker();
    return false;
  }

 private:
  std::wstring entry_;
  int moreStarts_ = 0;
};

void MonitorForm::PMI_VerifyClick() {
  if (!settings_ || !spooler_ || nowDlg_) return;
  controls_.toolbar.EnableRunButtons(false);
  if (Commit(CommitCaller::ToolButton) != CommitOutcome::SavedForRun) {
    controls_.toolbar.EnableRunButtons(true);
    return;
  }

  const std::wstring entry = SpoolFolder() + EntryName(SpoolKind::Verify, iniName_);
  try {
    spooler_->SpoolVerify(kVerifyAll);
  } catch (const std::exception& error) {
    LogMain(error);
    controls_.SetStatusText(kVerifyNotStarted);
    controls_.toolbar.EnableRunButtons(true);
    return;
  }
  nowDlg_ = std::make_unique<TFRM_NowDlg>(TFRM_NowDlg::kVerifyHeading);
  nowDlg_->OnCancelPressed = [this] { MME.Post(kCancelRequest); };
  nowDlg_->Open(hwnd_);
  nowDlg_->SetInformation(kStartingVerify);
  Ui::Application::ProcessMessages();
  Ui::Application::Wait(500);
  const bool cancelledEarly = nowDlg_->CancelPressed();
  if (!cancelledEarly) StartWorkerWhenFree();

  VerifyNowSession session(*this, *nowDlg_, entry);
  const RunNowEnd end = cancelledEarly ? RunNowEnd::Cancelled : RunNowWait(session, L"").Run();
  nowDlg_.reset();
  if (end == RunNowEnd::Ended) return;
  // A verify the user stopped before the worker took it is not made later.
  if (end == RunNowEnd::Cancelled) {
    DeleteFileW(entry.c_str());
    if (!cancelledEarly) DeliverCancel();
  }

  // The commit left the attention state: one now comes from this verify, and its text stays.
  if (!status_.InAttention()) controls_.SetStatusText(end == RunNowEnd::Cancelled ? kVerifyCancelled : kVerifyDone);
  Show(SW_SHOW);
  StartAutoHide();
  controls_.toolbar.EnableRunButtons(true);
}
