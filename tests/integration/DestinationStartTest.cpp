// karumoa.exe's start-up decisions about the backup destination, run for real
// from a scratch program folder holding install.ini and stand-ins for the two
// wizards (each notes its start as "<name>.started" beside itself).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "MonitorTesting.h"
#include "SettingsSchema.h"
#include "TestSupport.h"

namespace {

// Stands both for the settings file, desttest.ini in the data folder, and for the identity files
// planted on the drives, desttest.BID. The cases spell that second name out, so a change here must
// be repeated in those paths.
constexpr wchar_t kIniName[] = L"desttest";
constexpr wchar_t kChannel[] = L"{0E6C2B1A-7D44-4A0B-9F3E-2C8D5A7B1E90}";
constexpr wchar_t kIdentity[] = L"{7A3F0C55-1B2D-4E6F-8A9B-0C1D2E3F4A5B}";
constexpr wchar_t kOtherIdentity[] = L"{11111111-2222-3333-4444-555555555555}";
constexpr wchar_t kMakerKey[] = L"Software\\Quorvane Inc.\\karumoa";
constexpr wchar_t kPlandor[] = L"Plandor";
constexpr wchar_t kMendaro[] = L"Mendaro";
constexpr wchar_t kDriveMessage[] = L"バックアップドライブが指定されていません。\r\nドライブを選択してください。";
constexpr wchar_t kWarningLine[] = L"このユーザもしくは、パソコンでバックアップされたデータではありません。";
constexpr wchar_t kForeignQuestion[] =
    L"このユーザもしくは、パソコンでバックアップされたデータではありません。\r\nこのまま続けますか?";
constexpr wchar_t kNotFound[] = L"バックアップフォルダが見つかりませんでした。";
constexpr DWORD kTimeoutMs = 20000;

// Two lines, each ended by CR LF: the identity in ANSI, then the OS key. For kOtherIdentity and
// "5,0" that is "{11111111-2222-3333-4444-555555555555}\r\n5,0\r\n". The tests use it both to
// plant files and to compare, byte for byte, what the monitor wrote.
std::string IdentityFileText(std::wstring_view identity, std::string_view osKey) {
  return ToAnsi(identity) + "\r\n" + std::string(osKey) + "\r\n";
}

// Position of a drive in the drive box: the local drives (removable, fixed, CD-ROM, RAM disk) in letter order.
int DriveBoxIndex(wchar_t letter) {
  int index = 0;
  for (wchar_t l = L'A'; l <= L'Z'; ++l) {
    const wchar_t root[] = {l, L':', L'\\', L'\0'};
    const UINT type = GetDriveTypeW(root);
    // Letters that are unassigned or network drives are passed over without raising the index.
    // With only C:, D: and E: as local drives, D: gives 1 and E: gives 2.
    if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED && type != DRIVE_CDROM && type != DRIVE_RAMDISK) continue;
    if (l == letter) return index;
    ++index;
  }
  return -1;
}

