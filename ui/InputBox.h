#pragma once
// A one-line question: caption, prompt, an edit field with a default, OK and
// キャンセル. The answer, or nothing when the user cancels.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace Ui {

std::optional<std::wstring> InputBox(HWND owner, std::wstring_view caption, std::wstring_view prompt,
                                     std::wstring_view initial = L"");

}  // namespace Ui
