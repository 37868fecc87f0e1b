/*
 * Compares successive mouse samples to decide whether the settings window may hide.
 */
#include "AutoHide.h"

AutoHideAction AutoHideSampler::Tick(MousePoint mouse, OptimizeDialogState optimize, bool otherDialogOpen) {
  // An empty previous_ is unequal to a real position, so the first tick after Restart counts as
  // movement.
  const bool moved = previous_ != mouse;
  previous_ = mouse;
  if (moved || otherDialogOpen) return AutoHideAction::None;
  switch (optimize) {
    case OptimizeDialogState::Ready:
    case OptimizeDialogState::Working: return AutoHideAction::None;
    case OptimizeDialogState::Finished: return AutoHideAction::CloseOptimizeThenHide;
    case OptimizeDialogState::Closed: break;
  }
  return AutoHideAction::Hide;
}
