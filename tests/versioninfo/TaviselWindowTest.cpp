// Tavisel.exe as a user sees it: started from a program folder, it lists the
// facts of the machine and the programs and libraries of that folder, and
// "最新に更新" lists them anew.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

constexpr wchar_t kCaption[] = L"Version Information";
// The upper limit of each wait; a slow machine needs the room.
constexpr DWORD kTimeoutMs = 20000;

std::wstring FixturePath(std::wstring_view name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + L"fixtures\\" + std::wstring(name);
}

// Collects the matching windows among all descendants of parent, in the order in which Windows
// enumerates them. The callback cannot capture anything, so it reaches the query through the
// LPARAM; the pointer to a local is valid because EnumChildWindows returns only after the last
// callback.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* cls) {
  struct Query {
    const wchar_t* cls;
    std::vector<HWND> found;
  } query{cls, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto* q = reinterpret_cast<Query*>(param);
        wchar_t name[64] = {};
        GetClassNameW(child, name, ARRAYSIZE(name));
        // Window class names are not case-sensitive, so the comparison ignores case too.
        if (_wcsicmp(name, q->cls) == 0) q->found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// A row too short for the column gives an empty cell instead of being left out, so the result has
// one entry per row and its indexes match those of rows.
std::vector<std::wstring> Column(const std::vector<std::vector<std::wstring>>& rows, size_t column) {
  std::vector<std::wstring> cells;
  for (const auto& row : rows) cells.push_back(column < row.size() ? row[column] : L"");
  return cells;
}

// Gives the test a program folder of its own and the process started from it. The process has to
// end before the folder goes, as Windows does not delete a running program's file; TearDown sees
// to that before the members are destroyed.
class TaviselWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // A program folder as installed, with a text file and a subfolder besides the programs.
    for (const wchar_t* program : {L"Tavisel.exe", L"Karumoa.dll"})
      ASSERT_TRUE(CopyFileW(Harness::ProgramPath(program).c_str(), (folder_ / program).c_str(), FALSE));
    // Together with the two programs above, this file and the next make the four rows the test
    // waits for. The text file and the file in the subfolder must not add any.
    ASSERT_TRUE(CopyFileW(Harness::ProgramPath(L"Swapit.exe").c_str(), (folder_ / L"a.EXE").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(FixturePath(L"VersionNoProduct.dll").c_str(), (folder_ / L"b.Dll").c_str(), FALSE));
    Harness::WriteFileBytes(folder_ / L"c.txt", "text");
    Harness::WriteFileBytes(folder_ / L"sub\\d.exe", "in a subfolder");
    // Fixes the OS version the window will show, so the expected text does not depend on the
    // machine.
    Harness::SetMakerValue(L"OSVersion", L"5,1");
  }
  // Runs after a failed ASSERT as well, so neither the process nor the changed setting outlasts
  // the test.
  void TearDown() override {
    tavisel_.Kill();
    Harness::SetMakerValue(L"OSVersion", std::nullopt);
  }

  Harness::ScratchFolder folder_;
  Harness::ChildProcess tavisel_;
};

TEST_F(TaviselWindowTest, ListsTheMachineAndTheProgramFolderAndRefreshesInPlace) {
  // The quotes keep the path in one piece should the scratch folder's path contain spaces.
  ASSERT_TRUE(tavisel_.Start(L"\"" + (folder_ / L"Tavisel.exe") + L"\"", folder_.Path()));
  const HWND window = Harness::WaitForWindow(L"TFRM_Main", kCaption, kTimeoutMs, tavisel_.Id());
  ASSERT_NE(window, nullptr);
  // The two lists have the same class and are told apart only by their place in the enumeration:
  // first the system list, then the file list.
  const std::vector<HWND> lists = ChildrenOfClass(window, L"SysListView32");
  ASSERT_EQ(lists.size(), 2u);
  const HWND systemList = lists[0];
  const HWND fileList = lists[1];
  // The fourth file row is the sign that the window is filled. The system list is read further
  // down without a wait of its own.
  ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] { return Harness::ListViewRows(fileList).size() == 4; }));

  // The window: fixed caption, kept on top, centred, 601 x 378 inside.
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT client{};
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 601);
  EXPECT_EQ(client.bottom, 378);
  RECT outer{};
  GetWindowRect(window, &outer);
  // Halving whole numbers can lose one pixel: a window 617 wide on a 1280 screen runs from 331 to
  // 948, whose middle comes out as 639 instead of 640.
  EXPECT_NEAR((outer.left + outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

  const std::vector<std::wstring> keys = {L"Platform",      L"OS Major,Minor", L"Processer Type", L"CPUName",
                                          L"Memory",        L"Memory Loaded",  L"LogonUserName",  L"Company",
                                          L"Owner",         L"ProductID",      L"DefaultLanguage", L"TimeZone",
                                          L"ScreenSize"};
  auto system = Harness::ListViewRows(systemList);
  EXPECT_EQ(Column(system, 0), keys);
  // Guards the fixed indexes below: row 1 is the OS version, row 12 the screen size.
  ASSERT_EQ(system.size(), keys.size());
  EXPECT_EQ(system[1][1], L"5,1");  // the OS version key, through the support library
  EXPECT_EQ(system[12][1], std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                               std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));

  auto files = Harness::ListViewRows(fileList);
  const std::vector<std::wstring> names = {L"a.EXE", L"b.Dll", L"Karumoa.dll", L"Tavisel.exe"};
  EXPECT_EQ(Column(files, 0), names);
  ASSERT_EQ(files.size(), 4u);
  // Column 2 holds the size, 3 the product version and 4 the file version.
  EXPECT_EQ(files[1][3], L"UnKnown");  // no "ProductVersion" in its table
  EXPECT_EQ(files[1][4], L"2.3.4.5");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW((folder_ / L"b.Dll").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(files[1][2], std::to_wstring(data.nFileSizeLow));
  Sleep(300);
  Harness::TakeScreenshot(L"Tavisel");

  // A library added meanwhile appears on "最新に更新"; pressing it twice
  // leaves one row per file and one per key.
  ASSERT_TRUE(CopyFileW(FixturePath(L"VersionNoProduct.dll").c_str(), (folder_ / L"B2.DLL").c_str(), FALSE));
  const HWND refresh = Harness::FindChildWindow(window, L"Button", L"最新に更新");
  ASSERT_NE(refresh, nullptr);
  // SendMessageW returns only after the button has handled the click, so the rows are read right
  // away, without a wait.
  for (int press = 0; press < 2; ++press) SendMessageW(refresh, BM_CLICK, 0, 0);
  files = Harness::ListViewRows(fileList);
  // Ignoring case, "b.Dll" and "B2.DLL" differ first at the second character, and the dot sorts
  // before the digit.
  EXPECT_EQ(Column(files, 0), (std::vector<std::wstring>{L"a.EXE", L"b.Dll", L"B2.DLL", L"Karumoa.dll", L"Tavisel.exe"}));
  EXPECT_EQ(Column(Harness::ListViewRows(systemList), 0), keys);

  // "閉じる" ends the program.
  const HWND close = Harness::FindChildWindow(window, L"Button", L"閉じる");
  ASSERT_NE(close, nullptr);
  // Posted, not sent, so the test does not wait inside a window that is closing. The exit code is
  // compared as an optional: a wait that yields none fails too.
  PostMessageW(close, BM_CLICK, 0, 0);
  EXPECT_EQ(tavisel_.Wait(kTimeoutMs), std::optional<DWORD>(0));
}

}  // namespace
