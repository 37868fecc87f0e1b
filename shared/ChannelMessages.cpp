/*
 * Builds each text as one kind letter followed by a payload, and takes texts apart again by that
 * letter. Both directions share the constants below, so a changed letter or separator reaches
 * writer and reader together. A text that fits no form is not an error: it comes back as Ignored,
 * None or nothing, and no state is kept between calls.
 */
#include "ChannelMessages.h"

#include <cstdint>

namespace {
constexpr wchar_t kProgress = L'M';
constexpr wchar_t kError = L'E';
constexpr wchar_t kPassProgress = L'P';
constexpr wchar_t kCountSeparator = L'/';
constexpr std::wstring_view kVerifying = L"照合中";

// Up to 19 decimal digits, which always fit.
std::optional<std::uint64_t> ParseCount(std::wstring_view digits) {
  // The largest, 9999999999999999999, is below 2^64 (about 1.8e19); a 20th digit could wrap, so
  // longer texts are refused even with leading zeros.
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  return value;
}

}  // namespace

std::wstring ProgressMessage(std::wstring_view text) { return kProgress + std::wstring(text); }

std::wstring ErrorMessage(std::wstring_view text) { return kError + std::wstring(text); }

std::wstring VerifyProgressMessage(std::wstring_view path) {
  return ProgressMessage(std::wstring(kVerifying) + std::wstring(path));
}

// Expects the payload without its "M". The result points into the caller's text and must not
// outlive it.
std::optional<std::wstring_view> VerifiedPath(std::wstring_view payload) {
  if (!payload.starts_with(kVerifying)) return std::nullopt;
  return payload.substr(kVerifying.size());
}

bool IsErrorMessage(std::wstring_view message) { return !message.empty() && message[0] == kError; }

std::wstring PassProgressMessage(const PassCounts& counts) {
  std::wstring text(1, kPassProgress);
  for (const std::uint64_t count : {counts.files, counts.totalFiles, counts.bytes, counts.totalBytes}) {
    // Size 1 means only the letter is there: 3, 10, 4096 and 90000 give "P3/10/4096/90000".
    if (text.size() > 1) text += kCountSeparator;
    text += std::to_wstring(count);
  }
  return text;
}

std::optional<PassCounts> ParsePassProgress(std::wstring_view text) {
  if (text.empty() || text[0] != kPassProgress) return std::nullopt;
  text.remove_prefix(1);
  std::uint64_t count[4];
  for (size_t i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // The last count takes all the rest, so a fifth number leaves a slash in it, which ParseCount
    // refuses.
    const size_t end = last ? text.size() : text.find(kCountSeparator);
    if (end == std::wstring_view::npos) return std::nullopt;
    const std::optional<std::uint64_t> value = ParseCount(text.substr(0, end));
    if (!value) return std::nullopt;
    count[i] = *value;
    text.remove_prefix(last ? end : end + 1);
  }
  if (count[0] > count[1] || count[2] > count[3]) return std::nullopt;
  return PassCounts{count[0], count[1], count[2], count[3]};
}

WorkerMessage ParseWorkerMessage(std::wstring_view text) {
  if (text.empty()) return {};
  std::wstring payload(text.substr(1));
  switch (text[0]) {
    case kProgress:
      return {WorkerMessage::Kind::Progress, std::move(payload), {}};
    case kError:
      return {WorkerMessage::Kind::Error, std::move(payload), {}};
    case kPassProgress:
      // Needs the text with its letter, not the payload; unreadable counts make the message
      // Ignored.
      if (const std::optional<PassCounts> counts = ParsePassProgress(text))
        return {WorkerMessage::Kind::PassProgress, std::move(payload), *counts};
      return {};
    default:
      if (text == kTerminate) return {WorkerMessage::Kind::Terminate, std::move(payload), {}};
      return {};
  }
}

MonitorRequest ParseMonitorRequest(std::wstring_view text) {
  if (text == kCancelRequest) return MonitorRequest::Cancel;
  if (text == kShellCopyRequest) return MonitorRequest::ShellCopy;
  return MonitorRequest::None;
}
