/*
 * Checks which user dictionary path of the Japanese input method is found for a given Windows
 * version, and how input methods are recognized by name. Each dictionary case writes registry
 * values under HKEY_CURRENT_USER, overrides the version through SetMakerValue, then compares
 * GetUserDicPath with the expected path. The cases share the same registry keys, so these are
 * emptied before each case and again after each test of the fixture.
 */
#include "UserDic.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <imm.h>

#include <functional>

#include "TestSupport.h"

using Harness::SetMakerValue;

namespace {

constexpr wchar_t kMru[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\dic";
constexpr wchar_t kImejp81[] = L"Software\\Microsoft\\IMEJP\\8.1\\Dictionaries";
constexpr wchar_t kImejp80[] = L"Software\\Microsoft\\IMEJP\\8.0\\Dictionaries";
constexpr wchar_t kImejp[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IMEJP\\Dictionaries";
constexpr wchar_t kImejpDirs[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IMEJP\\directories";
constexpr wchar_t kIme98[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IME98\\Dictionaries";
constexpr wchar_t kIme98Dirs[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan\\IME98\\directories";

// Binary registry text as the IMEs of that time wrote it: code page bytes and a zero.
void SetBinaryText(const wchar_t* key, const wchar_t* name, const std::string& ansi) {
  // The size is passed along with the text so that the closing zero is stored too: "imjp8u.dic"
  // has 10 characters and becomes 11 bytes.
  Harness::SetRegBinary(HKEY_CURRENT_USER, key, name, std::string_view(ansi.c_str(), ansi.size() + 1));
}

void ClearImeKeys() {
  Harness::DeleteRegKey(HKEY_CURRENT_USER, kMru);
  // This parent covers kImejp80 and kImejp81, the next one the four IMEJP and IME98 keys. A new
  // key constant outside them needs its own line here, or its values leak into later cases.
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\IMEJP");
  Harness::DeleteRegKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\IME\\Japan");
}

class UserDic : public testing::Test {
 protected:
  void SetUp() override {
    ClearImeKeys();
    SetMakerValue(L"AppData", L"C:\\Profile\\AppData");
    SetMakerValue(L"CommonFilesDir", L"C:\\Program Files\\Common Files");
  }
  void TearDown() override {
    ClearImeKeys();
    for (const wchar_t* name : {L"AppData", L"CommonFilesDir", L"OSVersion"}) SetMakerValue(name, std::nullopt);
  }
};

std::wstring Windows() { return GetWindowsFolder(); }

}  // namespace

TEST_F(UserDic, PathRulesPerWindowsVersion) {
  const struct {
    const wchar_t* name;
    const wchar_t* os;
    std::function<void()> prepare;
    std::function<std::wstring()> expected;
  } cases[] = {
      {L"XP: the dictionary last used in a file dialog", L"5,1",
       [] {
         // The first letter of MRUList names the value to use: "ba" leads to value b, so value a
         // loses, and DIC0 is not used either.
         Harness::SetRegString(HKEY_CURRENT_USER, kMru, L"MRUList", L"ba");
         Harness::SetRegString(HKEY_CURRENT_USER, kMru, L"a", L"C:\\old.dic");
         Harness::SetRegString(HKEY_CURRENT_USER, kMru, L"b", L"D:\\表\\user.dic");
         SetBinaryText(kImejp81, L"DIC0", "imjp81u.dic");
       },
       [] { return std::wstring(L"D:\\表\\user.dic"); }},
      {L"XP: an empty MRUList ends the search", L"5,1",
       [] {
         // An MRUList that exists but is empty gives an empty path; the DIC0 value written next
         // shows that the search does not go on to it.
         Harness::SetRegString(HKEY_CURRENT_USER, kMru, L"MRUList", L"");
         SetBinaryText(kImejp81, L"DIC0", "imjp81u.dic");
       },
       [] { return std::wstring(); }},
      {L"XP: IME 2002 bare name", L"5,1", [] { SetBinaryText(kImejp81, L"DIC0", "imjp81u.dic,1,2"); },
       [] { return std::wstring(L"C:\\Profile\\AppData\\Microsoft\\IMJP8_1\\imjp81u.dic"); }},
      {L"XP: IME 2002 full path", L"5,1", [] { SetBinaryText(kImejp81, L"DIC0", "D:\\\x95\x5C\\my.dic,x"); },
       [] { return std::wstring(L"D:\\表\\my.dic"); }},
      {L"XP: IME 2000 bare name", L"5,1", [] { SetBinaryText(kImejp80, L"DIC0", "imjp8u.dic"); },
       [] { return std::wstring(L"C:\\Profile\\AppData\\Microsoft\\IMJP8\\imjp8u.dic"); }},
      {L"2000: no IME keys gives the default", L"5,0", [] {},
       [] { return std::wstring(L"C:\\Profile\\AppData\\Microsoft\\IME\\IMEJP\\imejpusr.dic"); }},
      {L"95 takes the profile rule", L"4,0", [] {},
       [] { return std::wstring(L"C:\\Profile\\AppData\\Microsoft\\IME\\IMEJP\\imejpusr.dic"); }},
      {L"XP: Dictionaries key without DIC0", L"5,1",
       [] { Harness::SetRegString(HKEY_CURRENT_USER, kImejp81, L"other", L"x"); }, [] { return std::wstring(); }},
      {L"XP: DIC0 that is not binary", L"5,1",
       [] { Harness::SetRegString(HKEY_CURRENT_USER, kImejp81, L"DIC0", L"imjp81u.dic"); },
       [] { return std::wstring(); }},
      {L"XP: DIC0 longer than 1025 bytes", L"5,1",
       [] { SetBinaryText(kImejp81, L"DIC0", std::string(1100, 'a') + ".dic"); }, [] { return std::wstring(); }},
      {L"98: IME 2000 in the shared folder", L"4,10", [] { SetBinaryText(kImejp80, L"DIC0", "imjp8u.dic"); },
       [] { return std::wstring(L"C:\\Program Files\\Common Files\\Microsoft Shared\\IME\\IMJP\\UsrDicts\\imjp8u.dic"); }},
      {L"98: %WINDIR% folder", L"4,10",
       [] {
         // A bare name is joined to UsrDictPath from the directories key. %WINDIR% becomes the
         // Windows folder, and the trailing backslash is not doubled.
         SetBinaryText(kImejp, L"DIC0", "imejpusr.dic");
         SetBinaryText(kImejpDirs, L"UsrDictPath", "%WINDIR%\\IME\\");
       },
       [] { return Windows() + L"\\IME\\imejpusr.dic"; }},
      {L"98: plain folder", L"4,10",
       [] {
         SetBinaryText(kImejp, L"DIC0", "imejpusr.dic");
         // Without a trailing backslash, one is added before the name.
         SetBinaryText(kImejpDirs, L"UsrDictPath", "C:\\Dic");
       },
       [] { return std::wstring(L"C:\\Dic\\imejpusr.dic"); }},
      {L"98: IME 98 keeps a placeholder without backslash", L"4,10",
       [] {
         SetBinaryText(kIme98, L"DIC0", "ime98usr.dic");
         // The placeholder is not replaced when no backslash follows it. The text stays as it is
         // and is taken as a folder below the Windows folder.
         SetBinaryText(kIme98Dirs, L"UsrDictPath", "%WINDIR%IME");
       },
       [] { return Windows() + L"\\%WINDIR%IME\\ime98usr.dic"; }},
      {L"98: bare name without a folder", L"4,10", [] { SetBinaryText(kImejp, L"DIC0", "imejpusr.dic"); },
       [] { return std::wstring(); }},
      {L"98: none of the keys", L"4,10", [] {}, [] { return std::wstring(); }},
      {L"Me and later take the shared rule", L"6,1", [] { SetBinaryText(kImejp81, L"DIC0", "imjp81u.dic"); },
       [] { return std::wstring(); }},
  };
  for (const auto& c : cases) {
    // The order matters: prepare writes into emptied keys, and the version must be set before
    // GetUserDicPath chooses its rule.
    ClearImeKeys();
    SetMakerValue(L"OSVersion", c.os);
    c.prepare();
    EXPECT_EQ(GetUserDicPath(), c.expected()) << c.name;
  }
}

TEST_F(UserDic, ProfileAndSharedRulesDoNotFallBackOnEachOther) {
  SetMakerValue(L"OSVersion", L"4,10");
  SetBinaryText(kImejp81, L"DIC0", "imjp81u.dic");  // only the profile rule knows this key
  EXPECT_EQ(GetUserDicPath(), L"");
  // Called directly, the profile rule finds the entry although the version is still 4,10, so the
  // choice by version lies in GetUserDicPath.
  EXPECT_EQ(GetProfileUserDic(), L"C:\\Profile\\AppData\\Microsoft\\IMJP8_1\\imjp81u.dic");
}

// Letter case is ignored but the whole name counts: "Microsoft IME 2000" passes, and the same text
// followed by "Ver. 8.0" does not.
TEST(StandardIme, NamesCompareWithoutLetterCase) {
  const struct {
    const wchar_t* name;
    bool standard;
  } cases[] = {
      {L"Microsoft IME 2000", true},         {L"microsoft ime 2000", true},
      {L"Microsoft IME 2000 Ver. 8.0", false}, {L"hkl0411", true},
      {L"日本語 (MS-IME2002)", true},          {L"日本語 (ATOK16)", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStandardIMEName(c.name), c.standard) << c.name;
}

TEST(StandardIme, ActiveLayoutNamesTheInputMethodOnlyWhenItIsOne) {
  const HKL active = GetKeyboardLayout(0);
  wchar_t digits[16];
  // Layout keys are named by eight hexadecimal digits with leading zeros, so 0x4110411 needs the
  // key 04110411. The cast keeps the low 32 bits of the handle, which is wider in a 64-bit
  // program.
  swprintf(digits, 16, L"%.8x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(active)));
  const std::wstring key = std::wstring(L"System\\CurrentControlSet\\Control\\Keyboard Layouts\\") + digits;
  // Written in both cases, so an empty name in the second branch cannot come from a missing text.
  Harness::SetRegString(HKEY_LOCAL_MACHINE, key, L"layout text", L"Microsoft IME Standard 2002");
  if (ImmIsIME(active)) {
    EXPECT_EQ(GetCurrentIMEName(), L"Microsoft IME Standard 2002");
    EXPECT_TRUE(IsStandardIME());
  } else {
    EXPECT_EQ(GetCurrentIMEName(), L"");
    EXPECT_FALSE(IsStandardIME());
  }
}
