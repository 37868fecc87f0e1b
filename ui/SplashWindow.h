#pragma once
// A start-up window: borderless, white, staying on top, with a drop shadow,
// a picture painted by the derived class, an information label and a small
// search animation. Clicks do nothing unless the derived class says so.
#include <windows.h>

#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "SearchAnimation.h"

namespace Ui {

class SplashWindow : public Dialog {
 public:
  struct Layout {
    int width = 0;  // design pixels
    int height = 0;
    Bounds information;
    Bounds animation;
  };

  SplashWindow(const wchar_t* className, const Layout& layout);

  // Sets the information text and paints it at once: the caller may go on
  // working for a while without processing messages.
  void SetInformation(std::wstring_view text);
  std::wstring Information() const { return information_.Text(); }

 protected:
  // Makes the label and the animation; derived classes call it first.
  void OnInit() override;
  // Paints the picture under the controls; the default is plain white.
  virtual void PaintPicture(HDC dc, const RECT& client);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  Label& InformationLabel() { return information_; }
  SearchAnimation& Animation() { return animation_; }

 private:
  Layout layout_;
  Label information_;
  SearchAnimation animation_;
};

}  // namespace Ui
