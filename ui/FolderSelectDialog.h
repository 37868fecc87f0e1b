#pragma once
// What the two folder selection dialogs share: the shell's folder tree STV,
// "フォルダの作成", "OK" (default), "キャンセル" and a status bar with one
// text, centred on the screen. OK closes the dialog only when the selected
// folder passes the dialog's tests; otherwise the refusal stays in the
// status bar. The chosen folder is read from Path() after an OK result.
#include <string>
#include <string_view>

#include "Controls.h"
#include "Dialog.h"
#include "ShellTreeView.h"

class FolderSelectDialog : public Ui::Dialog {
 public:
  // The folder chosen with OK; empty before.
  const std::wstring& Path() const { return path_; }

 protected:
  struct Look {
    const wchar_t* className;
    std::wstring caption;
    int clientWidth;
    int clientHeight;
    bool showHidden;  // hidden folders in the tree
  };
  explicit FolderSelectDialog(const Look& look);

  // The status-bar text refusing the selected folder's path (empty for a
  // virtual folder), or empty to accept it.
  virtual std::wstring Refusal(const std::wstring& path) const = 0;

  void OnInit() override;
  void OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  void CreateFolder();
  void ShowStatus(std::wstring_view text) const { SB.SetText(text); }

  Look look_;
  std::wstring path_;
  Ui::ShellTreeView STV;
  Ui::Button BTN_Create;
  Ui::Button BTN_OK;
  Ui::Button BTN_Cancel;
  Ui::StatusBar SB;
};

// The status-bar text for a selection that is no existing folder.
inline constexpr wchar_t kNoFolderText[] = L"フォルダを指定してください。";
