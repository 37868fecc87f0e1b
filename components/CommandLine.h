#pragma once
// The running program's command line as a list of arguments, split the way
// the system splits it (quotes group, the program's own name left out).
#include <string>
#include <vector>

using ArgumentList = std::vector<std::wstring>;

ArgumentList CommandLineArguments();
