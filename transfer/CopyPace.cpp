/*
 * Answers yes for a pass's first 20 calls, then repeats a load answer until it is 1000 ms old.
 */
#include "CopyPace.h"

void CopyPace::BeginPass() {
  files_ = 0;
  lastLook_.reset();
  busy_ = true;
}

bool CopyPace::KeepsPauses(ULONGLONG nowMs, const std::function<bool()>& busy) {
  if (files_ < kGentleFiles) {
    ++files_;
    return true;
  }
  if (!lastLook_ || nowMs - *lastLook_ >= kLoadLookMs) {
    busy_ = busy();
    lastLook_ = nowMs;
  }
  return busy_;
}
