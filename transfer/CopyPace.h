#pragma once
// Whether a copied file is followed by the two pauses after it (CopyPauses.h:
// kAfterCopyMs, kAfterReplaceMs). They keep the computer responsive while
// the worker copies, at 0.4 s a file: nothing for the few files a change
// brings, hours for a first copy of a whole document folder. So the first
// kGentleFiles copies of a pass always keep them, as a save a user just made
// is copied as before; past those, a file keeps them while the machine is
// busy with other work and goes without them while it is idle. The load is
// looked at between files, at most once every kLoadLookMs; in between, the
// last answer holds. The "CPU" option plays no part: it decides when a pass
// may start, not how fast it copies.
#include <windows.h>

#include <functional>
#include <optional>

class CopyPace {
 public:
  // A change-triggered pass rarely copies more: one save of a document is a
  // few files, a mail store's change a handful. 20 files with pauses cost
  // 8 s, nothing against a first copy of thousands.
  static constexpr int kGentleFiles = 20;
  static constexpr ULONGLONG kLoadLookMs = 1000;

  // Counts the pass's copies from 0 again.
  void BeginPass();
  // Before each file's copy: true when it keeps the pauses. nowMs is a
  // steady clock in milliseconds; busy is asked only when its answer counts.
  bool KeepsPauses(ULONGLONG nowMs, const std::function<bool()>& busy);

 private:
  int files_ = 0;
  std::optional<ULONGLONG> lastLook_;
  bool busy_ = true;
};
