#pragma once
// The monitor's command line: "/SETUP", "/S" and "/W[:n]". Arguments compare
// after conversion to upper case.
#include "CommandLine.h"

// "/SETUP" is the one and only argument: open the settings window at once.
bool IsSetupStart(const ArgumentList& args);
// Some argument is exactly "/S": no start-up window.
bool IsSilentStart(const ArgumentList& args);
// How many one-second pauses the first argument starting with "/W" asks for:
// n + 1 for "/W:n" (n 10 when missing, not a number or 0); none for a
// negative n or without such an argument.
int StartupPauseCount(const ArgumentList& args);
