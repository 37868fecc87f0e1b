/*
 * Shows a modal dialog with one edit field and turns its outcome into an optional: cancelling
 * gives nullopt, while OK on an empty field gives an empty string.
 */
#include "InputBox.h"

#include "Controls.h"
#include "Dialog.h"

namespace Ui {
namespace {

enum : UINT { IDC_PROMPT = 100, IDC_VALUE };

class InputDialog : public Dialog {
 public:
  InputDialog(std::wstring_view caption, std::wstring_view prompt, std::wstring_view initial)
      : Dialog(Options{nullptr, 0, nullptr, std::wstring(caption),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 360, 112}),
        prompt_(prompt),
        value_(initial) {}

  const std::wstring& Value() const { return value_; }

 protected:
  void OnInit() override {
    // The client area is 360 wide: prompt and field run from 12 to 348, and the buttons end there
    // too, with 260 to 268 as the gap between them.
    LBL_Prompt.Create(hwnd_, IDC_PROMPT, prompt_, {12, 12, 336, 32});
    EDT_Value.Create(hwnd_, IDC_VALUE, value_, {12, 44, 336, 22});
    BTN_OK.Create(hwnd_, IDOK, L"OK", {180, 78, 80, 24}, true);
    BTN_Cancel.Create(hwnd_, IDCANCEL, L"キャンセル", {268, 78, 80, 24});
    CenterOver(GetWindow(hwnd_, GW_OWNER));
  }

  void OnOK() override {
    // Read before closing, while the edit control still exists; InputBox takes the value after the
    // window is gone.
    value_ = EDT_Value.Text();
    Close(IDOK);
  }

 private:
  std::wstring prompt_;
  std::wstring value_;
  Label LBL_Prompt;
  Edit EDT_Value;
  Button BTN_OK;
  Button BTN_Cancel;
};

}  // namespace

std::optional<std::wstring> InputBox(HWND owner, std::wstring_view caption, std::wstring_view prompt,
                                     std::wstring_view initial) {
  InputDialog dialog(caption, prompt, initial);
  if (dialog.ShowModal(owner) != IDOK) return std::nullopt;
  return dialog.Value();
}

}  // namespace Ui
