#pragma once
// The settings window's way back to the tray after a run-now or an
// optimization: every tick of a slow timer samples the mouse, and a mouse
// that has not moved since the last sample means the user has gone away,
// so the window goes (the finished optimize dialog with it; one still at
// work keeps everything as it is). Windowless: the window carries out the action.
#include <optional>

enum class OptimizeDialogState { Closed, Working, Finished };

enum class AutoHideAction {
  None,               // the mouse moved (or the first sample): keep waiting
  Hide,               // hide the window and resume monitoring
  CloseOptimizeThenHide,
};

struct MousePoint {
  int x = 0;
  int y = 0;
  bool operator==(const MousePoint&) const = default;
};

class AutoHideSampler {
 public:
  static constexpr unsigned kIntervalMs = 300000;

  // A new round: the next tick only takes its first sample, whatever an
  // earlier round saw.
  void Restart() { previous_.reset(); }
  AutoHideAction Tick(MousePoint mouse, OptimizeDialogState optimize);

 private:
  std::optional<MousePoint> previous_;
};