// The list box belongs to the monitor's process; Windows carries the text of LB_GETTEXT across, so
// a local buffer works. The message has no length limit, so a line must fit in MAX_PATH characters
// with its terminator. An LB_ERR count is negative and gives an empty vector.
std::vector<std::wstring> ListBoxLines(HWND list) {
  std::vector<std::wstring> lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

std::wstring RegisteredIdentity() {
  wchar_t value[256] = {};
  // RegGetValueW counts bytes here, not characters. A missing value, another type than REG_SZ or a
  // text too long for the buffer ends up as an empty string.
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kMakerKey, L"BackID", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return L"";
  return value;
}

// Writes until the disk takes no more.
void FillDisk(const std::wstring& path) {
  // The caller must delete the file to get the space back. The assertion below leaves only this
  // function, not the test that called it.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string block(4096, 'x');
  DWORD written = 0;
  const auto size = static_cast<DWORD>(block.size());
  while (WriteFile(file, block.data(), size, &written, nullptr) && written == size) {
  }
  // Once a whole block no longer fits, ever smaller pieces from 2048 bytes down to 1 take up what
  // is left. Together they come to 4095 bytes, one less than a block.
  for (DWORD size = 2048; size > 0; size /= 2) WriteFile(file, block.data(), size, &written, nullptr);
  CloseHandle(file);
}

// Posted, not sent, so the test goes on at once even when the handler opens another modal window
// or ends the program. The handler sees the control id but no button handle, as lParam is 0.
void PressButton(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class DestinationStartTest : public testing::Test {
 protected:
  // Leaves the state of a first run: no registered identity, no settings file, no install.ini.
  // Each test then adds what its case needs. If a copy fails, the assertion keeps the test body
  // from running, while TearDown still cleans up.
  void SetUp() override {
    NameMonitorInstance(kIniName, kChannel);
    Harness::SetMakerValue(L"BackID", std::nullopt);
    SetInstallValue(L"Y");
    ResetDrives();
    settingsFile_ = GetDataFolder() + kIniName + L".ini";
    DeleteFileW(settingsFile_.c_str());
    ASSERT_TRUE(CopyPrograms(program_, {L"karumoa.exe", L"Karumoa.dll"}));
    ASSERT_TRUE(CopyStandIns(program_, {L"Plandor.exe", L"Mendaro.exe"}));
  }

  // The monitor goes first, so that it can't write its settings or an identity file again behind
  // the clean-up. C:\karumoa is removed by name because ResetDrives leaves C: alone.
  void TearDown() override {
    monitor_.Kill();
    DeleteFileW(settingsFile_.c_str());
    Harness::RemoveTree(L"C:\\karumoa");
    ResetDrives();
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::SetMakerValue(L"AppData", std::nullopt);
    SetInstallValue(std::nullopt);
  }

  // Also called at the start of each round in the tests that loop over cases; otherwise an
  // identity file from one case would be found in the next. G: is left without a medium and serves
  // as the destination that can't be reached.
  static void ResetDrives() {
    for (wchar_t letter : {L'D', L'E', L'F', L'T'}) Harness::ResetDrive(letter);
    Harness::RemoveMedium(L'G');
  }

  void WriteInstallIni(std::string_view text) { Harness::WriteFileBytes(program_ / L"install.ini", text); }

  void Start(std::wstring_view arguments = L"/S") {
    // The program folder is shared by all starts within a test. Without this, a marker from an
    // earlier round would pass for a wizard started in this one.
    for (const wchar_t* wizard : {kPlandor, kMendaro}) DeleteFileW(Marker(wizard).c_str());
    // The path is quoted because the scratch folder may contain spaces. A failure here returns
    // from Start only; the test itself carries on.
    ASSERT_TRUE(monitor_.Start(L"\"" + (program_ / L"karumoa.exe") + L"\" " + std::wstring(arguments),
                               program_.Path()));
  }

  std::wstring Marker(const wchar_t* wizard) const { return program_ / (std::wstring(wizard) + L".started"); }

  // The wizard that the monitor started before it ended; empty for none.
  std::wstring StartedWizard() const {
    // Reports one name at most; Plandor is looked at first and would hide a marker of Mendaro.
    for (const wchar_t* wizard : {kPlandor, kMendaro})
      if (GetFileAttributesW(Marker(wizard).c_str()) != INVALID_FILE_ATTRIBUTES) return wizard;
    return L"";
  }

  // True when the monitor ended (exit code 0) without reaching monitoring.
  bool EndsWithoutMonitoring() {
    // Set while polling and never cleared, so a tray that appeared and went away again before the
    // process ended still counts as monitoring.
    bool sawTray = false;
    const bool ended = Harness::WaitUntil(kTimeoutMs, [&] {
      if (FindStartedTray(monitor_.Id())) sawTray = true;
      return monitor_.Wait(0).has_value();
    });
    // False on a timeout, after a tray was seen, or for an exit code other than 0. The wizard's
    // marker isn't looked at here; callers check it afterwards.
    return ended && !sawTray && monitor_.Wait(0) == std::optional<DWORD>(0);
  }

  HWND WaitForTray() { return WaitForStartedTray(monitor_.Id(), kTimeoutMs); }

  // Waits for the process to end, so the caller can read the saved settings, reset the drives or
  // start the monitor again straight afterwards.
  void CloseMonitor() {
    const HWND main = WaitForMainWindow(monitor_.Id());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor_.Wait(10000), std::optional<DWORD>(0));
  }

  Harness::ScratchFolder program_;
  // Declared after program_ and therefore destroyed before it: the process object goes before the
  // folder the program runs from.
  Harness::ChildProcess monitor_;
  // Not fixed for the whole fixture: the full-disk test points it to T:, and TearDown deletes
  // whichever path it holds then.
  std::wstring settingsFile_;
};

TEST_F(DestinationStartTest, FirstRunWithoutInstallIniAsksForADriveUntilOK) {
  Start();
  HWND dialog = Harness::WaitForWindow(L"TFRM_BKSelDrv", kTitle, kTimeoutMs, monitor_.Id());
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(Harness::FindChildWindow(dialog, L"Static", kDriveMessage), nullptr);
  HWND drives = Harness::FindChildWindow(dialog, L"ComboBoxEx32", L"");
  ASSERT_NE(drives, nullptr);
  EXPECT_EQ(SendMessageW(drives, CB_GETCURSEL, 0, 0), DriveBoxIndex(L'D'));  // the first disk besides Windows's
  Sleep(300);
  Harness::TakeScreenshot(L"first-run-drive");

  // Neither the close box nor Esc gets past it: it comes back.
  using Dismissal = std::pair<UINT, WPARAM>;
  // Each pair is posted as it stands. For WM_COMMAND the wParam is just IDCANCEL, with a
  // notification code of 0, the same as a click on a Cancel button.
  for (const auto& [message, id] : {Dismissal{WM_CLOSE, 0}, Dismissal{WM_COMMAND, IDCANCEL}}) {
    PostMessageW(dialog, message, id, 0);
    HWND again = nullptr;
    ASSERT_TRUE(Harness::WaitUntil(kTimeoutMs, [&] {
      again = Harness::FindTopWindow(L"TFRM_BKSelDrv", kTitle, monitor_.Id());
      // The handle must differ from the old one; otherwise the dialog that is just closing would
      // count as the one that came back.
      return again && again != dialog && IsWindowVisible(again);
    }));
    dialog = again;
    EXPECT_FALSE(monitor_.Wait(0).has_value());
  }

  // Looked up anew, since the earlier handle belonged to a dialog that is gone.
  drives = Harness::FindChildWindow(dialog, L"ComboBoxEx32", L"");
  // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so this passes only if OK reads the box's
  // current selection.
  SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(DriveBoxIndex(L'E')), 0);
  PressButton(dialog, IDOK);
  ASSERT_TRUE(EndsWithoutMonitoring());
  // The wizard is a process of its own and writes its marker itself, possibly after the monitor
  // has ended. Hence a further wait and not a single look.
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return StartedWizard() == kPlandor; }));
  EXPECT_EQ(IniFile(program_ / L"install.ini").ReadString(L"Main", L"BackupFolder", L""), L"E:\\");
  // Compared as raw bytes: at this point the settings hold the destination and nothing else, no
  // defaults.
  EXPECT_EQ(Harness::ReadFileBytes(settingsFile_), "[Main]\r\nBackupFolder=E:\\\r\n");
}

