/*
 * Turns one commit into an ordered run of CommitHost calls and returns how it ended.
 * CommitSettings calls BeginCommit first, then cancels, saves through SaveConfirmed or passes a
 * new destination to HandOverNewDestination. No state is kept here; SaveSettings comes after the
 * last point where the user can back out.
 */
#include "SettingsCommit.h"

namespace {

CommitOutcome SaveConfirmed(CommitHost& host, CommitCaller caller) {
  host.ShowWaitWindow();
  // Tested left to right: the space is measured only when the user wants notice, and a "no" falls
  // through to saving.
  if (host.NotifyWhenOverAllowance() && ExceedsAllowance(host.MeasureSpace()) &&
      host.Ask(CommitQuestion::ReturnToSettings)) {
    host.CloseWaitWindow();
    return CommitOutcome::SentBack;
  }
  // Must stand before SaveSettings, since the application can end during the measuring or the
  // question.
  if (host.Ended()) {
    host.CloseWaitWindow();
    return CommitOutcome::Stays;
  }
  host.SaveSettings();
  host.RequestResume();
  host.ShowWaitWindow();
  if (caller == CommitCaller::ToolButton) {
    host.CloseWaitWindow();
    return CommitOutcome::SavedForRun;
  }
  host.HideWindow();
  host.ClearStatus();
  host.CloseWaitWindow();
  return CommitOutcome::Saved;
}

// The wizard plans the backup for the new drive; the monitor comes back when it is done.
CommitOutcome HandOverNewDestination(CommitHost& host) {
  // Ended is read after the answer, as it can change while the question is open.
  if (!host.Ask(CommitQuestion::UseAsDestination) || host.Ended()) return CommitOutcome::Stays;
  if (!host.CreateBackupFolder()) {
    host.Tell(CommitMessage::CheckDriveSpace);
    return CommitOutcome::Stays;
  }
  host.Wait(500);
  host.WriteIdentityFile();
  host.SaveSettings();
  host.Wait(500);
  host.StartSetupWizard();
  host.Wait(500);
  host.EndMonitor();
  return CommitOutcome::HandedOver;
}

}  // namespace

CommitOutcome CommitSettings(CommitHost& host, CommitCaller caller) {
  host.BeginCommit();
  if (caller == CommitCaller::CancelButton) {
    host.RestoreStoredDestination();
    host.HideWindow();
    host.RequestResume();
    return CommitOutcome::Cancelled;
  }
  if (host.DestinationConfirmed()) return SaveConfirmed(host, caller);
  if (!host.DestinationDriveReady()) {
    host.Tell(CommitMessage::MediaUnavailable);
    return CommitOutcome::Stays;
  }
  return HandOverNewDestination(host);
}
