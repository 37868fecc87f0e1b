// MonitorForm's run-now (MonitorForm.h): from the tool button "今すぐ実行" and from the
// tray item of that name. Every protected location is spooled at once with
// fresh registry snapshots and the worker is started without the gate
// (BackUpEverything, which the first backup after the setup wizard uses as
// well); the worker is asked to copy with the shell, and the run-now dialog
// shows its progress until the worker ends its pass (RunNowWait). A cancel
// closes the dialog at once and is delivered to the worker afterwards.
#include "Application.h"
#include "ChannelMessages.h"
#include "MainLog.h"
#include "RunNowDialog.h"
#include "RunNowSession.h"
#include "RunNowWait.h"
#include "MonitorForm.h"

namespace {

constexpr wchar_t kReleasingTriggers[] = L"トリガーを解除しています。";
constexpr wchar_t kPreparingCopy[] = L"コピーの準備をしています。";
constexpr wchar_t kCheckingRegistry[] = L"レジストリを確認しています。";
constexpr wchar_t kStartingCopy[] = L"コピーを開始します。";
constexpr wchar_t kRunNowDone[] = L"「今すぐ実行」を完了しました。";

}  // namespace

bool MonitorForm::BackUpEverything(const FullBackupView& view) {
  firstBackupDue_ = false;
  view.show(kReleasingTriggers);
  spooler_->BuildWatchList(StoreFiles());
  SaveSettings();

  const std::vector<WatchEntry> locations = spooler_->WatchList();
  for (size_t index = 1; index < locations.size(); ++index) {
    Ui::Application::ProcessMessages();
    if (Ui::Application::Terminated()) return false;
    try {
      spooler_->SpoolLocation(locations[index].directory, locations[index].kind);
    } catch (const std::exception& error) {
      LogMain(error);
    }
  }

  view.show(kPreparingCopy);
  spooler_->WriteMailRegistryEntries(controls_.MailSetup());
  view.show(kCheckingRegistry);
  spooler_->WriteSystemEntries();

  view.show(kStartingCopy);
  Ui::Application::ProcessMessages();
  Ui::Application::Wait(500);
  // A cancel before the start reaches no worker (a new one only reads later
  // posts): none is started, and the entries wait in the spool for the next pass.
  if (Ui::Application::Terminated() || view.cancelled()) return false;
  StartWorkerWhenFree();
  return true;
}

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
  FullBackupView view;
  view.show = [this](std::wstring_view text) { nowDlg_->SetInformation(text); };
  view.cancelled = [this] { return nowDlg_->CancelPressed(); };
  const bool started = BackUpEverything(view);
  if (Ui::Application::Terminated()) {
    nowDlg_.reset();
    return;
  }

  RunNowSession session(*this, *nowDlg_);
  const RunNowEnd end = started ? RunNowWait(session).Run() : RunNowEnd::Cancelled;
  nowDlg_.reset();
  if (end == RunNowEnd::Ended) return;
  if (end == RunNowEnd::Cancelled && started) DeliverCancel();

  controls_.SetStatusText(status_.ErrorSeen() ? status_.LastProgress() : std::wstring(kRunNowDone));
  Show(SW_SHOW);
  StartAutoHide();
  controls_.toolbar.EnableRunButtons(true);
}

// A start still waiting for an earlier worker is dropped with the cancel:
// its entries wait in the spool for the next pass.
void MonitorForm::DeliverCancel() {
  if (pendingStart_ == PendingStart::Direct) pendingStart_ = PendingStart::None;
  cancelDelivery_ = std::make_unique<CancelDelivery>(static_cast<CancelDeliveryHost&>(*this));
  if (cancelDelivery_->Round()) SetTimer(hwnd_, kCancelDeliveryTimerId, CancelDelivery::kRoundMs, nullptr);
  else StopCancelDelivery();
}

void MonitorForm::StopCancelDelivery() {
  KillTimer(hwnd_, kCancelDeliveryTimerId);
  cancelDelivery_.reset();
}

// The window goes back to the tray afterwards unless the commit sent the user back to the settings.
void MonitorForm::PMI_NowClick() {
  sentBackToSettings_ = false;
  OpenSettingsWindow();
  RunNow();
  if (!sentBackToSettings_ && !Ui::Application::Terminated()) BTN_CancelClick();
}
