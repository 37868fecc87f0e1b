// The start-up's decisions about the destination and the identity, without
// the monitor's window: a recording host answers the dialogs. Drives D:, E:,
// F: (removable) and G: (no medium) stand for the user's disks.
#include "startup/StartupDestination.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "IniFile.h"
#include "KarumoaCommon.h"
#include "PathText.h"
#include "settings/SettingsFile.h"
#include "SupportLib.h"
#include "TestSupport.h"

namespace {

// The literal paths below spell this name out, as in startunit.ini and D:\karumoa\startunit.BID,
// so changing it here alone breaks them.
constexpr wchar_t kIni[] = L"startunit";
constexpr wchar_t kIdentity[] = L"{7A3F0C55-1B2D-4E6F-8A9B-0C1D2E3F4A5B}";
constexpr wchar_t kOtherIdentity[] = L"{11111111-2222-3333-4444-555555555555}";

// The identity stands on the first line and a version text on the second, the layout
// WriteIdentityFile produces. The version is fixed here, while the real file carries
// GetOSVersionText().
std::string IdentityFileText(std::wstring_view identity) { return ToAnsi(identity) + "\r\n5,1\r\n"; }

// Answers come from fields set before the call, and the questions are recorded for checking
// afterwards. Assigning a fresh FakeHost to host_ between cases clears both while the object the
// decisions refer to stays the same.
class FakeHost : public StartupHost {
 public:
  // A 0 stands for a dialog closed without a choice, after which FirstRun asks again. An empty
  // queue therefore has to set ended as well, or that repetition would have nothing to stop it:
  // with {0} the second ask ends the session.
  wchar_t AskForBackupDrive() override {
    ++driveAsks;
    if (driveAnswers.empty()) {
      ended = true;  // the user ends the session instead
      return 0;
    }
    const wchar_t letter = driveAnswers.front();
    driveAnswers.pop_front();
    return letter;
  }
  // An empty wizardAnswer means the user picked neither wizard, which FirstRun turns into
  // StartupOutcome::End.
  std::optional<WizardChoice> AskWhichWizard(bool foreignBackup) override {
    wizardAsks.push_back(foreignBackup);
    return wizardAnswer;
  }
  std::optional<std::wstring> ChooseBackupFolder(const std::vector<std::wstring>& found) override {
    folderChoices.push_back(found);
    return folderAnswer;
  }
  bool AcceptForeignBackup() override {
    ++foreignQuestions;
    return acceptForeign;
  }
  void ShowProgress(std::wstring_view text) override { progress.emplace_back(text); }
  // Returns at once, so a pause in the start-up costs the tests no time.
  void Wait(unsigned) override {}
  bool Ended() override { return ended; }
  void SaveSettings() override { ++saves; }

  std::deque<wchar_t> driveAnswers;
  int driveAsks = 0;
  std::optional<WizardChoice> wizardAnswer;
  std::vector<bool> wizardAsks;
  std::optional<std::wstring> folderAnswer;
  std::vector<std::vector<std::wstring>> folderChoices;
  bool acceptForeign = true;
  int foreignQuestions = 0;
  std::vector<std::wstring> progress;
  bool ended = false;
  int saves = 0;
};

class StartupDestinationTest : public testing::Test {
 protected:
  // Clearing BackID makes a user without an identity the starting point. Tests that need a known
  // user set it themselves.
  void SetUp() override {
    Harness::SetMakerValue(L"INIFName", kIni);
    Harness::SetMakerValue(L"AppData", ExcludeTrailingBackslash(appData_.Path()));
    Harness::SetMakerValue(L"BackID", std::nullopt);
    ResetDrives();
  }
  void TearDown() override {
    for (const wchar_t* name : {L"INIFName", L"AppData", L"BackID"}) Harness::SetMakerValue(name, std::nullopt);
    ResetDrives();
  }
  // Also called between table rows, because a karumoa folder left by one row would be found by the
  // next row's search for earlier backups. G: loses its medium here, so paths on it stay
  // unreachable.
  static void ResetDrives() {
    Harness::RemoveTree(L"C:\\karumoa");
    for (wchar_t letter : {L'D', L'E', L'F', L'T'}) Harness::ResetDrive(letter);
    Harness::RemoveMedium(L'G');
  }

