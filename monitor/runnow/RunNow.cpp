// MonitorForm's run-now (MonitorForm.h): from the tool button "今すぐ実行" and from the
// tray item of that name. Every protected location is spooled at once with
// fresh registry snapshots, the worker is started without the gate and asked
// to copy with the shell, and the run-now dialog shows its progress until
// the worker ends its pass (RunNowWait).
#include "Application.h"
#include "ChannelMessages.h"
#include "InstanceNames.h"
#include "MainLog.h"
#include "RunNowDialog.h"
#include "RunNowWait.h"
#include "MonitorForm.h"

namespace {

constexpr wchar_t kReleasingTriggers[] = L"トリガーを解除しています。";
constexpr wchar_t kPreparingCopy[] = L"コピーの準備をしています。";
constexpr wchar_t kCheckingRegistry[] = L"レジストリを確認しています。";
constexpr wchar_t kStartingCopy[] = L"コピーを開始します。";
constexpr wchar_t kRunNowDone[] = L"「今すぐ実行」を完了しました。";

}  // namespace

// The wait's view of the monitor: its channel, its status and the dialog.
class RunNowSession final : public RunNowWaitHost {
 public:
  RunNowSession(MonitorForm& main, TFRM_NowDlg& dialog) : main_(main), dialog_(dialog) {}

  void LetMessagesRun(unsigned milliseconds) override {
    if (milliseconds) Ui::Application::Wait(milliseconds);
    else Ui::Application::ProcessMessages();
  }
  void Post(std::wstring_view text) override { main_.MME.Post(text); }
  void ShowProgress() override {
    if (!dialog_.Exists()) return;
    dialog_.SetInformation(main_.status_.LastProgress());
    dialog_.ShowAgain();
  }
  bool TransferDone() override { return main_.status_.TransferDone(); }
  bool TerminateSeen() override { return main_.status_.TerminateSeen(); }
  bool CancelPressed() override { return dialog_.CancelPressed(); }
  void Cancelling() override { dialog_.Hide(); }
  bool WorkerRunning() override { return FindWindowW(kWorkerWindowClass, kWorkerWindowTitle) != nullptr; }
  void StartWorker() override { main_.StartWorkerDirectly(); }
  bool Ended() override { return Ui::Application::Terminated(); }

 private:
  MonitorForm& main_;
  TFRM_NowDlg& dialog_;
};

void MonitorForm::TB_NowClick() { RunNow(); }

void MonitorForm::RunNow() {
  if (!settings_ || !spooler_ || nowDlg_) return;
  controls_.toolbar.EnableRunButtons(false);
  if (Commit(CommitCaller::ToolButton) != CommitOutcome::SavedForRun) {
    controls_.toolbar.EnableRunButtons(true);
    return;
  }

  nowDlg_ = std::make_unique<TFRM_NowDlg>();
  nowDlg_->OnCancelPressed = [this] { MME.Post(kCancelRequest); };
  nowDlg_->Open(hwnd_);
  nowDlg_->SetInformation(kReleasingTriggers);
  spooler_->BuildWatchList(StoreFiles());
  SaveSettings();

  const std::vector<WatchEntry> locations = spooler_->WatchList();
  for (size_t index = 1; index < locations.size() && !Ui::Application::Terminated(); ++index) {
    Ui::Application::ProcessMessages();
    try {
      spooler_->SpoolLocation(locations[index].directory, locations[index].kind);
    } catch (const std::exception& error) {
      LogMain(error);
    }
  }
  if (Ui::Application::Terminated()) {
    nowDlg_.reset();
    return;
  }

  nowDlg_->SetInformation(kPreparingCopy);
  spooler_->WriteMailRegistryEntries(controls_.MailSetup());
  nowDlg_->SetInformation(kCheckingRegistry);
  spooler_->WriteSystemEntries();

  nowDlg_->SetInformation(kStartingCopy);
  Ui::Application::ProcessMessages();
  Ui::Application::Wait(500);
  // A cancel before the start reaches no worker (a new one only reads later
  // posts): none is started, and the entries wait in the spool for the next pass.
  const bool cancelledEarly = nowDlg_->CancelPressed();
  if (!cancelledEarly) {
    StartWorkerDirectly();
    status_.BeginTransfer();
  }

  RunNowSession session(*this, *nowDlg_);
  const RunNowEnd end = cancelledEarly ? RunNowEnd::Cancelled : RunNowWait(session).Run();
  nowDlg_.reset();
  if (end == RunNowEnd::Ended) return;

  controls_.SetStatusText(status_.ErrorSeen() ? status_.LastProgress() : std::wstring(kRunNowDone));
  Show(SW_SHOW);
  StartAutoHide();
  controls_.toolbar.EnableRunButtons(true);
}

// The window goes back to the tray afterwards unless the commit sent the user back to the settings.
void MonitorForm::PMI_NowClick() {
  sentBackToSettings_ = false;
  OpenSettingsWindow();
  RunNow();
  if (!sentBackToSettings_ && !Ui::Application::Terminated()) BTN_CancelClick();
}
