#pragma once
// How far a long pass is: the files and bytes copied of those its walks
// found to copy so far, and the time left at the pace since the monitor
// first saw the counts. The worker posts the counts on the channel
// (PassProgressMessage, ChannelMessages.h); the monitor estimates the time
// left by its own clock.
#include <cstdint>
#include <optional>
#include <string>

struct PassCounts {
  std::uint64_t files = 0;
  std::uint64_t totalFiles = 0;
  std::uint64_t bytes = 0;
  std::uint64_t totalBytes = 0;
  bool operator==(const PassCounts&) const = default;
};

class TimeLeft {
 public:
  // What a copied file costs apart from its bytes (open, flush, rename), in
  // bytes' worth: without it a pass of small files would look nearly done
  // by its bytes long before its files are.
  static constexpr std::uint64_t kFileCostBytes = 64 * 1024;
  // No estimate before the pace has been watched this long.
  static constexpr std::uint64_t kMinWatchMs = 5000;

  // The counts at nowMs (a steady clock). Counts lower than the last ones
  // belong to a new pass: the watch starts again.
  void Add(std::uint64_t nowMs, const PassCounts& counts);
  // Whole seconds left, rounded up; nothing while the pace is unknown.
  std::optional<std::uint64_t> Seconds() const;

 private:
  std::optional<std::uint64_t> startMs_;
  std::uint64_t startWork_ = 0;
  std::uint64_t nowMs_ = 0;
  PassCounts last_;
};

// "残り1分未満", "残り約12分", "残り約2時間5分".
std::wstring TimeLeftText(std::uint64_t seconds);
// "1,234/20,000 ファイル".
std::wstring PassFilesText(const PassCounts& counts);
