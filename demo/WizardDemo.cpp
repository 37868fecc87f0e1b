// Helps scripts/demo.sh show a new user's first run of the installed suite:
//   WizardDemo prepare DEST   a new user: a My Documents with a few
//                             documents, no settings file and no backup of
//                             theirs on DEST (the tour before left its
//                             identity file there, which would make the
//                             monitor offer the restore wizard)
//   WizardDemo run SHOTS      follows the first run: answers the monitor's
//                             question for the backup drive (D:) when setup
//                             left none, walks the setup wizard through its
//                             automatic run, announcing every page it passes
//                             and taking a screenshot of each into the host
//                             folder SHOTS, waits for the monitor the
//                             wizard starts with "/SETUP", leaves its
//                             settings window with OK and follows the
//                             first backup until My Documents is on DEST
#include <windows.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "BackupLayout.h"
#include "ConsoleText.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "InstanceNames.h"
#include "KarumoaCommon.h"
#include "RegKey.h"
#include "RegistryNames.h"
#include "SupportLib.h"
#include "SettingsSchema.h"
#include "SetupWizardDriver.h"

namespace {

constexpr wchar_t kDemoMyDocuments[] = L"C:\\デモ\\マイドキュメント";
constexpr DWORD kStepMs = 60000;
constexpr DWORD kAnalysisMs = 180000;
// The first backup copies My Documents after the registry exports.
constexpr DWORD kFirstBackupMs = 300000;
// The demo's documents, below My Documents.
constexpr const wchar_t* kDocuments[] = {L"書類\\予定表.txt", L"写真\\旅行.txt"};

// A host path as Wine's drive Z: shows it.
std::wstring OnDriveZ(const std::wstring& hostPath) {
  std::wstring path = L"Z:" + hostPath;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// A screenshot of the virtual screen, taken on the host by ImageMagick,
// which Wine starts like any program; its picture is there once written.
void Screenshot(const std::wstring& hostFolder, const std::wstring& name) {
  Sleep(400);  // painted by now
  const std::wstring target = hostFolder + L"/" + name + L".png";
  DeleteFileW(OnDriveZ(target).c_str());
  std::wstring command = L"/usr/bin/import -window root \"" + target + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    Print(L"  (画面を保存できませんでした)");
    return;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  WaitFor(10000, [&] { return FileExists(OnDriveZ(target)); });
  Sleep(300);
  Print(L"  画面: " + target);
}

// The page's first text, as the user reads it first.
std::wstring Headline(const SetupWizardDriver& wizard) {
  const std::vector<std::wstring> labels = wizard.Labels();
  if (labels.empty()) return L"";
  const std::wstring& text = labels.front();
  return text.substr(0, text.find(L'\r'));
}

void Announce(const SetupWizardDriver& wizard) {
  Print(L"ページ " + wizard.Page() + L": " + Headline(wizard));
}

int Prepare(const std::wstring& destination) {
  // The user's documents: the wizard measures them and the monitor protects them.
  RegKey maker;
  if (!maker.Create(HKEY_CURRENT_USER, kProductKey) || !maker.WriteString(L"MyDoc", kDemoMyDocuments)) return 1;
  const std::wstring folder = kDemoMyDocuments;
  ForceDirectories(folder + L"\\書類");
  ForceDirectories(folder + L"\\写真");
  ReplaceFileContents(folder + L"\\" + kDocuments[0], ToAnsi(L"来週の予定\r\n"));
  ReplaceFileContents(folder + L"\\" + kDocuments[1], ToAnsi(L"旅行の写真の一覧\r\n"));
  DeleteFileW(GetSettingsFileName().c_str());
  DeleteFileW(IdentityFileOf(destination, Support::GetINIFName()).c_str());
  Print(L"  設定ファイルなし、" + destination + L" にこのユーザーのバックアップなし。マイドキュメント: " + folder);
  return 0;
}

// Setup leaves the destination in install.ini; without one the monitor asks
// for the drive before it hands over to the wizard.
bool AnswerDriveQuestion(const std::wstring& shots) {
  HWND dialog = nullptr;
  if (!WaitFor(kStepMs, [&] {
        dialog = FindWindowW(L"TFRM_BKSelDrv", kMonitorWindowTitle);
        return dialog || FindWindowW(SetupWizardDriver::kWindowClass, SetupWizardDriver::kTitle);
      })) {
    Print(L"  時間切れ: モニターがバックアップドライブも尋ねず、設定ウィザードも出ませんでした");
    return false;
  }
  if (!dialog) {
    Print(L"モニターの初回起動: セットアップが決めたバックアップ先で設定ウィザードを始めます。");
    return true;
  }
  Print(L"モニターの初回起動: バックアップドライブが指定されていません。");
  Screenshot(shots, L"first-run-1-drive");
  Print(L"  D: を選んで OK");
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return true;
}

bool WalkTheWizard(const std::wstring& shots) {
  SetupWizardDriver wizard;
  if (!wizard.WaitForWindow(kStepMs) || !wizard.WaitForPage(L"W0", kStepMs)) {
    Print(L"  時間切れ: 設定ウィザードが出ませんでした");
    return false;
  }
  Announce(wizard);
  Screenshot(shots, L"first-run-2-wizard-W0");
  Print(L"  「新規で自動で設定を進める」のまま「次へ」");
  wizard.Press(L"次へ >(&N)");

  // The analysis: photographed while it measures, when it lasts long enough to be seen.
  if (WaitFor(3000, [&] { return wizard.Page() == L"W6"; })) {
    Announce(wizard);
    Screenshot(shots, L"first-run-3-wizard-W6");
  }
  int shot = 4;
  for (const wchar_t* notice : {L"TFRM_UserDicInfo", L"TFRM_Confirm"}) {
    const bool last = std::wstring_view(notice) == L"TFRM_Confirm";
    const HWND box = wizard.WaitForDialog(notice, last ? kAnalysisMs : 5000);
    if (!box) {
      if (last) {
        Print(L"  時間切れ: 分析の後の確認が出ませんでした (ページ " + wizard.Page() + L")");
        return false;
      }
      continue;
    }
    Print(std::wstring(L"確認: ") + (last ? L"設定画面で内容を確かめるように" : L"標準の IME ではないので辞書は自動では守れません"));
    Screenshot(shots, L"first-run-" + std::to_wstring(shot++) + L"-wizard-" + (last ? L"confirm" : L"userdic"));
    SetupWizardDriver::PressIn(box, L"OK");
  }
  if (!wizard.WaitForPage(L"W11", kStepMs)) {
    Print(L"  時間切れ: 最後のページに来ませんでした (ページ " + wizard.Page() + L")");
    return false;
  }
  Announce(wizard);
  Screenshot(shots, L"first-run-" + std::to_wstring(shot++) + L"-wizard-W11");
  Print(L"  「「カルモア！」をすぐに起動します。」のまま「完了」");
  wizard.Press(L"完了(&E)");
  if (!WaitFor(kStepMs, [&] { return !wizard.Open(); })) {
    Print(L"  時間切れ: ウィザードが終わりませんでした");
    return false;
  }
  const IniFile settings(GetSettingsFileName());
  Print(L"  設定ファイル: " + GetSettingsFileName() + L" (BackupFolder=" +
        settings.ReadString(L"Main", L"BackupFolder", L"") + L", Time=" + settings.ReadString(L"Main", L"Time", L"") +
        L", Now=" + settings.ReadString(L"Main", L"Now", L"") + L")");
  return true;
}

// The backup destination the wizard wrote.
std::wstring Destination() { return Settings::Read(IniFile(GetSettingsFileName()), Settings::kBackupFolder); }

// Where the first backup puts a document of My Documents on the destination.
std::wstring BackupCopyOf(const wchar_t* document) {
  const std::wstring userFolder = UserBackupFolder(Destination(), Support::GetINIFName());
  return MyDocTarget(userFolder, kDemoMyDocuments, kDemoMyDocuments) + L"\\" + document;
}

// The settings window confirmed with OK starts the first backup of
// everything the wizard chose; nothing else needs pressing.
bool WaitForMonitor(const std::wstring& shots) {
  HWND main = nullptr;
  if (!WaitFor(kStepMs, [&] {
        main = FindWindowW(kMonitorWindowClass, kMonitorWindowTitle);
        return main && IsWindowVisible(main);
      })) {
    Print(L"  時間切れ: ウィザードの後にモニターの設定画面が出ませんでした");
    return false;
  }
  Print(L"モニターが \"/SETUP\" で起動し、設定画面を開きました。");
  WaitUntilSettled(main, kStepMs);
  Screenshot(shots, L"first-run-7-monitor");
  Print(L"  設定を確かめて「OK」");
  if (!SetupWizardDriver::PressIn(main, L"OK") || !WaitFor(kStepMs, [&] { return !IsWindowVisible(main); })) {
    Print(L"  時間切れ: 設定画面が閉じませんでした");
    return false;
  }
  Print(L"  最初のバックアップ: 選んだものをすべて " + Destination() + L" にコピーします");
  for (const wchar_t* document : kDocuments) {
    const std::wstring copy = BackupCopyOf(document);
    if (!WaitFor(kFirstBackupMs, [&] { return FileExists(copy); })) {
      Print(L"  時間切れ: " + copy + L" ができませんでした");
      return false;
    }
    Print(L"    " + std::wstring(kDemoMyDocuments) + L"\\" + document + L" -> " + copy);
  }
  Screenshot(shots, L"first-run-8-first-backup");
  return true;
}

int Run(const std::wstring& shots) {
  if (!AnswerDriveQuestion(shots) || !WalkTheWizard(shots) || !WaitForMonitor(shots)) return 1;
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  try {
    if (command == L"prepare" && argc > 2) return Prepare(argv[2]);
    if (command == L"run" && argc > 2) return Run(argv[2]);
  } catch (const std::exception& error) {
    Print(FromAnsi(error.what()));
    return 1;
  }
  Print(L"usage: WizardDemo prepare DESTINATION | run SCREENSHOT-FOLDER");
  return 2;
}
