#pragma once
// The demonstration programs print UTF-8 lines: the terminal running
// scripts/demo.sh shows them whatever code page the prefix uses.
#include <string>

void Print(const std::wstring& text);