TEST_F(DestinationStartTest, FirstRunWithTheInstallationsDrive) {
  // Restore needs no click on an option, because that one is preselected. Setup moves the
  // selection first, and both then press OK. Cancel ends the start with no wizard at all.
  enum class Answer { None, Restore, Setup, Cancel };
  struct Case {
    const char* name;
    const char* installIni;
    const wchar_t* identity;          // this user's, or nullptr when none is made yet
    std::optional<std::string> file;  // D:\karumoa\desttest.BID
    Answer answer;                    // None: no choice is offered
    bool warning;
    const wchar_t* wizard;
  };
  const std::string ours = IdentityFileText(kIdentity, "5,1");
  const std::string theirs = IdentityFileText(kOtherIdentity, "5,1");
  // An empty identity file counts like a missing one. In the G: row a matching file lies on D:,
  // which must not matter, since only the drive from install.ini is looked at. The last row has a
  // foreign file but no identity to compare it with, so the choice appears without the warning;
  // its lower-case section and key must be accepted as well.
  const Case cases[] = {
      {"no identity file", "[Main]\r\nBackupFolder=D:\r\n", kIdentity, std::nullopt, Answer::None, false, kPlandor},
      {"empty identity file", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, "", Answer::None, false, kPlandor},
      {"drive without medium", "[Main]\r\nBackupFolder=G:\\\r\n", kIdentity, ours, Answer::None, false, kPlandor},
      {"another user's backup", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, theirs, Answer::Setup, true, kPlandor},
      {"this user's backup", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, ours, Answer::Restore, false, kMendaro},
      {"no identity here yet", "[main]\r\nbackupfolder=D:\\\r\n", nullptr, theirs, Answer::Cancel, false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrives();
    WriteInstallIni(c.installIni);
    // Two branches, because a null pointer passed on would make an optional that holds a value,
    // not an empty one.
    if (c.identity) Harness::SetMakerValue(L"BackID", c.identity);
    else Harness::SetMakerValue(L"BackID", std::nullopt);
    // The optional tells no file from an empty one: "" still creates a file of zero bytes.
    if (c.file) Harness::WriteFileBytes(L"D:\\karumoa\\desttest.BID", *c.file);
    Start();

    if (c.answer != Answer::None) {
      const HWND dialog = Harness::WaitForWindow(L"TFRM_WizChoice", kTitle, kTimeoutMs, monitor_.Id());
      ASSERT_NE(dialog, nullptr);
      const HWND warning = Harness::FindChildWindow(dialog, L"Static", kWarningLine);
      ASSERT_NE(warning, nullptr);
      // The warning text is part of the dialog in every case, so its visibility is what tells a
      // foreign backup, not whether the control exists.
      EXPECT_EQ(IsWindowVisible(warning) != FALSE, c.warning);
      const HWND restore = Harness::FindChildWindow(dialog, L"Button", L"復元ウィザードを起動する");
      const HWND setup = Harness::FindChildWindow(dialog, L"Button", L"設定ウィザードを起動する");
      ASSERT_NE(restore, nullptr);
      ASSERT_NE(setup, nullptr);
      EXPECT_EQ(SendMessageW(restore, BM_GETCHECK, 0, 0), BST_CHECKED);
      if (c.warning) {
        Sleep(300);
        Harness::TakeScreenshot(L"first-run-foreign-backup");
      }
      if (c.answer == Answer::Setup) {
        // BM_SETCHECK changes only the button it is sent to and doesn't clear the others in the
        // group, so both are set by hand.
        SendMessageW(restore, BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageW(setup, BM_SETCHECK, BST_CHECKED, 0);
      }
      PressButton(dialog, c.answer == Answer::Cancel ? IDCANCEL : IDOK);
    }
    ASSERT_TRUE(EndsWithoutMonitoring());
    if (*c.wizard) EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return StartedWizard() == c.wizard; }));
    else EXPECT_EQ(StartedWizard(), L"");
    EXPECT_EQ(GetFileAttributesW(settingsFile_.c_str()), INVALID_FILE_ATTRIBUTES);  // left to the wizard
  }
}

