// How the settings window stays alive while it measures a large My
// Documents, for bench/settings-sizes.sh:
//   SettingsSizeBench.exe
// Prepares a user whose My Documents is E:\My Documents (filled by the
// script) and protected whole, starts karumoa.exe from a scratch program
// folder, opens the settings window with a double click on the tray icon
// and, from the moment the window is open until its size figures are in,
// keeps asking it to repaint: it reports how long the figures took, how
// often the window repainted, the longest gap between two repaints, and the
// longest time the window took to answer a message.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "settings/SettingsWindowIds.h"
#include "TestSupport.h"

namespace {

constexpr wchar_t kIniName[] = L"sizebench";

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The labels as the terminal running the script shows them.
std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

int Fail(const char* what) {
  std::fprintf(stderr, "SettingsSizeBench: %s\n", what);
  return 1;
}

struct ChildQuery {
  int id;
  HWND found;
};
BOOL CALLBACK MatchId(HWND window, LPARAM param) {
  auto* query = reinterpret_cast<ChildQuery*>(param);
  if (GetDlgCtrlID(window) != query->id) return TRUE;
  query->found = window;
  return FALSE;
}
HWND Item(HWND main, int id) {
  ChildQuery query{id, nullptr};
  EnumChildWindows(main, MatchId, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

}  // namespace

int wmain() {
  Harness::ScratchFolder appData, program;
  Harness::SetMakerValue(L"INIFName", kIniName);
  Harness::SetMakerValue(L"WMID", L"{B0B5C0DE-0000-4000-8000-000000000011}");
  Harness::SetMakerValue(L"BackID", L"{B0B5C0DE-0000-4000-8000-000000000012}");
  Harness::SetMakerValue(L"AppData", appData.Path());
  Harness::SetMakerValue(L"MyDoc", L"E:\\My Documents");
  for (const wchar_t* name : {L"Favorites", L"History", L"Cookies", L"AddressBook", L"OutlookExpress"})
    Harness::SetMakerValue(name, L"");
  Harness::SetRegString(HKEY_LOCAL_MACHINE, kInstallKey, L"install", L"Y");
  Harness::ResetDrive(L'D');
  ForceDirectories(L"D:\\karumoa");
  ForceDirectories(GetDataFolder());
  IniFile settings(GetDataFolder() + kIniName + L".ini");
  settings.SetText(ToAnsi(L"[Main]\r\nBackupFolder=D:\\\r\nTime=0\r\nNow=0\r\nCPU=0\r\nInformation=0\r\n"
                          L"[DRTV]\r\nCount=1\r\nITEM0=T/マイドキュメント/作成したファイルのあるフォルダ\r\n"));
  settings.UpdateFile();
  if (!CopyPrograms(program, {L"karumoa.exe", L"Karumoa.dll"})) return Fail("copy");
  if (!CopyStandIns(program, {L"Transfer.exe"})) return Fail("copy the worker stand-in");

  Harness::ChildProcess monitor;
  if (!monitor.Start(L"\"" + (program / L"karumoa.exe") + L"\" /S", program.Path())) return Fail("start");
  const HWND tray = Harness::WaitForWindow(kTrayClass, L"カルモア - 監視中", 60000, monitor.Id());
  if (!tray) return Fail("not watching");

  const double clicked = Now();
  PostMessageW(tray, WM_APP + 1, 1, WM_LBUTTONDBLCLK);
  HWND main = nullptr;
  if (!Harness::WaitUntil(120000, [&] {
        main = Harness::FindTopWindow(L"TFRM_Main", L"カルモア", monitor.Id());
        return main && IsWindowVisible(main) && !Harness::FindTopWindow(L"TFRM_Msg", L"", monitor.Id());
      }))
    return Fail("the window did not open");
  const double opened = Now();
  const HWND status = Item(main, IDC_SB);

  // Until the status line stops telling of the measuring: ask for a repaint,
  // and note the moment the window has painted it; meanwhile time how long a
  // message takes to be answered.
  int repaints = 0;
  double lastPaint = opened, longestGap = 0, longestAnswer = 0;
  InvalidateRect(main, nullptr, FALSE);
  while (SendMessageW(status, SB_ISSIMPLE, 0, 0) != 0 || repaints == 0) {
    const double asked = Now();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    longestAnswer = std::max(longestAnswer, Now() - asked);
    RECT pending{};
    if (!GetUpdateRect(main, &pending, FALSE)) {
      const double painted = Now();
      longestGap = std::max(longestGap, painted - lastPaint);
      lastPaint = painted;
      ++repaints;
      InvalidateRect(main, nullptr, FALSE);
    }
    if (Now() - opened > 600) return Fail("the figures did not come within 10 minutes");
    Sleep(2);
  }
  const double done = Now();
  longestGap = std::max(longestGap, done - lastPaint);

  std::printf("window open after         %8.2f s (folder tree built, figures asked for)\n", opened - clicked);
  std::printf("figures in after          %8.2f s\n", done - opened);
  std::printf("  %s\n  %s\n", Utf8(Harness::WindowText(Item(main, IDC_LBL_DRSIZE))).c_str(),
              Utf8(Harness::WindowText(Item(main, IDC_LBL_SDRSIZE))).c_str());
  std::printf("repaints meanwhile        %8d\n", repaints);
  std::printf("longest gap between two   %8.1f ms\n", longestGap * 1000);
  std::printf("longest wait for an answer%8.1f ms\n", longestAnswer * 1000);

  PostMessageW(main, WM_CLOSE, 0, 0);
  monitor.Wait(30000);
  for (const wchar_t* name :
       {L"AppData", L"BackID", L"MyDoc", L"Favorites", L"History", L"Cookies", L"AddressBook", L"OutlookExpress"})
    Harness::SetMakerValue(name, std::nullopt);
  Harness::DeleteRegValue(HKEY_LOCAL_MACHINE, kInstallKey, L"install");
  return 0;
}
