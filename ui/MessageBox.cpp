/*
 * Translates the suite's icon and button choices into MessageBoxW flags and its answer back into a
 * MessageResult.
 */
#include "MessageBox.h"

#include <string>

#include "Application.h"

namespace Ui {

MessageResult ShowMessage(HWND owner, std::wstring_view text, MessageIcon icon, MessageButtons buttons) {
  UINT flags = MB_SETFOREGROUND;
  flags |= icon == MessageIcon::Information ? MB_ICONINFORMATION
           : icon == MessageIcon::Warning   ? MB_ICONWARNING
                                            : MB_ICONERROR;
  flags |= buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  if (!owner) flags |= MB_TASKMODAL;
  // The text is copied because a string_view need not end in a null character, which MessageBoxW
  // requires.
  const int answer = MessageBoxW(owner, std::wstring(text).c_str(), Application::Title().c_str(), flags);
  if (answer == IDYES) return MessageResult::Yes;
  if (answer == IDNO) return MessageResult::No;
  return MessageResult::Ok;
}

}  // namespace Ui
