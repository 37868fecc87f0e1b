#pragma once
// The middle of the settings window: the outlook bar OB with its page
// "バックアップ設定" and four buttons, and the four panes it brings to the
// front — PNL_OE (Outlook Express: setup items, mail folders), PNL_IE
// (Internet Explorer items), PNL_Folders (My Documents and the specified
// folders) and PNL_Files (the specified files, filled by drops from
// Explorer) — each with its size labels. The panes' controls notify the
// form as if they sat on it.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CheckTreeView.h"
#include "Controls.h"
#include "OutlookBar.h"
#include "Panel.h"
#include "SettingsWindowIds.h"
#include "Window.h"

class SettingsToolbar;

struct MailPane {
  Ui::Panel PNL_OE;
  std::unique_ptr<CheckTreeView> OESTV;  // "Outlook Express Setup": address book, accounts, rules
  Ui::CheckBox CB_OETVAllCheck;
  std::unique_ptr<CheckTreeView> OETV;   // mail folders
  Ui::Button BTN_Show;
  Ui::Label LBL_OESize;
  Ui::Label LBL_SOESize;
};

struct BrowserPane {
  Ui::Panel PNL_IE;
  std::unique_ptr<CheckTreeView> IETV;  // "Internet Explorer": favorites, history, cookies
  Ui::Label LBL_IESize;
  Ui::Label LBL_SIESize;
};

struct FoldersPane {
  Ui::Panel PNL_Folders;
  std::unique_ptr<CheckTreeView> DRTV;
  Ui::Button BTN_FolderAdd;
  Ui::Button BTN_FolderDel;
  Ui::Label LBL_DRSize;
  Ui::Label LBL_SDRSize;
};

struct FilesPane {
  Ui::Panel PNL_Files;
  Ui::Label LBL_Hint;
  Ui::ListBox CLB_Files;
  Ui::Button BTN_FileDel;
  Ui::Label LBL_SFiles;
};

class SettingsPanes {
 public:
  // One pane at a time, betweenSteps called after each.
  void Create(const Ui::Window& form, const SettingsToolbar& pictures, const std::function<void()>& betweenSteps);

  // The pane of an outlook bar button above the others; the bar shows it chosen.
  void BringToFront(int pane);
  int Front() const { return front_; }
  Ui::OutlookBar& Bar() { return OB; }

  MailPane mail;
  BrowserPane browser;
  FoldersPane folders;
  FilesPane files;

 private:
  std::array<Ui::Panel*, kPaneCount> Panels();

  Ui::OutlookBar OB;
  int front_ = -1;
};
