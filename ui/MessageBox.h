#pragma once
// Message boxes as the suite shows them: a fixed text, one of three icons,
// OK or Yes and No, and the application title as caption.
#include <windows.h>

#include <string_view>

namespace Ui {

enum class MessageIcon { Information, Warning, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// Without an owner the box disables every window of the program while it is up.
MessageResult ShowMessage(HWND owner, std::wstring_view text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

}  // namespace Ui
