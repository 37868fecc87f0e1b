#pragma once
// TFRM_Msg, the wait window: a small window with the program's title, a
// text and the find-folder animation, shown while the settings window loads
// or saves. It is painted at once when shown, since the work that follows
// may keep the thread busy for a while.
#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "SearchAnimation.h"

class TFRM_Msg : public Ui::Dialog {
 public:
  static constexpr wchar_t kSettingsText[] =
      L"設定を確認しています。この処理には時間がかかります。\r\nしばらくお待ちください。";

  explicit TFRM_Msg(std::wstring_view text = kSettingsText);
  // Shows the window centred on the screen above owner and paints it.
  void Open(HWND owner);

 protected:
  void OnInit() override;
  void OnShow() override;
  void OnClose() override {}  // it goes when the work is done, not before

 private:
  std::wstring text_;
  Ui::SearchAnimation ANI;
  Ui::Label LBL;
};
