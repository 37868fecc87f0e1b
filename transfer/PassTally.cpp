/*
 * Counts a pass's found and finished files and bytes, and decides when these counts go out.
 * BeginPass comes first, since it clears both the counts and the time of the last post.
 */
#include "PassTally.h"

#include <algorithm>

void PassTally::BeginPass() {
  counts_ = {};
  lastPost_.reset();
}

void PassTally::Found(std::uint64_t bytes) {
  ++counts_.totalFiles;
  counts_.totalBytes += bytes;
}

// Never past the totals: the channel refuses such counts.
void PassTally::Done(std::uint64_t bytes) {
  counts_.files = std::min(counts_.files + 1, counts_.totalFiles);
  counts_.bytes = std::min(counts_.bytes + bytes, counts_.totalBytes);
}

std::optional<PassCounts> PassTally::Due(ULONGLONG nowMs) {
  if (counts_.totalFiles <= kLongPassFiles) return std::nullopt;
  // The first post of a pass has no interval to wait for.
  if (lastPost_ && nowMs - *lastPost_ < kPostIntervalMs) return std::nullopt;
  lastPost_ = nowMs;
  return counts_;
}

std::optional<PassCounts> PassTally::Last() const {
  if (!lastPost_) return std::nullopt;
  return counts_;
}
