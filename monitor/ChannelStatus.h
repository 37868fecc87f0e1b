#pragma once
// The tray texts that show the monitor's state, and what they make of the
// copy worker's progress messages (ChannelMessages.h).
#include <string>
#include <string_view>

inline constexpr wchar_t kHintPreparing[] = L"準備中";
inline constexpr wchar_t kHintMonitoring[] = L"カルモア - 監視中";
inline constexpr wchar_t kHintStopped[] = L"カルモア - 停止中";
inline constexpr wchar_t kHintCopyingPrefix[] = L"カルモア - コピー中 ";
inline constexpr wchar_t kHintAttention[] = L"設定を確認してください。";
inline constexpr wchar_t kHintDestinationRemoved[] = L"バックアップ先が取り外されています。";
inline constexpr wchar_t kHintDestinationUnconfirmed[] = L"バックアップ先が確認できません。";

// The tray's still images and what the menu item "監視停止"/"監視開始" shows.
enum TrayImage { kTrayMonitoring = 0, kTrayStopped = 1, kTrayCopying = 2 };

// "カルモア - コピー中 " and the payload's part after its last backslash
// (the whole payload when it has none, as for a category text).
std::wstring CopyingHint(std::wstring_view payload);

// Watching or switched off, as the tray shows it when no copy runs.
struct TrayStatus {
  const wchar_t* hint;
  TrayImage image;
  const wchar_t* menuCaption;  // the item that switches to the other state
  TrayImage menuImage;
};
TrayStatus MonitoringStatus(bool active);
