#include "ChannelStatus.h"

WorkerMessage ParseWorkerMessage(std::wstring_view text) {
  if (text.empty()) return {};
  const std::wstring payload(text.substr(1));
  switch (text[0]) {
    case L'M':
      return {WorkerMessage::Kind::Progress, payload};
    case L'E':
      return {WorkerMessage::Kind::Error, payload};
    case L'T':
      if (text == L"TTerminate") return {WorkerMessage::Kind::Terminate, payload};
      return {};
    default:
      return {};
  }
}

std::wstring CopyingHint(std::wstring_view payload) {
  const size_t slash = payload.rfind(L'\\');
  return kHintCopyingPrefix + std::wstring(slash == std::wstring_view::npos ? payload : payload.substr(slash + 1));
}

TrayStatus MonitoringStatus(bool active) {
  if (active) return {kHintMonitoring, kTrayMonitoring, L"監視停止", kTrayStopped};
  return {kHintStopped, kTrayStopped, L"監視開始", kTrayMonitoring};
}