  std::wstring InstallIni() const { return program_ / L"install.ini"; }
  std::wstring SettingsFileName() const { return appData_ / L"startunit.ini"; }
  // Builds a new object per call, all sharing host_. A test that reads Identity() after Confirm()
  // must therefore keep one object in a variable.
  StartupDestination Decisions() { return StartupDestination(host_, kIni, InstallIni(), SettingsFileName()); }
  // The settings file as the monitor opens it.
  MonitorSettingsFile& Settings(std::string_view text) {
    Harness::WriteFileBytes(SettingsFileName(), text);
    // The fixture owns the object, so the returned reference is valid only until the next call of
    // Settings().
    settings_ = std::make_unique<MonitorSettingsFile>(SettingsFileName(), InstallIni());
    return *settings_;
  }

  Harness::ScratchFolder appData_;
  Harness::ScratchFolder program_;
  FakeHost host_;
  std::unique_ptr<MonitorSettingsFile> settings_;
};

}  // namespace

TEST_F(StartupDestinationTest, FirstRunWithoutInstallIniKeepsTheDriveChosenForTheWizard) {
  host_.driveAnswers = {0, 0, L'E'};  // closed twice, then OK
  EXPECT_EQ(Decisions().FirstRun(), StartupOutcome::StartSetupWizard);
  EXPECT_EQ(host_.driveAsks, 3);
  EXPECT_EQ(IniFile(InstallIni()).ReadString(L"Main", L"BackupFolder", L""), L"E:\\");
  EXPECT_EQ(Harness::ReadFileBytes(SettingsFileName()), "[Main]\r\nBackupFolder=E:\\\r\n");
}

