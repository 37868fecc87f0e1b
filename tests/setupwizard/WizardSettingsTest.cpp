// What the finish writes into the settings file, read back from disk.
#include "WizardSettings.h"

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "DRTVMakeup.h"
#include "IniFile.h"
#include "OETVMakeup.h"
#include "SettingsSchema.h"
#include "TestSupport.h"
#include "Win32Error.h"

namespace {

using NodeId = CheckTreeModel::NodeId;

// Runs SaveWizardSettings over a settings file in a scratch folder and checks what it leaves
// there. SetUp gives both trees their ticks, a test sets answers and timing in state_, and Finish
// saves them over a starting text. The save also changes state_, so a test that finishes more than
// once has to reset it.
class WizardSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    FillMailTree(mailTree_, {{9, 4, L"仕事", L"仕事.dbx"}});
    CheckAllMailFolders(mailTree_);
    const NodeId root = folderTree_.AddChild(CheckTreeModel::kNoNode, kFolderTreeRootCaption, CheckTreeModel::kNoBox);
    const NodeId myDocuments = folderTree_.AddChild(root, kMyDocumentsCaption, CheckTreeModel::kUnchecked);
    folderTree_.AddChild(myDocuments, L"写真", CheckTreeModel::kUnchecked);
    // Only マイドキュメント is set to checked, after its child was added. The DRTV list is then expected
    // to hold one entry for it and none for 写真.
    folderTree_.SetState(myDocuments, CheckTreeModel::kChecked);
  }

  // Finishes over a settings file holding text; the file as read back.
  IniFile Finish(std::wstring_view text, const std::wstring& destination) {
    Harness::WriteFileBytes(file_, ToAnsi(text));
    IniFile settings(file_);
    SaveWizardSettings(settings, state_, destination, mailTree_, folderTree_);
    // A second IniFile over the same path, so the checks see what reached the disk and not what
    // settings still holds in memory.
    return IniFile(file_);
  }

  Harness::ScratchFolder folder_;
  std::wstring file_ = folder_ / L"user.ini";
  WizardState state_;
  CheckTreeModel mailTree_;
  CheckTreeModel folderTree_{true};
};

TEST_F(WizardSettingsTest, AFirstRunGetsTheIntervalOfTheDestinationsDrive) {
  struct Case {
    const wchar_t* destination;
    int time;
  };
  for (const Case& c : {Case{L"D:\\", 300000}, Case{L"F:\\", 1800000}, Case{L"N:\\", 1800000}}) {
    // The save before left its interval in checkInterval. Without a fresh state the 300000 of D:
    // would count as an earlier setup's interval and be kept for F:, where 1800000 is expected.
    state_ = WizardState{};
    state_.immediateCopy = true;  // a "Now" without a "Time" is not kept
    const IniFile saved = Finish(L"[Main]\r\nBackupFolder=D:\\\r\n", c.destination);
    EXPECT_EQ(saved.ReadString(L"Main", L"BackupFolder", L""), c.destination);
    EXPECT_EQ(saved.ReadString(L"Main", L"Time", L""), std::to_wstring(c.time)) << ToAnsi(c.destination);
    EXPECT_EQ(saved.ReadString(L"Main", L"Now", L""), L"0");
    EXPECT_EQ(state_.checkInterval, c.time);
    // The previous versions' defaults, written out.
    EXPECT_EQ(saved.ReadString(L"Versions", L"Keep", L""), L"1");
    EXPECT_EQ(saved.ReadString(L"Versions", L"Days", L""), L"30");
    EXPECT_EQ(saved.ReadString(L"Versions", L"Minutes", L""), L"60");
  }
}

TEST_F(WizardSettingsTest, AllAnswersYes) {
  const IniFile saved = Finish(L"[Main]\r\nBackupFolder=E:\\\r\nCPU=0\r\n[Files]\r\nCount=1\r\nITEM0=C:\\a.txt\r\n", L"D:\\");
  EXPECT_EQ(saved.ReadString(L"Main", L"OETVAllCheck", L""), L"1");
  for (const wchar_t* section : {L"OESTV", L"IETV"}) {
    EXPECT_EQ(saved.ReadString(section, L"Count", L""), L"4");
    EXPECT_EQ(saved.ReadString(section, L"ITEM0", L""), L"F");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(saved.ReadString(section, Settings::ItemKey(n), L""), L"T");
  }
  EXPECT_EQ(saved.ReadInteger(L"OETV", L"Count", -1), 6);  // the five standard folders and 仕事
  // After the T for ticked, the path runs from the folder up to the root: 仕事, the inbox above it,
  // and so on.
  EXPECT_EQ(saved.ReadString(L"OETV", L"ITEM1", L""), L"T/仕事(仕事.dbx)/受信トレイ(受信トレイ.dbx)/ローカル フォルダ/Outlook Express");
  EXPECT_EQ(saved.ReadString(L"DRTVL1", L"ITEM0", L""), kMyDocumentsCaption);
  EXPECT_EQ(saved.ReadInteger(L"DRTV", L"Count", -1), 1);
  EXPECT_EQ(saved.ReadString(L"DRTV", L"ITEM0", L""), L"T/マイドキュメント/作成したファイルのあるフォルダ");
  // What the wizard does not answer stays.
  EXPECT_EQ(saved.ReadString(L"Main", L"CPU", L""), L"0");
  EXPECT_EQ(saved.ReadString(L"Files", L"ITEM0", L""), L"C:\\a.txt");
}

TEST_F(WizardSettingsTest, AllAnswersNo) {
  WizardAnswers& a = state_.answers;
  // In these answers 0 is yes and 1 is no. message has three choices, where 1 stores selected
  // folders and 2 stores no mail.
  a.addressBook = a.account = a.rules = a.favorites = a.history = a.cookie = 1;
  a.message = 2;
  state_.checkInterval = 600000;  // read from an earlier setup: kept, and "Now" with it
  state_.immediateCopy = true;
  const IniFile saved =
      Finish(L"[Main]\r\nTime=600000\r\nNow=1\r\n[OETV]\r\nCount=3\r\n[Versions]\r\nKeep=0\r\nDays=0\r\n", L"F:\\");
  // The versions as chosen before.
  EXPECT_EQ(Settings::ReadVersionSettings(saved), (Settings::VersionSettings{false, 0, 60}));
  // A first run to F: would get 1800000, so 600000 shows that the earlier interval was kept.
  EXPECT_EQ(saved.ReadString(L"Main", L"Time", L""), L"600000");
  EXPECT_EQ(saved.ReadString(L"Main", L"Now", L""), L"1");
  EXPECT_EQ(saved.ReadString(L"Main", L"OETVAllCheck", L""), L"0");
  // SetUp ticked all mail folders, yet the list is empty: message 2 outweighs the ticks.
  EXPECT_EQ(saved.ReadString(L"OETV", L"Count", L""), L"0");
  for (const wchar_t* section : {L"OESTV", L"IETV"})
    for (int n = 0; n <= 3; ++n) EXPECT_EQ(saved.ReadString(section, Settings::ItemKey(n), L""), L"F");
}

TEST_F(WizardSettingsTest, AFileThatCannotBeWrittenIsReported) {
  // The folder "missing" is not created, so the save has nowhere to write. Constructing the
  // IniFile must not throw, since that happens outside EXPECT_THROW.
  IniFile settings(folder_ / L"missing\\user.ini");
  EXPECT_THROW(SaveWizardSettings(settings, state_, L"D:\\", mailTree_, folderTree_), Win32Error);
}

}  // namespace
