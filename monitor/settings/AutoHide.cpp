#include "AutoHide.h"

AutoHideAction AutoHideSampler::Tick(MousePoint mouse, OptimizeDialogState optimize) {
  const bool moved = previous_ != mouse;
  previous_ = mouse;
  if (moved) return AutoHideAction::None;
  switch (optimize) {
    case OptimizeDialogState::Working: return AutoHideAction::None;
    case OptimizeDialogState::Finished: return AutoHideAction::CloseOptimizeThenHide;
    case OptimizeDialogState::Closed: break;
  }
  return AutoHideAction::Hide;
}
