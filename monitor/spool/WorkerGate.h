#pragma once
// Whether the monitor may start the copy worker now. Starts from the check
// timer and from changes go through here; the end of start-up and run-now
// start the worker without asking.
// "class" throughout: <windows.h> has an enumerator of the same name.
class ProcessorLoad;

struct WorkerGateState {
  bool workerRunning = false;    // a worker's window is there
  bool shutdownPending = false;  // Windows asked to shut down or log off
  bool cpuOption = false;        // the option "CPU"
};

// With the option "CPU" on, no worker starts while the machine is busy
// (MachineLoad.h). The load is read only with the option on: every reading
// restarts the meter's measuring period.
bool WorkerStartAllowed(const WorkerGateState& state, class ProcessorLoad& load);