TEST_F(DestinationStartTest, FirstStartOfThisUserOffersTheBackupsFoundOnTheDrives) {
  // Settings exist but no identity is registered, which is what leads to the search. The text
  // mixes "Item" and "ITEM", has a mark that is neither T nor F, and lists more files than the
  // saved Count will admit.
  std::string settings =
      "; from the wizard\r\n[Main]\r\nBackupFolder=D:\\\r\nNow=1\r\nTime=600000\r\n"
      "[OESTV]\r\nCount=4\r\nItem0=F\r\nItem1=T\r\nItem2=F\r\nItem3=T\r\n"
      "[IETV]\r\nCount=4\r\nITEM0=T\r\nITEM1=F\r\nITEM2=T\r\nITEM3=yes\r\n"
      "[Files]\r\nCount=60\r\n";
  // The bytes 95 5C are one character, 表, in code page 932. Its second byte equals a backslash, so
  // code that handled the path byte by byte would split it in the wrong place.
  for (int i = 0; i < 60; ++i)
    settings += "ITEM" + std::to_string(i) + "=C:\\\x95\x5C\\f" + std::to_string(i) + ".txt\r\n";
  settings += "[Custom]\r\nKey=\x92\x6C\r\n";
  // Kept as a string of its own so that the saved file can be searched for exactly these bytes
  // later.
  const std::string folderSections = ToAnsi(
      L"[DRTVL1]\r\nCount=2\r\nITEM0=マイドキュメント\r\nITEM1=D:\\Work\r\n"
      L"[DRTV]\r\nCount=1\r\nITEM0=T/D:\\Work/作成したファイルのあるフォルダ\r\n");
  settings += folderSections;
  Harness::WriteFileBytes(settingsFile_, settings);
  // Both files name another identity, and their OS keys differ; the folders are offered all the
  // same.
  Harness::WriteFileBytes(L"C:\\karumoa\\desttest.BID", IdentityFileText(kOtherIdentity, "5,0"));
  Harness::WriteFileBytes(L"E:\\karumoa\\desttest.BID", IdentityFileText(kOtherIdentity, "5,1"));

  Start();
  const HWND dialog = Harness::WaitForWindow(L"TFRM_SelBKFolder", kTitle, kTimeoutMs, monitor_.Id());
  ASSERT_NE(dialog, nullptr);
  const HWND list = Harness::FindChildWindow(dialog, L"ListBox", L"");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListBoxLines(list), (std::vector<std::wstring>{L"C:\\karumoa", L"E:\\karumoa"}));

  // OK without a line says so and keeps the dialog.
  PressButton(dialog, IDOK);
  const HWND status = Harness::FindChildWindow(dialog, STATUSCLASSNAMEW, L"");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return Harness::WindowText(status) == L"リストを選択してください。"; }));
  Sleep(300);
  Harness::TakeScreenshot(L"startup-several-backups");
  EXPECT_FALSE(monitor_.Wait(0).has_value());

  // Index 1 is E:\karumoa, as checked above. LB_SETCURSEL sends no LBN_SELCHANGE, so the dialog
  // has to read the selection when OK arrives.
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  PressButton(dialog, IDOK);
  ASSERT_TRUE(EndsWithoutMonitoring());
  EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return StartedWizard() == kMendaro; }));

  // The destination is the drive whose "karumoa" folder holds the backup; the
  // rest of the settings went through load and save.
  const IniFile saved(settingsFile_);
  EXPECT_EQ(saved.ReadString(L"Main", L"BackupFolder", L""), L"E:\\");
  EXPECT_EQ(saved.ReadString(L"Main", L"Now", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"Main", L"Time", L""), L"600000");
  // The planted settings have no CPU key: saving fills in the default.
  EXPECT_EQ(saved.ReadString(L"Main", L"CPU", L""), L"1");
  // One character of the text per item: "FTFT" means ITEM0=F, ITEM1=T and so on. The odd spellings
  // "Item0" to "Item3" must be found under the key that ItemKey gives.
  for (const auto& [section, marks] : {std::pair{L"OESTV", L"FTFT"}, std::pair{L"IETV", L"FFTF"}}) {
    EXPECT_EQ(saved.ReadString(section, L"Count", L""), L"4");
    for (int n = 0; n < 4; ++n)
      EXPECT_EQ(saved.ReadString(section, Settings::ItemKey(n), L""), std::wstring(1, marks[n])) << section << n;
  }
  // Count drops from 60 to 50, while the entries from ITEM50 on stay in the file.
  EXPECT_EQ(saved.ReadString(L"Files", L"Count", L""), L"50");
  EXPECT_EQ(saved.ReadString(L"Files", L"ITEM49", L""), L"C:\\表\\f49.txt");
  EXPECT_EQ(saved.ReadString(L"Files", L"ITEM59", L""), L"C:\\表\\f59.txt");  // lists are never shortened
  EXPECT_EQ(saved.ReadString(L"Custom", L"Key", L""), L"値");
  // The folder tree is built only when the window opens: its sections stay as they were.
  EXPECT_NE(Harness::ReadFileBytes(settingsFile_).find(folderSections), std::string::npos);
  // rfind with position 0 can match only at the very beginning, so this checks that the comment is
  // still the first line.
  EXPECT_EQ(Harness::ReadFileBytes(settingsFile_).rfind("; from the wizard\r\n", 0), 0u);
  EXPECT_FALSE(RegisteredIdentity().empty());  // made for this user on this installation
}

