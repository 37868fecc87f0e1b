/*
 * With either flag set it returns before the load is read.
 */
#include "WorkerGate.h"

#include "MachineLoad.h"

bool WorkerStartAllowed(const WorkerGateState& state, ProcessorLoad& load) {
  if (state.workerRunning || state.shutdownPending) return false;
  return !state.cpuOption || !IsBusyLoad(load.Percent());
}
