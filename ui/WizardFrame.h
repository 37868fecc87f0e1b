#pragma once
// The frame of a wizard window, the same for every wizard: the white header
// band (WizardHeader) with the page's title and subtitle and the program's
// logo, a rule under it, the room for the pages, and under a second rule the
// buttons "< 戻る(&B)", "次へ >(&N)" (on the last page "完了(&E)") and
// "キャンセル" at the bottom right. The window is a fixed dialog whose title
// bar shows the program's icon and a minimize and a close button.
//
// The wizard makes the frame in its OnInit, with its pages made in the room
// between the rules, and handles the buttons' commands (kBackId, kNextId,
// IDCANCEL) itself.
#include <windows.h>

#include <functional>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "ScopedHandle.h"
#include "WizardHeader.h"

namespace Ui {

class WizardFrame {
 public:
  static constexpr wchar_t kBackCaption[] = L"< 戻る(&B)";
  static constexpr wchar_t kNextCaption[] = L"次へ >(&N)";
  static constexpr wchar_t kFinishCaption[] = L"完了(&E)";
  static constexpr wchar_t kCancelCaption[] = L"キャンセル";
  // The frame's controls; the wizard's own use ids from 110 on. Cancel is IDCANCEL.
  static constexpr UINT kHeaderId = 100;
  static constexpr UINT kHeaderRuleId = 101;
  static constexpr UINT kFooterRuleId = 102;
  static constexpr UINT kBackId = 103;
  static constexpr UINT kNextId = 104;
  // Design pixels.
  static constexpr int kHeaderHeight = 58;
  static constexpr int kFooterHeight = 52;

  // The window: its class, the icon resource of its title bar (and of the
  // header's logo), its caption and its client size in design pixels.
  static Dialog::Options WindowOptions(const wchar_t* windowClass, UINT iconId, std::wstring_view caption,
                                       int clientWidth, int clientHeight);

  // Makes the frame in the wizard's window (from its OnInit; the size is
  // the client size the window was made with), calling makePages with the
  // room for the pages, between the two rules, in design pixels. The pages'
  // controls come before the buttons in the tab order.
  void Create(const Dialog& window, UINT logoId, int clientWidth, int clientHeight,
              const std::function<void(const Bounds& pageArea)>& makePages);

  WizardHeader& Header() { return header_; }
  Button& Back() { return back_; }
  Button& Next() { return next_; }
  Button& Cancel() { return cancel_; }

 private:
  ScopedIcon logo_;
  WizardHeader header_;
  Separator headerRule_, footerRule_;
  Button back_, next_, cancel_;
};

}  // namespace Ui
