#pragma once
// The settings window's way back to the tray after a run-now or an
// optimization: every tick of a slow timer samples the mouse, and a mouse
// that has not moved since the last sample means the user has gone away,
// so the window goes (the finished optimize dialog with it). Any other
// dialog of the window keeps everything as it is: the optimizer open but
// not started or still at work, the options, a question, the setup wizard.
// Windowless: the window carries out the action.
#include <optional>

// Ready: open, "最適化開始" not pressed yet.
enum class OptimizeDialogState { Closed, Ready, Working, Finished };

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
  // otherDialogOpen: a dialog of the window other than the optimizer is open.
  AutoHideAction Tick(MousePoint mouse, OptimizeDialogState optimize, bool otherDialogOpen);

 private:
  std::optional<MousePoint> previous_;
};
