#pragma once
// The counts a long pass posts on the channel (PassProgressMessage): the
// files its walks found to copy and their bytes, growing folder by folder
// as the walks go (no walk is made just to count), and those done so far,
// copied or given up. A pass that finds only a few files to copy, as a
// change does, posts none; a long one at most once every kPostIntervalMs,
// and once more at its end.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "CopyPace.h"
#include "PassProgress.h"

class PassTally {
 public:
  static constexpr std::uint64_t kLongPassFiles = CopyPace::kGentleFiles;
  static constexpr ULONGLONG kPostIntervalMs = 1000;

  void BeginPass();
  void Found(std::uint64_t bytes);
  // A found file is done; its bytes are those it was found with.
  void Done(std::uint64_t bytes);
  // The counts to post at nowMs (a steady clock), when they are due.
  std::optional<PassCounts> Due(ULONGLONG nowMs);
  // The counts at the end of a pass that posted any.
  std::optional<PassCounts> Last() const;

 private:
  PassCounts counts_;
  std::optional<ULONGLONG> lastPost_;
};
