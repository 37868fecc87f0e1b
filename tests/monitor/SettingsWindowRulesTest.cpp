// The settings window's decisions without its window: which dropped files
// are taken, what OK and Cancel lead to, the options and mask lists it
// edits, and when it goes back to the tray by itself.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "settings/AutoHide.h"
#include "settings/FileDropRules.h"
#include "IniFile.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsCommit.h"

namespace {

// ---------------------------------------------------------------------------
// File drops

std::vector<std::wstring> Numbered(int count, std::wstring_view folder = L"C:\\書類\\") {
  // The folder text is put straight before the name, so Numbered(5, L"E:\\他\\x") starts with
  // E:\他\xfile0.txt. The extra x matters: without it the names would repeat file0.txt to file4.txt
  // of the default list, and the rows about the limit would run into the rule on equal names.
  std::vector<std::wstring> files;
  for (int i = 0; i < count; ++i) files.push_back(std::wstring(folder) + L"file" + std::to_wstring(i) + L".txt");
  return files;
}

TEST(FileDropRules, DropsAreTakenWholeOrRefusedWhole) {
  const std::set<std::wstring> folders{L"C:\\書類\\サブ", L"D:\\写真"};
  // Any path outside the two folders counts as a file, so none of the paths needs to exist on
  // disk.
  const FileTest isFile = [&](const std::wstring& path) { return !folders.contains(path); };
  const std::vector<std::wstring> listed{L"C:\\書類\\報告.doc", L"D:\\表.xls"};
  struct Case {
    const char* name;
    std::vector<std::wstring> listed;
    std::vector<std::wstring> dropped;
    DropRefusal refusal;
    std::vector<std::wstring> added;
  };
  std::vector<std::wstring> fortyFive = Numbered(45);
  // A drop is taken or refused as one: the folder in the second row keeps b.txt out as well. A
  // path listed already, or repeated in the drop, is passed over and takes no place, so 45 listed
  // plus 5 new plus 1 listed makes 50 and fits, while 45 plus 6 makes 51. An equal file name under
  // a different path is refused, whatever its letter case.
  const Case cases[] = {
      {"new files in drop order", listed, {L"E:\\b.txt", L"E:\\a.txt"}, DropRefusal::None, {L"E:\\b.txt", L"E:\\a.txt"}},
      {"a folder among files", listed, {L"E:\\b.txt", L"C:\\書類\\サブ"}, DropRefusal::NotAFile, {}},
      {"a path listed already, in other letter case, is passed over",
       listed,
       {L"c:\\書類\\報告.DOC", L"E:\\新.txt"},
       DropRefusal::None,
       {L"E:\\新.txt"}},
      {"only paths listed already", listed, {L"D:\\表.xls"}, DropRefusal::None, {}},
      {"a listed name from another folder", listed, {L"E:\\b.txt", L"E:\\旧\\報告.doc"}, DropRefusal::SameName, {}},
      {"a listed name in other letter case", {L"C:\\a\\Memo.TXT"}, {L"D:\\memo.txt"}, DropRefusal::SameName, {}},
      // Their copies would collide in the backup: the second would replace the first.
      {"two new files of one name", listed, {L"E:\\一\\同じ.txt", L"E:\\二\\同じ.txt"}, DropRefusal::SameName, {}},
      {"two new files of one name in other letter case", listed, {L"E:\\一\\Same.txt", L"E:\\二\\SAME.TXT"},
       DropRefusal::SameName, {}},
      {"one path twice in a drop is taken once", listed, {L"E:\\b.txt", L"e:\\B.txt"}, DropRefusal::None,
       {L"E:\\b.txt"}},
      {"45 + 5 fit", fortyFive, Numbered(5, L"E:\\他\\x"), DropRefusal::None, Numbered(5, L"E:\\他\\x")},
      {"45 + 6 do not", fortyFive, Numbered(6, L"E:\\他\\x"), DropRefusal::TooMany, {}},
      {"45 + 5 new + 1 listed fit", fortyFive,
       [&] {
         auto drop = Numbered(5, L"E:\\他\\x");
         drop.push_back(fortyFive[0]);
         return drop;
       }(),
       DropRefusal::None, Numbered(5, L"E:\\他\\x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileDropDecision decision = DecideFileDrop(c.listed, c.dropped, isFile);
    EXPECT_EQ(decision.refusal, c.refusal);
    EXPECT_EQ(decision.added, c.added);
  }
}

TEST(FileDropRules, RefusalTexts) {
  EXPECT_EQ(DropRefusalText(DropRefusal::NotAFile), L"ファイル以外は指定できません。");
  EXPECT_EQ(DropRefusalText(DropRefusal::SameName), L"フォルダが違っていても同名ファイルは指定できません。");
  EXPECT_EQ(DropRefusalText(DropRefusal::TooMany), L"指定ファイル登録数は50です。\r\n");
  EXPECT_EQ(DropRefusalText(DropRefusal::None), L"");
}

// ---------------------------------------------------------------------------
// Commit

class RecordingHost : public CommitHost {
 public:
  // What the window is like.
  bool confirmed = true;
  bool driveReady = true;
  bool notify = true;
  // These values leave room: 100 + 500 does not exceed 1000 + 0. Together with the other defaults
  // they describe a window where OK saves without a question, so a row changes just what its
  // branch needs.
  DestinationSpace space{1000, 100, 0, 500};
  bool answerReturn = false;
  bool answerUse = true;
  bool folderMade = true;
  bool ended = false;

  // Takes down the actions and the measuring in the order of the calls. DestinationConfirmed,
  // DestinationDriveReady, NotifyWhenOverAllowance and Ended answer without an entry, so the rows
  // fix the order of what is done but not how often the state is looked up.
  std::vector<std::string> steps;

  void BeginCommit() override { steps.push_back("begin"); }
  bool DestinationConfirmed() override { return confirmed; }
  bool DestinationDriveReady() override { return driveReady; }
  bool NotifyWhenOverAllowance() override { return notify; }
  DestinationSpace MeasureSpace() override {
    steps.push_back("measure");
    return space;
  }
  void RestoreStoredDestination() override { steps.push_back("restore destination"); }
  void ShowWaitWindow() override { steps.push_back("wait window"); }
  void CloseWaitWindow() override { steps.push_back("close wait window"); }
  bool Ask(CommitQuestion question) override {
    if (question == CommitQuestion::ReturnToSettings) {
      steps.push_back("ask return");
      return answerReturn;
    }
    steps.push_back("ask use");
    return answerUse;
  }
  void Tell(CommitMessage message) override {
    steps.push_back(message == CommitMessage::MediaUnavailable ? "tell media" : "tell drive space");
  }
  void SaveSettings() override { steps.push_back("save"); }
  void RequestResume() override { steps.push_back("resume"); }
  void HideWindow() override { steps.push_back("hide"); }
  void ClearStatus() override { steps.push_back("clear status"); }
  bool CreateBackupFolder() override {
    steps.push_back("make folder");
    return folderMade;
  }
  void WriteIdentityFile() override { steps.push_back("identity"); }
  // Notes the length and returns at once, so the half-second pauses cost the tests no time.
  void Wait(unsigned ms) override { steps.push_back("wait " + std::to_string(ms)); }
  void StartSetupWizard() override { steps.push_back("wizard"); }
  void EndMonitor() override { steps.push_back("end"); }
  bool Ended() override { return ended; }
};

using Steps = std::vector<std::string>;

TEST(SettingsCommit, EveryBranchInItsOrder) {
  struct Case {
    const char* name;
    CommitCaller caller;
    void (*setup)(RecordingHost&);
    CommitOutcome outcome;
    Steps steps;
  };
  // The rows follow three routes. Cancel restores the stored destination and hides, even with an
  // unconfirmed one. With a confirmed destination, OK and the tool button measure if the notice
  // option is on, may ask, then save and resume; the tool button leaves out hiding and clearing
  // the status. An unconfirmed destination is not measured: drive, question and folder come in
  // that order, each able to stop the run, and saving comes after the identity file and before the
  // wizard.
  const Case cases[] = {
      {"cancel restores the destination and saves nothing", CommitCaller::CancelButton, [](RecordingHost&) {},
       CommitOutcome::Cancelled, {"begin", "restore destination", "hide", "resume"}},
      {"cancel even where OK would ask", CommitCaller::CancelButton, [](RecordingHost& h) { h.confirmed = false; },
       CommitOutcome::Cancelled, {"begin", "restore destination", "hide", "resume"}},
      {"OK with room to spare", CommitCaller::OkButton, [](RecordingHost&) {}, CommitOutcome::Saved,
       {"begin", "wait window", "measure", "save", "resume", "wait window", "hide", "clear status",
        "close wait window"}},
      {"OK over the allowance, back to the settings", CommitCaller::OkButton,
       [](RecordingHost& h) {
         // 600 + 500 = 1100 is over 1000 + 0, so the question is asked. Choosing to go back closes
         // the wait window and leaves out save and resume.
         h.space = {1000, 600, 0, 500};
         h.answerReturn = true;
       },
       CommitOutcome::SentBack, {"begin", "wait window", "measure", "ask return", "close wait window"}},
      {"OK over the allowance, saved anyway", CommitCaller::OkButton,
       [](RecordingHost& h) { h.space = {1000, 600, 0, 500}; }, CommitOutcome::Saved,
       {"begin", "wait window", "measure", "ask return", "save", "resume", "wait window", "hide", "clear status",
        "close wait window"}},
      {"the backup made already counts as room", CommitCaller::OkButton,
       [](RecordingHost& h) {
         // The third number raises the limit to 1000 + 100, and 1100 does not exceed it, so the
         // question is not reached and answerReturn has no effect.
         h.space = {1000, 600, 100, 500};
         h.answerReturn = true;
       },
       CommitOutcome::Saved,
       {"begin", "wait window", "measure", "save", "resume", "wait window", "hide", "clear status",
        "close wait window"}},
      {"over the allowance without the notice option", CommitCaller::OkButton,
       [](RecordingHost& h) {
         // The same numbers as in the rows over the allowance, but with the notice off the
         // measuring is left out altogether, and with it the question.
         h.space = {1000, 600, 0, 500};
         h.notify = false;
         h.answerReturn = true;
       },
       CommitOutcome::Saved,
       {"begin", "wait window", "save", "resume", "wait window", "hide", "clear status", "close wait window"}},
      {"ended while the space was measured or the question was open: nothing saved", CommitCaller::OkButton,
       [](RecordingHost& h) {
         // The question gets the default answer, to save anyway, and still nothing is saved: that
         // the monitor has ended overrules the answer. The wait window is closed all the same.
         h.space = {1000, 600, 0, 500};
         h.ended = true;
       },
       CommitOutcome::Stays, {"begin", "wait window", "measure", "ask return", "close wait window"}},
      {"ended while asked for a new destination", CommitCaller::OkButton,
       [](RecordingHost& h) {
         h.confirmed = false;
         h.ended = true;
       },
       CommitOutcome::Stays, {"begin", "ask use"}},
      {"a tool button saves and the window stays", CommitCaller::ToolButton, [](RecordingHost&) {},
       CommitOutcome::SavedForRun, {"begin", "wait window", "measure", "save", "resume", "wait window",
                                    "close wait window"}},
      {"a drive that does not answer", CommitCaller::OkButton,
       [](RecordingHost& h) {
         h.confirmed = false;
         h.driveReady = false;
       },
       CommitOutcome::Stays, {"begin", "tell media"}},
      {"a new destination the user does not want", CommitCaller::OkButton,
       [](RecordingHost& h) {
         h.confirmed = false;
         h.answerUse = false;
       },
       CommitOutcome::Stays, {"begin", "ask use"}},
      {"a new destination whose folder cannot be made", CommitCaller::OkButton,
       [](RecordingHost& h) {
         h.confirmed = false;
         h.folderMade = false;
       },
       CommitOutcome::Stays, {"begin", "ask use", "make folder", "tell drive space"}},
      {"a new destination handed to the setup wizard", CommitCaller::OkButton,
       [](RecordingHost& h) { h.confirmed = false; }, CommitOutcome::HandedOver,
       {"begin", "ask use", "make folder", "wait 500", "identity", "save", "wait 500", "wizard", "wait 500", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a new host, because the steps would otherwise carry over. The setup has to
    // run before CommitSettings, which reads these values as it goes.
    RecordingHost host;
    c.setup(host);
    EXPECT_EQ(CommitSettings(host, c.caller), c.outcome);
    EXPECT_EQ(host.steps, c.steps);
  }
}

TEST(SettingsCommit, TheWindowStaysOnlyWhereTheUserIsLeftInIt) {
  EXPECT_FALSE(WindowStays(CommitOutcome::Cancelled));
  EXPECT_FALSE(WindowStays(CommitOutcome::Saved));
  EXPECT_FALSE(WindowStays(CommitOutcome::HandedOver));
  EXPECT_TRUE(WindowStays(CommitOutcome::SavedForRun));
  EXPECT_TRUE(WindowStays(CommitOutcome::SentBack));
  EXPECT_TRUE(WindowStays(CommitOutcome::Stays));
}

// ---------------------------------------------------------------------------
// Options and mask lists

IniFile FromText(const std::wstring& text) {
  // SettingsTest.cpp has a helper of the same name; both sit in unnamed namespaces, so they do not
  // clash when linked into one program.
  IniFile ini(L"");
  ini.SetText(ToAnsi(text));
  return ini;
}

TEST(OptionSettings, TheTimerIsShownInWholeMinutes) {
  EXPECT_EQ(TimerMinutes(300000), 5);
  // One and a half minutes are cut to 1 and not rounded up, so OK would turn 90000 into 60000.
  EXPECT_EQ(TimerMinutes(90000), 1);  // what is shown is what OK stores back
  EXPECT_EQ(TimerMinutes(0), 0);
  EXPECT_EQ(TimerMilliseconds(30), 1800000);
  EXPECT_EQ(TimerMilliseconds(0), 0);
  // 100000 minutes are 6000000000 ms, more than a 32-bit int can hold, so the result stops at the
  // largest value and does not wrap around.
  EXPECT_EQ(TimerMilliseconds(100000), 2147483647);  // beyond what the setting holds
}

TEST(OptionSettings, OptionsGoToAndFromTheSettings) {
  MonitorSettings settings;
  settings.backupFolder = L"D:\\";
  const MonitorOptions options{true, false, 60000, false, false, false, 7};
  ApplyOptions(options, settings);
  EXPECT_EQ(OptionsOf(settings), options);
  // The last two options become the first two version values; the options carry no Minutes, so the
  // 60 of a new settings object stays.
  EXPECT_EQ(settings.versions, (Settings::VersionSettings{false, 7, 60}));
  EXPECT_EQ(settings.backupFolder, L"D:\\");
}

TEST(OptionSettings, MaskListsLoadStoredOrDefaultAndSaveAsCheckItems) {
  struct Case {
    const char* name;
    std::wstring section;
    FileMaskList include;
    FileMaskList exclude;
  };
  // A stored empty list differs from a missing one: Count=0 gives no masks, while an absent
  // section or a Count that is no number gives the defaults. Each list falls back by itself, as in
  // the row with [CLB_Tar] alone. In that row Item1 is empty and Item3 lies beyond Count=3, so two
  // masks remain, and the mark X reads as unchecked.
  const Case cases[] = {
      {"no sections: the defaults", L"", DefaultIncludeMasks(), DefaultExcludeMasks()},
      {"stored lists replace the defaults",
       L"[CLB_Tar]\nCount=2\nItem0=T/*.doc\nITEM1=F/*.xls\n[CLB_Neg]\nCount=1\nITEM0=T/*.bak\n",
       {{L"*.doc", true}, {L"*.xls", false}},
       {{L"*.bak", true}}},
      {"an empty list stays empty", L"[CLB_Tar]\nCount=0\n[CLB_Neg]\nCount=0\n", {}, {}},
      {"empty items and items beyond Count are passed over",
       L"[CLB_Tar]\nCount=3\nItem0=T/*.a\nItem1=\nItem2=X/*.c\nItem3=T/*.d\n",
       {{L"*.a", true}, {L"*.c", false}},
       DefaultExcludeMasks()},
      {"a Count that is no number counts as none", L"[CLB_Neg]\nCount=x\nItem0=T/*.z\n", DefaultIncludeMasks(),
       DefaultExcludeMasks()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = FromText(c.section);
    EXPECT_EQ(LoadFileMasks(ini, Settings::kIncludeMasks, DefaultIncludeMasks()), c.include);
    EXPECT_EQ(LoadFileMasks(ini, Settings::kExcludeMasks, DefaultExcludeMasks()), c.exclude);
  }
  // All four start unchecked, which is why an ini without lists excludes nothing.
  EXPECT_EQ(DefaultExcludeMasks(),
            (FileMaskList{{L"*.tmp", false}, {L"*.mtx", false}, {L"*.log", false}, {L"*.~*", false}}));

  // A shorter list leaves the stale keys, which Count hides.
  IniFile ini = FromText(L"[CLB_Neg]\nCount=3\nItem0=F/a\nItem1=F/b\nItem2=F/c\n");
  // Two masks are written over three: Count drops to 2 and the first two items change, while Item2
  // keeps its old F/c.
  SaveFileMasks({{L"*.tmp", true}, {L"*.log", false}}, ini, Settings::kExcludeMasks);
  EXPECT_EQ(ini.ReadString(L"CLB_Neg", L"Count", L""), L"2");
  EXPECT_EQ(ini.ReadString(L"CLB_Neg", L"ITEM0", L""), L"T/*.tmp");
  EXPECT_EQ(ini.ReadString(L"CLB_Neg", L"ITEM1", L""), L"F/*.log");
  EXPECT_EQ(ini.ReadString(L"CLB_Neg", L"ITEM2", L""), L"F/c");
  EXPECT_EQ(LoadFileMasks(ini, Settings::kExcludeMasks, {}), (FileMaskList{{L"*.tmp", true}, {L"*.log", false}}));
}

// ---------------------------------------------------------------------------
// Auto-hide

TEST(AutoHide, AStillMouseSendsTheWindowBackUnlessADialogIsOpen) {
  AutoHideSampler sampler;
  // The points are one pixel apart, since even the smallest move must count as movement.
  const MousePoint here{100, 200}, there{101, 200};
  using State = OptimizeDialogState;
  // The first tick of a round only samples, even where an earlier round left the mouse.
  EXPECT_EQ(sampler.Tick(here, State::Closed, false), AutoHideAction::None);
  EXPECT_EQ(sampler.Tick(there, State::Closed, false), AutoHideAction::None);  // moved
  // The optimizer open but not started, or at work, and any other dialog keep the window.
  EXPECT_EQ(sampler.Tick(there, State::Ready, false), AutoHideAction::None);
  EXPECT_EQ(sampler.Tick(there, State::Working, false), AutoHideAction::None);
  EXPECT_EQ(sampler.Tick(there, State::Closed, true), AutoHideAction::None);
  EXPECT_EQ(sampler.Tick(there, State::Finished, true), AutoHideAction::None);
  // The mouse has been still since the second tick, and now nothing holds the window: the finished
  // optimizer is closed first and the window goes after it. One tick later, with that dialog
  // closed, the answer is a plain Hide.
  EXPECT_EQ(sampler.Tick(there, State::Finished, false), AutoHideAction::CloseOptimizeThenHide);
  EXPECT_EQ(sampler.Tick(there, State::Closed, false), AutoHideAction::Hide);
  // Restart forgets the last point. The mouse is still at the same place, yet the next tick gives
  // None and the one after it Hide, so a new round needs two ticks before the window can go.
  sampler.Restart();
  EXPECT_EQ(sampler.Tick(there, State::Closed, false), AutoHideAction::None);
  EXPECT_EQ(sampler.Tick(there, State::Closed, false), AutoHideAction::Hide);
}

}  // namespace
