// Haltor.dll as an outside caller uses it: loaded by name, the exports taken
// by their plain names, ANSI strings in.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "AnsiText.h"
#include "FileSystem.h"
#include "TestSupport.h"

namespace {

using WindowCall = BOOL(WINAPI*)(const char*, const char*);
using KillCall = BOOL(WINAPI*)(const char*);

// Must stay equal to kNormalExit in HaltorTarget.cpp and differ from kForcedExit, since the exit
// code is how these tests tell a window that closed from a process that was ended.
constexpr DWORD kNormalExit = 7;  // the stand-in ended on its own
constexpr DWORD kForcedExit = 0;  // ended by TerminateProcess(…, 0)

std::wstring TargetPath() { return ProgramFolder() + L"HaltorTarget.exe"; }

// The process id keeps names apart between test runs going on at once, and the counter keeps them
// apart within one run: in process 4120 the first two calls add 4120-1 and 4120-2 to their bases.
std::wstring UniqueName(std::wstring_view base) {
  static std::atomic<int> counter{0};
  return std::wstring(base) + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

// Changes A to Z and leaves every other character as it is, so Japanese names pass through intact.
std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

// An ANSI argument that may be null.
struct AnsiArg {
  explicit AnsiArg(const wchar_t* text) : present(text != nullptr), value(text ? ToAnsi(text) : std::string()) {}
  // The pointer leads into value, so the AnsiArg must outlive the call it is passed to. An empty
  // string still gives a non-null pointer.
  const char* Get() const { return present ? value.c_str() : nullptr; }
  bool present;
  std::string value;
};

class Haltor : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, but TearDown still runs, which is
  // why it checks module_ for null.
  void SetUp() override {
    module_ = LoadLibraryW(L"Haltor.dll");
    ASSERT_NE(module_, nullptr) << "Haltor.dll not found by name";
    terminateKarumoa_ = Export<WindowCall>("TerminateKarumoa");
    terminateProg_ = Export<WindowCall>("TerminateProg");
    killTask_ = Export<KillCall>("KillTask");
    ASSERT_TRUE(terminateKarumoa_ && terminateProg_ && killTask_) << "an export is missing or decorated";
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  template <class Call>
  Call Export(const char* name) const {
    // The cast checks nothing: Call must match the export's real signature and calling convention.
    // A name that is not exported gives null, which SetUp catches.
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  // Starts the stand-in with a window and waits until the window is there
  // (looked up by its unique class: a hung window does not give its title).
  void StartWindow(Harness::ChildProcess& child, const wchar_t* mode, const std::wstring& cls,
                   const std::wstring& title) {
    // The title contains spaces and needs its quotes to arrive as one argument; the class name
    // goes unquoted and so must contain none.
    ASSERT_TRUE(child.Start(L"\"" + TargetPath() + L"\" " + mode + L" " + cls + L" \"" + title + L"\""))
        << "the stand-in did not start, error " << GetLastError();
    ASSERT_NE(Harness::WaitForWindow(cls, L"", 10000, child.Id()), nullptr);
  }

  void StartWaiting(Harness::ChildProcess& child, const std::wstring& program) {
    ASSERT_TRUE(child.Start(L"\"" + program + L"\" wait"));
  }

  // The three export pointers below are valid only while this module stays loaded.
  HMODULE module_ = nullptr;
  WindowCall terminateKarumoa_ = nullptr;
  WindowCall terminateProg_ = nullptr;
  KillCall killTask_ = nullptr;
};

TEST_F(Haltor, WindowCallsCloseTheWindowAndEndItsProcessOnlyWhenItSurvives) {
  const struct {
    const wchar_t* mode;
    bool byClass;
    bool byTitle;
    DWORD exitCode;
  } cases[] = {
      {L"close", true, true, kNormalExit},    // closes itself: no force
      {L"close", true, false, kNormalExit},   // found by class alone
      {L"refuse", false, true, kForcedExit},  // found by title alone; survives WM_CLOSE
      {L"hung", true, true, kForcedExit},     // never answers: the request is abandoned
  };
  for (const WindowCall call : {terminateKarumoa_, terminateProg_}) {
    for (const auto& c : cases) {
      // Fresh names for each case keep a lookup by title or class alone from finding another
      // case's window.
      const std::wstring cls = UniqueName(L"HaltorTarget");
      const std::wstring title = UniqueName(L"カルモア 表示 ");
      SCOPED_TRACE(testing::Message() << (call == terminateKarumoa_ ? "TerminateKarumoa " : "TerminateProg ")
                                      << ToAnsi(c.mode) << " byClass=" << c.byClass << " byTitle=" << c.byTitle);
      Harness::ChildProcess child;
      StartWindow(child, c.mode, cls, title);
      const AnsiArg clsArg(c.byClass ? cls.c_str() : nullptr), titleArg(c.byTitle ? title.c_str() : nullptr);
      // The result is 1 whether the window closed or its process was forced to end, so only the
      // exit code below separates the two.
      EXPECT_EQ(call(clsArg.Get(), titleArg.Get()), 1);
      EXPECT_EQ(child.Wait(10000), std::optional<DWORD>(c.exitCode));
    }
  }
}

TEST_F(Haltor, WindowCallsGiveOneWhenNoWindowIsFound) {
  const std::string cls = ToAnsi(UniqueName(L"NoSuchClass"));
  EXPECT_EQ(terminateKarumoa_(cls.c_str(), nullptr), 1);
  EXPECT_EQ(terminateProg_(cls.c_str(), "タイトル"), 1);
}

TEST_F(Haltor, KillTaskEndsEveryProcessOfTheProgram) {
  Harness::ChildProcess first, second;
  StartWaiting(first, TargetPath());
  StartWaiting(second, TargetPath());
  // Both processes run before the single call, and the lower-case name also has to match
  // HaltorTarget.exe.
  EXPECT_NE(killTask_("haltortarget.exe"), 0);
  EXPECT_EQ(first.Wait(5000), std::optional<DWORD>(kForcedExit));
  EXPECT_EQ(second.Wait(5000), std::optional<DWORD>(kForcedExit));
}

TEST_F(Haltor, KillTaskMatchesTheFileNameOrTheWholePathInAnyCase) {
  // 表 and ソ end in the byte 0x5C in Shift-JIS: a byte-wise split at the
  // backslash would cut them.
  Harness::ScratchFolder folder;
  const std::wstring copy = folder / L"表ソ 予定.exe";
  ASSERT_TRUE(CopyFileW(TargetPath().c_str(), copy.c_str(), FALSE));
  for (const std::wstring& name : {std::wstring(L"表ソ 予定.EXE"), LowerAscii(copy), LowerAscii(TargetPath())}) {
    SCOPED_TRACE(ToAnsi(name));
    Harness::ChildProcess child;
    // The third name is the path of the original program, so that one is started; the first two
    // names belong to the copy.
    StartWaiting(child, name == LowerAscii(TargetPath()) ? TargetPath() : copy);
    EXPECT_NE(killTask_(ToAnsi(name).c_str()), 0);
    EXPECT_EQ(child.Wait(5000), std::optional<DWORD>(kForcedExit));
  }
}

TEST_F(Haltor, KillTaskWithoutAMatchEndsNothingAndGivesZero) {
  Harness::ChildProcess child;
  StartWaiting(child, TargetPath());
  // The shortened names and the one with a leading backslash are tails of the running program's
  // name or path, so a match by ending alone would end it.
  const char* names[] = {nullptr, "", "NoSuchProgram.exe", "HaltorTarget", "altorTarget.exe", "Target.exe",
                         "\\HaltorTarget.exe"};
  for (const char* name : names) {
    SCOPED_TRACE(name ? name : "(null)");
    EXPECT_EQ(killTask_(name), 0);
  }
  // One process serves all the names: a wrong match by any of them would leave an exit code here
  // instead of an empty result.
  EXPECT_EQ(child.Wait(500), std::nullopt) << "the stand-in was ended";
}

}  // namespace
