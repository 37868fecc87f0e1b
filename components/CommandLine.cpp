/*
 * Copies the arguments the system has split before freeing its block; a failed split gives an
 * empty list.
 */
#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

ArgumentList CommandLineArguments() {
  ArgumentList args;
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!list) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(list[i]);
  LocalFree(list);
  return args;
}
