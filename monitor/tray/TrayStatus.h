#pragma once
// What the monitor shows of its state: the tray icon's hint, still image or
// attention animation, the menu item "監視停止"/"監視開始", and the status
// line of the settings window. MonitorStatus decides; a StatusView (the
// monitor's window) shows. Windowless, so the rules are tested without a tray.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ChannelMessages.h"

inline constexpr wchar_t kHintPreparing[] = L"準備中";
inline constexpr wchar_t kHintMonitoring[] = L"カルモア - 監視中";
inline constexpr wchar_t kHintStopped[] = L"カルモア - 停止中";
inline constexpr wchar_t kHintCopyingPrefix[] = L"カルモア - コピー中 ";
inline constexpr wchar_t kHintVerifyingPrefix[] = L"カルモア - 照合中 ";
inline constexpr wchar_t kHintPassPrefix[] = L"カルモア - バックアップ中 ";
// The longest hint the notification area shows, in characters.
inline constexpr size_t kHintMaxChars = 127;
inline constexpr wchar_t kHintAttention[] = L"設定を確認してください。";
inline constexpr wchar_t kHintDestinationRemoved[] = L"バックアップ先が取り外されています。";
inline constexpr wchar_t kHintDestinationUnconfirmed[] = L"バックアップ先が確認できません。";

// The tray's still images and what the menu item "監視停止"/"監視開始" shows.
enum TrayImage { kTrayMonitoring = 0, kTrayStopped = 1, kTrayCopying = 2 };

// The hint while the worker reports progress: "カルモア - コピー中 " and the
// payload's part after its last backslash (the whole payload when it has
// none, as for a category text); "カルモア - 照合中 " and the file's name
// while it reads the backup back.
std::wstring ProgressHint(std::wstring_view payload);
// The hint during a long pass: "カルモア - バックアップ中 1,234/20,000 ファイル
// 残り約12分", without the time left while the pace is unknown.
std::wstring PassHint(const PassCounts& counts, std::optional<std::uint64_t> secondsLeft);

// Watching or switched off, as the tray shows it when no copy runs.
struct TrayStatus {
  const wchar_t* hint;
  TrayImage image;
  const wchar_t* menuCaption;  // the item that switches to the other state
  TrayImage menuImage;
};
TrayStatus MonitoringStatus(bool active);

class StatusView {
 public:
  virtual void ShowHint(std::wstring_view hint) = 0;
  virtual void ShowImage(TrayImage image) = 0;
  virtual void ShowAnimation(bool animated) = 0;
  virtual void ShowStopItem(const TrayStatus& status) = 0;
  virtual void ShowStatusText(std::wstring_view text) = 0;

 protected:
  ~StatusView() = default;
};

class MonitorStatus {
 public:
  // destinationConfirmed: whether the backup destination is this user's
  // backup folder now; asked only when a decision needs it.
  // clock: a steady clock in milliseconds for the time left of a long pass;
  // the system's when none is given.
  MonitorStatus(StatusView& view, std::function<bool()> destinationConfirmed,
                std::function<std::uint64_t()> clock = {});

  // Before monitoring runs: not watching yet, the item offers to stop.
  void ShowStarting();
  // The tray icon appears at the end of start-up with this hint.
  void ShowPreparing();
  // Monitoring switched on or off by the user: item, hint and image.
  void ShowMonitoring(bool active);
  // Monitoring suspended while the settings window is open: hint and image
  // say stopped (the menu cannot be reached meanwhile).
  void ShowSuspended();
  // Monitoring resumed: the item offers to stop; hint and image say
  // watching, or that the destination is not confirmed.
  void ShowResumed();

  // A problem the user has to look at: status line text, animated icon,
  // hint "設定を確認してください。". While it holds, the worker's progress
  // and the end of its pass leave the hint alone: "監視中" would hide the
  // problem. Left when the destination is confirmed again (LeaveIfDestinationBack)
  // or the settings window is closed; the hint and still image come back
  // with the next resume.
  void EnterAttention(std::wstring_view text);
  void LeaveAttention();
  bool InAttention() const { return attention_; }
  // At a change: leaves the attention state when the destination is back;
  // true when it did (monitoring is then resumed).
  bool LeaveIfDestinationBack();

  // A message of the worker. The channel keeps only the latest text, so
  // this may be a later message than the one that caused the update. Once
  // a long pass has posted its counts, the hint shows them (PassHint) until
  // the pass ends, whatever file the worker names meanwhile; reading the
  // backup back shows its own hint.
  void OnWorkerMessage(const WorkerMessage& message, bool monitoringActive);
  // The counts of the long pass under way, and its time left when known.
  const std::optional<PassCounts>& Pass() const { return pass_; }
  std::optional<std::uint64_t> SecondsLeft() const { return timeLeft_.Seconds(); }

  // What the worker reported last ("M" payload); empty after its pass.
  const std::wstring& LastProgress() const { return lastProgress_; }
  bool ErrorSeen() const { return errorSeen_; }
  bool TransferDone() const { return transferDone_; }
  bool TerminateSeen() const { return terminateSeen_; }
  // A worker was just started and the monitor waits for the end of its pass.
  void BeginTransfer();

 private:
  // The hint, unless the attention state holds it.
  void ShowStatusHint(std::wstring_view hint);
  void EndPass();

  StatusView& view_;
  std::function<bool()> destinationConfirmed_;
  bool attention_ = false;
  bool errorSeen_ = false;
  bool transferDone_ = false;
  bool terminateSeen_ = false;
  std::wstring lastProgress_;
  std::function<std::uint64_t()> clock_;
  std::optional<PassCounts> pass_;
  TimeLeft timeLeft_;
};
