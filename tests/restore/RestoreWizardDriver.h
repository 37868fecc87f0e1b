#pragma once
// Drives a running Mendaro.exe through its real window as a user does: its
// item boxes, buttons and message boxes, and reads its result list.
#include <windows.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace RestoreTesting {

inline constexpr wchar_t kConfirmStart[] =
    L"復元を開始します。\r\n復元中はパソコン操作を行わないでください。\r\n\r\n復元を開始してよろしいですか？";
inline constexpr wchar_t kOtherWindows[] =
    L"バックアップしたWindowsと復元するWindowsのバージョンが異なります。\r\nこのまま続けますか？";
inline constexpr wchar_t kRestartQuestion[] = L"再起動する必要があります。\r\n再起動しますか？";

struct ResultRow {
  std::wstring item;
  std::wstring result;
  int image;  // 0 running, 1 done, 2 failed, -1 none
  bool operator==(const ResultRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ResultRow& row);

class RestoreWizardDriver {
 public:
  static constexpr DWORD kTimeoutMs = 20000;

  // Waits for the wizard window of the process and its first page.
  explicit RestoreWizardDriver(DWORD processId);
  HWND Window() const { return window_; }

  // The box of an item number (1-14).
  HWND Box(int item) const;
  bool Ticked(int item) const;
  std::vector<int> TickedItems() const;
  void Toggle(int item) const;
  HWND Button(std::wstring_view caption) const;
  void Press(std::wstring_view caption) const;
  // Answers the next message box of the wizard with id after checking its text.
  void Answer(std::wstring_view text, int id) const;
  // Waits until the run is over ("終了しました。").
  bool WaitUntilFinished(DWORD timeoutMs) const;
  std::vector<ResultRow> Rows() const;

 private:
  DWORD processId_;
  HWND window_ = nullptr;
};

}  // namespace RestoreTesting
