#pragma once
// How KillTask decides that a process entry is the program it was asked to end.
#include <string>
#include <string_view>

// Upper-cases the ASCII letters only; every other character stays as it is.
std::wstring AsciiUpperCase(std::wstring_view text);

// True when name equals, ASCII letters compared without case, the file-name
// part of programPath or else the whole of programPath.
bool NamesProgram(std::wstring_view name, std::wstring_view programPath);
