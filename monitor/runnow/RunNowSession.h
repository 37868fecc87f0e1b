#pragma once
// The run-now wait's view of the monitor (RunNowWait.h): its channel, its
// status and the run-now dialog. A verify-now's wait differs only in when
// its pass is over.
#include <string_view>

#include "Application.h"
#include "MonitorForm.h"
#include "RunNowDialog.h"
#include "RunNowWait.h"

class RunNowSession : public RunNowWaitHost {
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
    if (const std::optional<PassCounts>& pass = main_.status_.Pass()) dialog_.SetPassProgress(*pass, main_.status_.SecondsLeft());
    dialog_.ShowAgain();
  }
  bool TransferDone() override { return main_.status_.TransferDone(); }
  bool StartPending() override { return main_.pendingStart_ == MonitorForm::PendingStart::Direct; }
  bool CancelPressed() override { return dialog_.CancelPressed(); }
  void Cancelling() override { dialog_.Hide(); }
  void StartWorker() override { main_.StartWorkerDirectly(); }
  bool Ended() override { return Ui::Application::Terminated(); }

 protected:
  MonitorForm& main_;
  TFRM_NowDlg& dialog_;
};
