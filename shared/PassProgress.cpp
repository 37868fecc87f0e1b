/*
 * Turns the counts of a running pass into an estimate of the time left and into display texts. Add
 * keeps a starting point and the newest counts; Seconds scales the remaining work by the time that
 * the work between those two took.
 */
#include "PassProgress.h"

#include "Text.h"

namespace {

// In bytes' worth (TimeLeft::kFileCostBytes).
double DoneWork(const PassCounts& counts) {
  return static_cast<double>(counts.bytes) + static_cast<double>(counts.files) * TimeLeft::kFileCostBytes;
}
double TotalWork(const PassCounts& counts) {
  return static_cast<double>(counts.totalBytes) + static_cast<double>(counts.totalFiles) * TimeLeft::kFileCostBytes;
}

}  // namespace

void TimeLeft::Add(std::uint64_t nowMs, const PassCounts& counts) {
  if (!startMs_ || counts.files < last_.files || counts.bytes < last_.bytes) {
    startMs_ = nowMs;
    startWork_ = static_cast<std::uint64_t>(DoneWork(counts));
  }
  nowMs_ = nowMs;
  last_ = counts;
}

std::optional<std::uint64_t> TimeLeft::Seconds() const {
  // The subtraction is unsigned: times given to Add must not decrease, or the span would wrap to a
  // huge one.
  if (!startMs_ || nowMs_ - *startMs_ < kMinWatchMs) return std::nullopt;
  const double done = DoneWork(last_) - static_cast<double>(startWork_);
  if (done <= 0) return std::nullopt;
  const double left = TotalWork(last_) - DoneWork(last_);
  if (left <= 0) return 0;
  const double ms = left * static_cast<double>(nowMs_ - *startMs_) / done;
  // Adding 999 before the cut rounds up: 25000 ms gives 25, 25001 ms gives 26.
  return static_cast<std::uint64_t>((ms + 999) / 1000);
}

std::wstring TimeLeftText(std::uint64_t seconds) {
  if (seconds < 60) return L"残り1分未満";
  // Rounded up too, so 3541 seconds are already 60 minutes and read as one hour.
  const std::uint64_t minutes = (seconds + 59) / 60;
  if (minutes < 60) return L"残り約" + std::to_wstring(minutes) + L"分";
  const std::wstring hours = L"残り約" + std::to_wstring(minutes / 60) + L"時間";
  return minutes % 60 == 0 ? hours : hours + std::to_wstring(minutes % 60) + L"分";
}

std::wstring PassFilesText(const PassCounts& counts) {
  return GroupedCount(counts.files) + L"/" + GroupedCount(counts.totalFiles) + L" ファイル";
}