TEST_F(StartupDestinationTest, FirstRunEndedWhileAskingKeepsNothing) {
  host_.driveAnswers = {0};
  EXPECT_EQ(Decisions().FirstRun(), StartupOutcome::End);
  EXPECT_EQ(GetFileAttributesW(InstallIni().c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(SettingsFileName().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StartupDestinationTest, FirstRunWithTheInstallationsDrive) {
  struct Case {
    const char* name;
    const char* installIni;
    const wchar_t* identity;          // this user's, or nullptr when none is made yet
    std::optional<std::string> file;  // D:\karumoa\startunit.BID
    std::optional<WizardChoice> answer;
    std::vector<bool> asks;  // the foreign warning of each question
    StartupOutcome outcome;
  };
  // A question is asked only when the folder named by install.ini holds a non-empty identity file;
  // otherwise the setup wizard starts directly. In the G: row a valid file lies on D:, which must
  // not count. The warning is true only when this user has an identity and the file names another:
  // in the last row there is none to compare with, so it is false. That row also spells section
  // and key in lower case.
  const Case cases[] = {
      {"no identity file", "[Main]\r\nBackupFolder=D:\r\n", kIdentity, std::nullopt, std::nullopt, {},
       StartupOutcome::StartSetupWizard},
      {"empty identity file", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, "", std::nullopt, {},
       StartupOutcome::StartSetupWizard},
      {"drive without medium", "[Main]\r\nBackupFolder=G:\\\r\n", kIdentity, IdentityFileText(kIdentity), std::nullopt,
       {}, StartupOutcome::StartSetupWizard},
      {"another user's backup", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, IdentityFileText(kOtherIdentity),
       WizardChoice::Setup, {true}, StartupOutcome::StartSetupWizard},
      {"this user's backup", "[Main]\r\nBackupFolder=D:\\\r\n", kIdentity, IdentityFileText(kIdentity),
       WizardChoice::Restore, {false}, StartupOutcome::StartRestoreWizard},
      {"no identity here yet", "[main]\r\nbackupfolder=D:\\\r\n", nullptr, IdentityFileText(kOtherIdentity),
       std::nullopt, {false}, StartupOutcome::End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrives();
    host_ = FakeHost();
    Harness::WriteFileBytes(InstallIni(), c.installIni);
    // The override persists from row to row, so it has to be removed explicitly for the row
    // without an identity.
    Harness::SetMakerValue(L"BackID", c.identity ? std::optional<std::wstring_view>(c.identity) : std::nullopt);
    if (c.file) Harness::WriteFileBytes(L"D:\\karumoa\\startunit.BID", *c.file);
    host_.wizardAnswer = c.answer;
    EXPECT_EQ(Decisions().FirstRun(), c.outcome);
    EXPECT_EQ(host_.wizardAsks, c.asks);
    // Once install.ini names a drive the user is not asked for one, not even when that drive has
    // no medium.
    EXPECT_EQ(host_.driveAsks, 0);
    EXPECT_EQ(GetFileAttributesW(SettingsFileName().c_str()), INVALID_FILE_ATTRIBUTES);  // left to the wizard
  }
}

TEST_F(StartupDestinationTest, AnotherIdentityBelowTheRootAsksTheUser) {
  Harness::SetMakerValue(L"BackID", kIdentity);
  Harness::WriteFileBytes(L"D:\\karumoa\\startunit.BID", IdentityFileText(kIdentity));
  Harness::WriteFileBytes(L"D:\\sub\\karumoa\\startunit.BID", IdentityFileText(kOtherIdentity));
  for (const bool accept : {true, false}) {
    host_ = FakeHost();
    host_.acceptForeign = accept;
    StartupDestination decisions = Decisions();
    EXPECT_EQ(decisions.Confirm(Settings("[Main]\r\nBackupFolder=D:\\sub\\\r\n")),
              accept ? StartupOutcome::Monitor : StartupOutcome::End);
    EXPECT_EQ(host_.foreignQuestions, 1);
    // Accepting the foreign backup does not take over its identity; this user's own stays.
    EXPECT_EQ(decisions.Identity(), kIdentity);
    EXPECT_EQ(host_.progress, std::vector<std::wstring>{L"バックアップ先IDを確認しています"});
  }

  // Nothing to ask: the destination's file names this user, or the destination is no backup folder yet.
  for (const char* settings : {"[Main]\r\nBackupFolder=D:\\\r\n", "[Main]\r\nBackupFolder=E:\\\r\n"}) {
    host_ = FakeHost();
    EXPECT_EQ(Decisions().Confirm(Settings(settings)), StartupOutcome::Monitor) << settings;
    EXPECT_EQ(host_.foreignQuestions, 0) << settings;
  }
}

TEST_F(StartupDestinationTest, ANewIdentityLooksForABackupMadeBefore) {
  struct Case {
    const char* name;
    std::vector<const wchar_t*> identityFiles;
    std::optional<std::wstring> chosen;  // the answer when several are found
    StartupOutcome outcome;
    const wchar_t* destination;
    int saves;
  };
  const Case cases[] = {
      {"none found", {}, std::nullopt, StartupOutcome::Monitor, L"G:\\", 0},
      {"one folder", {L"E:\\KarumoA\\startunit.BID"}, std::nullopt, StartupOutcome::StartRestoreWizard, L"E:\\", 1},
      {"several, one chosen", {L"D:\\karumoa\\startunit.BID", L"F:\\KARUMOA\\startunit.BID"}, L"F:\\KARUMOA",
       StartupOutcome::StartRestoreWizard, L"F:\\", 1},
      {"several, stopped", {L"D:\\karumoa\\startunit.BID", L"F:\\KARUMOA\\startunit.BID"}, std::nullopt,
       StartupOutcome::End, L"G:\\", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDrives();
    host_ = FakeHost();
    host_.folderAnswer = c.chosen;
    // Confirm stores the new identity under BackID. Without this reset the next row would start
    // with an existing identity and skip the search.
    Harness::SetMakerValue(L"BackID", std::nullopt);
    for (const wchar_t* file : c.identityFiles) Harness::WriteFileBytes(file, IdentityFileText(kOtherIdentity));
    StartupDestination decisions = Decisions();
    MonitorSettingsFile& settings = Settings("[Main]\r\nBackupFolder=G:\\\r\n");
    EXPECT_EQ(decisions.Confirm(settings), c.outcome);
    EXPECT_EQ(settings.Destination(), c.destination);
    EXPECT_EQ(host_.saves, c.saves);
    // A single find is taken without asking; the user chooses only between two or more.
    EXPECT_EQ(host_.folderChoices.size(), c.identityFiles.size() > 1 ? 1u : 0u);
    // The identity is made for this user on this installation, whatever comes next.
    EXPECT_FALSE(decisions.Identity().empty());
    EXPECT_EQ(Support::GetRegFolder(L"BackID"), decisions.Identity());
    EXPECT_EQ(host_.progress, std::vector<std::wstring>{L"バックアップ先を探索しています"});
  }
  // host_ still holds the recordings of the last table row, so that row must remain one with
  // several finds on D: and F:. The folders are offered in drive order and with the case they have
  // on disk.
  EXPECT_EQ(host_.folderChoices.size(), 1u);
  EXPECT_EQ(host_.folderChoices[0], (std::vector<std::wstring>{L"D:\\karumoa", L"F:\\KARUMOA"}));
}

TEST_F(StartupDestinationTest, TheIdentityFileIsWrittenWhereTheBackupFolderIs) {
  // WriteIdentityFile does not create the karumoa folder, so it has to exist beforehand.
  // CreateDirectoryW fails on an existing folder, which makes this line depend on the reset in
  // SetUp.
  ASSERT_TRUE(CreateDirectoryW(L"D:\\karumoa", nullptr));
  EXPECT_TRUE(WriteIdentityFile(L"D:\\", kIni, kIdentity));
  EXPECT_EQ(Harness::ReadFileBytes(L"D:\\karumoa\\startunit.BID"),
            ToAnsi(std::wstring(kIdentity) + L"\r\n" + GetOSVersionText() + L"\r\n"));
  EXPECT_FALSE(WriteIdentityFile(L"E:\\", kIni, kIdentity));  // no backup folder
  EXPECT_FALSE(WriteIdentityFile(L"G:\\", kIni, kIdentity));  // no medium
  EXPECT_FALSE(WriteIdentityFile(L"", kIni, kIdentity));
}

TEST_F(StartupDestinationTest, OldRegistrySnapshotsGoOnlyFromThisUsersBackup) {
  const std::wstring snapshots = L"D:\\karumoa\\startunit\\REG\\" + GetOSVersionText() + L"\\";
  Harness::WriteFileBytes(snapshots + L"Tcpip.Reg", "old");
  DeleteOldRegistrySnapshots(L"D:\\", kIni);
  EXPECT_EQ(Harness::ReadFileBytes(snapshots + L"Tcpip.Reg"), "old");  // no identity of this user there

  // Deletion needs both sides: the user's identity in BackID and the same identity in the file on
  // the drive. The call above had neither and left the snapshot alone.
  Harness::SetMakerValue(L"BackID", kIdentity);
  Harness::WriteFileBytes(L"D:\\karumoa\\startunit.BID", IdentityFileText(kIdentity));
  DeleteOldRegistrySnapshots(L"D:\\", kIni);
  EXPECT_EQ(GetFileAttributesW((snapshots + L"Tcpip.Reg").c_str()), INVALID_FILE_ATTRIBUTES);
}
