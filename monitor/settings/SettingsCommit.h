#pragma once
// The settings window's commit: what OK, Cancel and a tool button that saves
// first (run-now) lead to.
//
// - Cancel: the stored destination comes back, the window goes, monitoring
//   resumes. Nothing is saved.
// - The destination is this user's backup folder: the selection is measured
//   against the room allowed there; when it does not fit (and the user wants
//   to be told) the user may go back to the settings, else everything is
//   saved and monitoring resumes: the window goes, or, for a tool button,
//   stays for the tool.
// - The destination's drive does not answer: the user is told; the window stays.
// - Otherwise the destination is new: after the user agrees, its backup
//   folder is made, the identity file written, everything saved, and the
//   setup wizard takes over while the monitor ends.
//
// Everything the window does goes through CommitHost, so every branch is
// tested without windows.
#include "SelectionSizes.h"

enum class CommitCaller { CancelButton, OkButton, ToolButton };

enum class CommitOutcome {
  Cancelled,    // destination restored, window hidden, monitoring resumes
  Saved,        // saved, window hidden, monitoring resumes
  SavedForRun,  // saved, monitoring resumes, the window stays for the tool
  SentBack,     // the selection does not fit and the user went back to it: nothing saved
  Stays,        // the user was told or said no: nothing saved
  HandedOver,   // a new backup folder: the setup wizard runs, the monitor ends
};

enum class CommitMessage {
  MediaUnavailable,  // "メディアを確認できません。"
  CheckDriveSpace,   // "ドライブ容量を確認してください。"
};

enum class CommitQuestion {
  ReturnToSettings,  // the selection exceeds the room allowed
  UseAsDestination,  // the destination has no backup folder yet
};

class CommitHost {
 public:
  // Every commit starts here: the check timer and the auto-hide timer stop,
  // the tray icon answers the mouse again and stops blinking.
  virtual void BeginCommit() = 0;
  virtual bool DestinationConfirmed() = 0;
  virtual bool DestinationDriveReady() = 0;
  // The option "バックアップ先が規定を超えたら通知する".
  virtual bool NotifyWhenOverAllowance() = 0;
  virtual DestinationSpace MeasureSpace() = 0;
  virtual void RestoreStoredDestination() = 0;
  virtual void ShowWaitWindow() = 0;
  virtual void CloseWaitWindow() = 0;
  virtual bool Ask(CommitQuestion question) = 0;  // true for yes
  virtual void Tell(CommitMessage message) = 0;
  virtual void SaveSettings() = 0;
  virtual void RequestResume() = 0;
  virtual void HideWindow() = 0;
  virtual void ClearStatus() = 0;
  // The destination's "karumoa" folder with all missing parents; false when it cannot be made.
  virtual bool CreateBackupFolder() = 0;
  virtual void WriteIdentityFile() = 0;
  virtual void Wait(unsigned milliseconds) = 0;
  virtual void StartSetupWizard() = 0;
  virtual void EndMonitor() = 0;
  // The application was ended (a log-off, a close) while a question was open
  // or the space was measured: nothing more may be saved.
  virtual bool Ended() = 0;

 protected:
  ~CommitHost() = default;
};

CommitOutcome CommitSettings(CommitHost& host, CommitCaller caller);

// The window stays open after these outcomes.
inline bool WindowStays(CommitOutcome outcome) {
  return outcome == CommitOutcome::SavedForRun || outcome == CommitOutcome::SentBack ||
         outcome == CommitOutcome::Stays;
}
