#include "WorkerGate.h"

#include "ProcessorLoad.h"

bool WorkerStartAllowed(const WorkerGateState& state, ProcessorLoad& load) {
  if (state.workerRunning || state.shutdownPending) return false;
  return !state.cpuOption || load.Percent() <= kMaxLoadForWorkerStart;
}
