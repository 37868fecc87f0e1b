/*
 * Turns worker messages and monitoring changes into hints, images and menu states for a
 * StatusView. OnWorkerMessage keeps the progress of the running pass, which BeginTransfer and
 * Terminate discard through EndPass. While attention_ is set, hints sent through ShowStatusHint
 * are dropped so that the warning stays readable; images still change.
 */
#include "TrayStatus.h"

#include <windows.h>

namespace {
// "C:\Data\a.txt" gives "a.txt"; text without a backslash comes back whole.
std::wstring_view AfterLastBackslash(std::wstring_view text) {
  const size_t slash = text.rfind(L'\\');
  return slash == std::wstring_view::npos ? text : text.substr(slash + 1);
}
}  // namespace

std::wstring ProgressHint(std::wstring_view payload) {
  if (const std::optional<std::wstring_view> verified = VerifiedPath(payload))
    return kHintVerifyingPrefix + std::wstring(AfterLastBackslash(*verified));
  return kHintCopyingPrefix + std::wstring(AfterLastBackslash(payload));
}

std::wstring PassHint(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft) {
  std::wstring hint = kHintPassPrefix + PassFilesText(counts);
  if (secondsLeft) hint += L" " + TimeLeftText(*secondsLeft);
  // The time left stands last, so an overlong hint loses that part first.
  return hint.substr(0, kHintMaxChars);
}

// The icon shows the present state and the menu item the opposite one, which choosing it leads to:
// active gives the monitoring icon with "監視停止" and the stopped picture.
TrayStatus MonitoringStatus(bool active) {
  if (active) return {kHintMonitoring, kTrayMonitoring, L"監視停止", kTrayStopped};
  return {kHintStopped, kTrayStopped, L"監視開始", kTrayMonitoring};
}

MonitorStatus::MonitorStatus(StatusView& view, std::function<bool()> destinationConfirmed,
                             std::function<std::uint64_t()> clock)
    : view_(view), destinationConfirmed_(std::move(destinationConfirmed)), clock_(std::move(clock)) {
  // An empty clock is replaced by the system's tick count, so a caller can supply its own time.
  if (!clock_) clock_ = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
}

void MonitorStatus::BeginTransfer() {
  // errorSeen_ and attention_ are left alone: a new transfer doesn't end an attention state.
  transferDone_ = terminateSeen_ = false;
  EndPass();
}

void MonitorStatus::EndPass() {
  pass_.reset();
  timeLeft_ = {};
}

void MonitorStatus::ShowStarting() {
  // The icon still looks stopped while the menu already offers to stop monitoring.
  view_.ShowImage(kTrayStopped);
  view_.ShowStopItem(MonitoringStatus(true));
}

void MonitorStatus::ShowPreparing() { view_.ShowHint(kHintPreparing); }

void MonitorStatus::ShowMonitoring(bool active) {
  const TrayStatus status = MonitoringStatus(active);
  view_.ShowStopItem(status);
  view_.ShowHint(status.hint);
  view_.ShowImage(status.image);
}

void MonitorStatus::ShowSuspended() {
  view_.ShowHint(kHintStopped);
  view_.ShowImage(kTrayStopped);
}

void MonitorStatus::ShowResumed() {
  const TrayStatus watching = MonitoringStatus(true);
  view_.ShowStopItem(watching);
  if (destinationConfirmed_()) {
    view_.ShowHint(watching.hint);
    view_.ShowImage(watching.image);
  } else {
    view_.ShowHint(kHintDestinationUnconfirmed);
    view_.ShowImage(kTrayStopped);
  }
}

void MonitorStatus::EnterAttention(std::wstring_view text) {
  view_.ShowStatusText(text);
  attention_ = true;
  view_.ShowAnimation(true);
  // Sent straight to the view, because attention_ is already set and ShowStatusHint would drop it.
  view_.ShowHint(kHintAttention);
}

void MonitorStatus::LeaveAttention() {
  attention_ = false;
  view_.ShowAnimation(false);
}

bool MonitorStatus::LeaveIfDestinationBack() {
  // destinationConfirmed_ is asked only in the attention state. True means the state was left by
  // this call.
  if (!attention_ || !destinationConfirmed_()) return false;
  errorSeen_ = false;
  LeaveAttention();
  return true;
}

void MonitorStatus::ShowStatusHint(std::wstring_view hint) {
  if (!attention_) view_.ShowHint(hint);
}

void MonitorStatus::OnWorkerMessage(const WorkerMessage& message, bool monitoringActive) {
  switch (message.kind) {
    case WorkerMessage::Kind::Progress:
      lastProgress_ = message.payload;
      view_.ShowImage(kTrayCopying);
      // During a pass the counts replace the name of the file being copied, but a verified file is
      // still named.
      if (pass_ && !VerifiedPath(message.payload)) ShowStatusHint(PassHint(*pass_, timeLeft_.Seconds()));
      else ShowStatusHint(ProgressHint(message.payload));
      break;
    case WorkerMessage::Kind::PassProgress:
      pass_ = message.counts;
      // The estimate takes its sample before Seconds() is read below, so the hint includes this
      // message.
      timeLeft_.Add(clock_(), message.counts);
      view_.ShowImage(kTrayCopying);
      ShowStatusHint(PassHint(*pass_, timeLeft_.Seconds()));
      break;
    case WorkerMessage::Kind::Error:
      errorSeen_ = true;
      transferDone_ = true;
      EnterAttention(message.payload);
      // Replaces the general hint EnterAttention has just shown, so it must come after it.
      if (!destinationConfirmed_()) view_.ShowHint(kHintDestinationRemoved);
      break;
    case WorkerMessage::Kind::Terminate: {
      lastProgress_.clear();
      EndPass();
      // An error sets transferDone_ too; only this message sets terminateSeen_.
      transferDone_ = terminateSeen_ = true;
      const TrayStatus status = MonitoringStatus(monitoringActive);
      view_.ShowImage(status.image);
      ShowStatusHint(status.hint);
      break;
    }
    case WorkerMessage::Kind::Ignored:
      break;
  }
}
