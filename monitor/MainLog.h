#pragma once
// The monitor's lines in the user's log, tagged "Main:". Logging never
// throws: a failure to log must not add to the failure being logged.
#include <exception>
#include <string_view>

void LogMain(std::wstring_view text) noexcept;
void LogMain(const std::exception& error) noexcept;
