#pragma once
// The small decisions of the copying, apart from the file system.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ProtectedKinds.h"

using StringList = std::vector<std::wstring>;

// What a walk of a protected tree copies of the files that changed.
enum class WalkMode {
  Masks,       // the files that pass the include and exclude masks (the folders)
  AllFiles,    // every file (the browser's folders)
  NamedFiles,  // the files named in the entry (the mail store)
};
// The walk of a kind that is backed up as a tree: My Documents and the
// specified folders by their masks, the browser's folders whole, the mail
// store by name. Other kinds are not walked (std::invalid_argument).
WalkMode WalkModeOf(ProtectedKind kind);

// The warning before a backup copy is overwritten: the copy (targetSize) is
// larger than the source and more than twice its size. Sizes as the support
// library gives them (signed, -1 for a missing file).
bool NeedsSmallFileWarning(int sourceSize, int targetSize);
// A file's size in that form: 2 GB and more read as the largest value, so a
// huge file never looks small.
int WarningSize(unsigned long long size);

// The size of the blocks a copy or a compare moves: between kMinBytes and
// kMaxBytes a step, growing while a step takes less than kFastStep and
// shrinking when it takes more than kSlowStep: large blocks on a fast disk,
// and messages still looked at every few milliseconds on a slow one. Blocks
// larger than 1 MB copy slower: the block no longer stays in the
// processor's cache between its read and its write (1 GB took 2.3-3.1 s
// with 4 MB blocks, 1.4-1.7 s with 256 KB to 1 MB).
class BlockSize {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr unsigned kMinBytes = 32768;
  static constexpr unsigned kMaxBytes = 1u << 20;
  static constexpr std::chrono::microseconds kFastStep{2000};
  static constexpr std::chrono::microseconds kSlowStep{5000};

  unsigned Bytes() const { return bytes_; }
  void StepStarts() { stepStart_ = Clock::now(); }
  // Adapts to the time since StepStarts.
  void StepEnds() { Adapt(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - stepStart_)); }
  void Adapt(std::chrono::microseconds step);

 private:
  unsigned bytes_ = kMinBytes;
  Clock::time_point stepStart_{};
};

// Masks as MatchMask takes them: each followed by CR LF.
std::wstring MaskText(const StringList& masks);
