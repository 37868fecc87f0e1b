#include "ChannelMessages.h"

namespace {
constexpr wchar_t kProgress = L'M';
constexpr wchar_t kError = L'E';
constexpr std::wstring_view kVerifying = L"照合中";
}  // namespace

std::wstring ProgressMessage(std::wstring_view text) { return kProgress + std::wstring(text); }

std::wstring ErrorMessage(std::wstring_view text) { return kError + std::wstring(text); }

std::wstring VerifyProgressMessage(std::wstring_view path) {
  return ProgressMessage(std::wstring(kVerifying) + std::wstring(path));
}

std::optional<std::wstring_view> VerifiedPath(std::wstring_view payload) {
  if (!payload.starts_with(kVerifying)) return std::nullopt;
  return payload.substr(kVerifying.size());
}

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