TEST_F(DestinationStartTest, SearchWithOneFolderOrAnAbortedChoice) {
  struct Case {
    const char* name;
    std::vector<const wchar_t*> identityFiles;
    const wchar_t* wizard;
    const wchar_t* destination;
  };
  // With a single folder there is nothing to choose, and the restore wizard starts at once. The
  // spellings "KarumoA" and "KARUMOA" show that case doesn't matter.
  const Case cases[] = {
      {"one folder", {L"E:\\KarumoA\\desttest.BID"}, kMendaro, L"E:\\"},
      {"several, stopped", {L"D:\\karumoa\\desttest.BID", L"F:\\KARUMOA\\desttest.BID"}, L"", L"G:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrives();
    // A start can register an identity, as the test above expects. Left in place, it would keep
    // the next case from searching.
    Harness::SetMakerValue(L"BackID", std::nullopt);
    Harness::WriteFileBytes(settingsFile_, "[Main]\r\nBackupFolder=G:\\\r\n");
    for (const wchar_t* file : c.identityFiles) Harness::WriteFileBytes(file, IdentityFileText(kIdentity, "5,1"));
    Start();
    if (c.identityFiles.size() > 1) {
      const HWND dialog = Harness::WaitForWindow(L"TFRM_SelBKFolder", kTitle, kTimeoutMs, monitor_.Id());
      ASSERT_NE(dialog, nullptr);
      PressButton(dialog, IDABORT);
    }
    ASSERT_TRUE(EndsWithoutMonitoring());
    if (*c.wizard) EXPECT_TRUE(Harness::WaitUntil(5000, [&] { return StartedWizard() == c.wizard; }));
    else EXPECT_EQ(StartedWizard(), L"");
    EXPECT_EQ(IniFile(settingsFile_).ReadString(L"Main", L"BackupFolder", L""), c.destination);
  }
}

TEST_F(DestinationStartTest, NormalStartWritesTheIdentityFileOrWarns) {
  struct Case {
    const char* name;
    const char* settings;
    const char* installIni;
    const wchar_t* backupFolder;  // made before the start; nullptr: none
    const wchar_t* identityFile;  // where the start writes it; nullptr: nowhere
  };
  // In the second row the settings name no destination, so the one from install.ini applies. The
  // last two rows must still reach monitoring, with just a message in the status bar.
  const Case cases[] = {
      {"destination D:", "[Main]\r\nBackupFolder=D:\\\r\n", "", L"D:\\karumoa", L"D:\\karumoa\\desttest.BID"},
      {"destination from install.ini", "[Main]\r\nBackupFolder=\r\n", "[Main]\r\nBackupFolder=E:\\\r\n",
       L"E:\\karumoa", L"E:\\karumoa\\desttest.BID"},
      {"no backup folder", "[Main]\r\nBackupFolder=D:\\\r\n", "", nullptr, nullptr},
      {"drive without medium", "[Main]\r\nBackupFolder=G:\\\r\n", "", nullptr, nullptr},
  };
  // With an identity registered, the start doesn't go into the search for backups. One call is
  // enough for all cases, as nothing in the loop removes it.
  Harness::SetMakerValue(L"BackID", kIdentity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrives();
    Harness::WriteFileBytes(settingsFile_, c.settings);
    WriteInstallIni(c.installIni);
    // Writing a file is what brings the folder into being. Its name differs from desttest.BID, so
    // the identity file found later can only come from the start.
    if (c.backupFolder) Harness::WriteFileBytes(std::wstring(c.backupFolder) + L"\\old.BID", "");
    Start();
    ASSERT_NE(WaitForTray(), nullptr);
    const HWND main = WaitForMainWindow(monitor_.Id());
    ASSERT_NE(main, nullptr);
    const HWND status = Harness::FindChildWindow(main, STATUSCLASSNAMEW, L"");
    ASSERT_NE(status, nullptr);
    if (c.identityFile) {
      EXPECT_EQ(Harness::ReadFileBytes(c.identityFile), IdentityFileText(kIdentity, ToAnsi(GetOSVersionText())));
      // Masked to the two bits of interest; others, such as the archive bit, may be set or not.
      EXPECT_EQ(GetFileAttributesW(c.identityFile) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
      EXPECT_EQ(Harness::WindowText(status), L"");
    } else {
      EXPECT_EQ(Harness::WindowText(status), kNotFound);
      EXPECT_EQ(Harness::FindTopWindow(L"#32770", L"", monitor_.Id()), nullptr);  // no box about the drive
    }
    CloseMonitor();
  }
}

TEST_F(DestinationStartTest, DestinationBelowTheRootWithAnotherIdentityAsksFirst) {
  Harness::SetMakerValue(L"BackID", kIdentity);
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "Yes" : "No");
    ResetDrives();
    Harness::WriteFileBytes(settingsFile_, "[Main]\r\nBackupFolder=D:\\sub\\\r\n");
    // A decoy: this user's own identity in the root of the drive. The question must still come,
    // which shows that the file below D:\sub is the one compared.
    Harness::WriteFileBytes(L"D:\\karumoa\\desttest.BID", IdentityFileText(kIdentity, "5,1"));
    Harness::WriteFileBytes(L"D:\\sub\\karumoa\\desttest.BID", IdentityFileText(kOtherIdentity, "5,1"));
    Start(L"");
    const HWND box = Harness::WaitForDialog(kTitle, kTimeoutMs, monitor_.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(Harness::FindChildWindow(box, L"Static", kForeignQuestion), nullptr);
    if (!goOn) Harness::TakeScreenshot(L"startup-foreign-identity");
    PostMessageW(box, WM_COMMAND, goOn ? IDYES : IDNO, 0);
    if (!goOn) {
      // With No, the start ends before monitoring, with exit code 0.
      EXPECT_TRUE(EndsWithoutMonitoring());
      continue;
    }
    ASSERT_NE(WaitForTray(), nullptr);
    // The destination's identity file now names this user.
    EXPECT_EQ(Harness::ReadFileBytes(L"D:\\sub\\karumoa\\desttest.BID"),
              IdentityFileText(kIdentity, ToAnsi(GetOSVersionText())));
    CloseMonitor();
  }
}

TEST_F(DestinationStartTest, FullDiskLosesNothingOfTheSettings) {
  // The data folder on T:, a 4 MB disk when the run has root rights.
  ULARGE_INTEGER total{};
  // A failed query means there is no T:. The limit of 64 MB keeps FillDisk from ever filling up an
  // ordinary disk.
  if (!GetDiskFreeSpaceExW(L"T:\\", nullptr, &total, nullptr) || total.QuadPart > 64ull * 1024 * 1024)
    GTEST_SKIP() << "no small disk on T: (needs root to mount it)";
  Harness::SetMakerValue(L"AppData", L"T:\\AppData");
  Harness::SetMakerValue(L"BackID", kIdentity);
  // Worked out again, and only after AppData was set, because the data folder follows that value.
  // The path from SetUp would still point to the usual place.
  settingsFile_ = GetDataFolder() + kIniName + L".ini";
  std::string settings = "[Main]\r\nBackupFolder=D:\\\r\n[OESTV]\r\nCount=4\r\nITEM1=T\r\n[Files]\r\nCount=40\r\n";
  for (int i = 0; i < 40; ++i) settings += "ITEM" + std::to_string(i) + "=C:\\data\\" + std::to_string(i) + ".txt\r\n";
  Harness::WriteFileBytes(settingsFile_, settings);
  Harness::WriteFileBytes(GetDataFolder() + L"spool\\keep", "");
  Harness::WriteFileBytes(L"D:\\karumoa\\desttest.BID", IdentityFileText(kIdentity, "5,1"));
  // Has to come after all the files above, which would no longer fit.
  FillDisk(L"T:\\fill.bin");

  Start();
  ASSERT_NE(WaitForTray(), nullptr);
  CloseMonitor();  // saves at exit: the disk is full
  // A save that emptied or shortened the file before finding the disk full would show up here.
  EXPECT_EQ(Harness::ReadFileBytes(settingsFile_), settings);

  DeleteFileW(L"T:\\fill.bin");
  Start();
  ASSERT_NE(WaitForTray(), nullptr);
  CloseMonitor();
  const IniFile saved(settingsFile_);
  // The planted settings have no Top, so its presence proves that this second exit really saved.
  // The last of the 40 files below shows that nothing was cut off.
  EXPECT_TRUE(saved.ValueExists(L"Main", L"Top"));
  EXPECT_EQ(saved.ReadString(L"Files", L"ITEM39", L""), L"C:\\data\\39.txt");
}

}  // namespace
