/*
 * Turns copy payloads and the monitoring state into tray hints, images and menu captions.
 */
#include "ChannelStatus.h"

std::wstring CopyingHint(std::wstring_view payload) {
  const size_t slash = payload.rfind(L'\\');
  // A payload ending in a backslash leaves the prefix alone.
  return kHintCopyingPrefix + std::wstring(slash == std::wstring_view::npos ? payload : payload.substr(slash + 1));
}

TrayStatus MonitoringStatus(bool active) {
  if (active) return {kHintMonitoring, kTrayMonitoring, L"監視停止", kTrayStopped};
  return {kHintStopped, kTrayStopped, L"監視開始", kTrayMonitoring};
}
