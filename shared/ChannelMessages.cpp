#include "ChannelMessages.h"

namespace {
constexpr wchar_t kProgress = L'M';
constexpr wchar_t kError = L'E';
}  // namespace

std::wstring ProgressMessage(std::wstring_view text) { return kProgress + std::wstring(text); }

std::wstring ErrorMessage(std::wstring_view text) { return kError + std::wstring(text); }

bool IsErrorMessage(std::wstring_view message) { return !message.empty() && message[0] == kError; }

WorkerMessage ParseWorkerMessage(std::wstring_view text) {
  if (text.empty()) return {};
  std::wstring payload(text.substr(1));
  switch (text[0]) {
    case kProgress:
      return {WorkerMessage::Kind::Progress, std::move(payload)};
    case kError:
      return {WorkerMessage::Kind::Error, std::move(payload)};
    default:
      if (text == kTerminate) return {WorkerMessage::Kind::Terminate, std::move(payload)};
      return {};
  }
}

MonitorRequest ParseMonitorRequest(std::wstring_view text) {
  if (text == kCancelRequest) return MonitorRequest::Cancel;
  if (text == kShellCopyRequest) return MonitorRequest::ShellCopy;
  return MonitorRequest::None;
}
