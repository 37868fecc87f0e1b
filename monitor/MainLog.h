#pragma once
// The monitor's lines in the user's log, tagged "Main:". Logging never
// throws: a failure to log must not add to the failure being logged.
#include <exception>
#include <string_view>

// Logged with the path of a program that could not be started.
inline constexpr wchar_t kNotStarted[] = L"プログラムを起動できませんでした。";

void LogMain(std::wstring_view text) noexcept;
void LogMain(const std::exception& error) noexcept;
