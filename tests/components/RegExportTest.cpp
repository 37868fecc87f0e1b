/*
 * Checks the export of registry keys as Registry Editor text, from single values up to whole
 * trees. The first tests build the text in memory from keys and values and compare it character by
 * character, line wrapping and file bytes included. The later ones create a scratch tree below
 * HKEY_CURRENT_USER, take away access to parts of it, and check what is exported, what is reported
 * as unreadable and which writes are refused. The fixture gives the access back before it deletes
 * the tree.
 */
#include "RegExport.h"

#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "RegKey.h"
#include "RegistryAccess.h"

namespace {

// The blank line belongs to the header, so the first key block follows it directly, and an export
// without keys is exactly this text.
constexpr wchar_t kHeader[] = L"Windows Registry Editor Version 5.00\r\n\r\n";

// Low byte first, as Windows keeps registry strings: 表 (U+8868) gives 68, 88. No closing zero is
// added; a case that wants one puts it into the text.
std::vector<BYTE> Utf16(std::wstring_view text) {
  std::vector<BYTE> bytes;
  for (const wchar_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

// Counting bytes make a lost or repeated byte visible where a line wraps. Above 256 bytes the
// values would start again at 0.
std::vector<BYTE> Sequence(size_t count) {
  std::vector<BYTE> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(i);
  return bytes;
}

// The lines one value gives, without the key's block around them.
std::wstring ValueLines(std::wstring_view name, DWORD type, const std::vector<BYTE>& data) {
  RegExportText text;
  text.AddKey(L"K");
  text.AddValue(name, type, data.data(), data.size());
  std::wstring all = text.Text();
  const std::wstring start = std::wstring(kHeader) + L"[K]\r\n";
  // EXPECT is used because ASSERT cannot return from a function that gives back a string.
  EXPECT_EQ(all.substr(0, start.size()), start);
  EXPECT_EQ(all.substr(all.size() - 2), L"\r\n");
  // The last two characters are the blank line that closes the key block, so what remains are the
  // value's own lines, each with its CR LF.
  return all.substr(start.size(), all.size() - start.size() - 2);
}

TEST(RegExportText, EveryValueTypeInTheEditorsNotation) {
  // The name and the quoted data both get a backslash before quotes and backslashes, and an empty
  // name is written as @. Other data goes as hex with the type number in hexadecimal, so 0x12345
  // gives hex(12345); REG_BINARY alone has no number.
  const struct {
    std::wstring name;
    DWORD type;
    // Strings with zeros inside are built with an explicit length, because a plain literal would
    // end at the first zero. A REG_DWORD needs exactly four bytes for the dword form: 0a,00,00,00
    // reads as 0000000a, while two bytes fall back to hex(4).
    std::vector<BYTE> data;
    std::wstring line;
  } cases[] = {
      {L"", REG_SZ, Utf16(std::wstring(L"既定 \"q\" \\ b") + L'\0'), L"@=\"既定 \\\"q\\\" \\\\ b\"\r\n"},
      {L"Na\"me\\x", REG_SZ, Utf16(std::wstring(L"v\0", 2)), L"\"Na\\\"me\\\\x\"=\"v\"\r\n"},
      {L"表ソ", REG_SZ, Utf16(std::wstring(L"\0", 1)), L"\"表ソ\"=\"\"\r\n"},
      // Strings the quoted form cannot carry byte for byte go as hex(1).
      {L"no zero", REG_SZ, Utf16(L"ab"), L"\"no zero\"=hex(1):61,00,62,00\r\n"},
      {L"line", REG_SZ, Utf16(std::wstring(L"a\nb\0", 4)), L"\"line\"=hex(1):61,00,0a,00,62,00,00,00\r\n"},
      {L"inner zero", REG_SZ, Utf16(std::wstring(L"a\0b\0", 4)), L"\"inner zero\"=hex(1):61,00,00,00,62,00,00,00\r\n"},
      {L"odd", REG_SZ, {0x61, 0x00, 0x00}, L"\"odd\"=hex(1):61,00,00\r\n"},
      {L"empty", REG_SZ, {}, L"\"empty\"=hex(1):\r\n"},
      {L"Dw", REG_DWORD, {0x0A, 0, 0, 0}, L"\"Dw\"=dword:0000000a\r\n"},
      {L"All", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, L"\"All\"=dword:ffffffff\r\n"},
      {L"Short", REG_DWORD, {1, 2}, L"\"Short\"=hex(4):01,02\r\n"},
      {L"Qw", REG_QWORD, Sequence(8), L"\"Qw\"=hex(b):00,01,02,03,04,05,06,07\r\n"},
      {L"Bin", REG_BINARY, {0xAB}, L"\"Bin\"=hex:ab\r\n"},
      {L"EmptyBin", REG_BINARY, {}, L"\"EmptyBin\"=hex:\r\n"},
      {L"None", REG_NONE, {}, L"\"None\"=hex(0):\r\n"},
      {L"NoneData", REG_NONE, {1, 2}, L"\"NoneData\"=hex(0):01,02\r\n"},
      {L"Expand", REG_EXPAND_SZ, Utf16(std::wstring(L"%A%\0", 4)), L"\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"},
      {L"Multi", REG_MULTI_SZ, Utf16(std::wstring(L"a\0表\0\0", 5)), L"\"Multi\"=hex(7):61,00,00,00,68,88,00,00,00,00\r\n"},
      {L"Big", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, L"\"Big\"=hex(5):00,00,00,01\r\n"},
      {L"Req", REG_RESOURCE_REQUIREMENTS_LIST, {1}, L"\"Req\"=hex(a):01\r\n"},
      {L"Own", 0x12345, {1}, L"\"Own\"=hex(12345):01\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueLines(c.name, c.type, c.data), c.line) << ToAnsi(c.line);
}

// After each byte's comma a line ends once it has 77 characters, so no line
// passes 80 columns with its "\"; continued lines are indented by two blanks.
TEST(RegExportText, HexLinesWrapAsTheEditorWrapsThem) {
  // 23 bytes take 68 characters, 23 pairs of digits and 22 commas. After the 10 of the name part,
  // the line with its 22nd comma has 76 characters and goes on; with the 23rd comma it has 79 and
  // ends.
  const std::wstring first23 =
      L"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16";
  const struct {
    std::wstring name;
    // For 64 bytes the lines hold 23, 25 and 16: a continued line starts with 2 blanks and reaches
    // 77 characters after 25 bytes of 3 characters each.
    size_t bytes;
    std::wstring lines;
  } cases[] = {
      // "Bin"=hex: is 10 characters: 23 bytes fit on the line when the 23rd is the last.
      {L"Bin", 23, L"\"Bin\"=hex:" + first23 + L"\r\n"},
      {L"Bin", 24, L"\"Bin\"=hex:" + first23 + L",\\\r\n  17\r\n"},
      {L"Bin", 64,
       L"\"Bin\"=hex:" + first23 + L",\\\r\n"
       L"  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\r\n"
       L"  30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f\r\n"},
      // A name longer than the limit ends the line after the first byte.
      {std::wstring(78, L'N'), 3, L"\"" + std::wstring(78, L'N') + L"\"=hex:00,\\\r\n  01,02\r\n"},
      // Characters count, not bytes of the file.
      {std::wstring(60, L'表'), 6, L"\"" + std::wstring(60, L'表') + L"\"=hex:00,01,02,03,\\\r\n  04,05\r\n"},
  };
  // The name of 60 characters takes 67 with its quotes and "=hex:", so the fourth byte brings the
  // line to 79. Had the name been counted as 120 bytes, the line would have ended after the first.
  for (const auto& c : cases)
    EXPECT_EQ(ValueLines(c.name, REG_BINARY, Sequence(c.bytes)), c.lines) << c.bytes << " bytes";
  // REG_EXPAND_SZ, REG_MULTI_SZ and the others count their longer type text.
  EXPECT_EQ(ValueLines(L"Expand", REG_EXPAND_SZ, Sequence(22)),
            L"\"Expand\"=hex(2):00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n  15\r\n");
}

TEST(RegExportText, EveryKeyBlockEndsWithABlankLineAndTheFileIsUtf16WithItsMark) {
  RegExportText empty;
  EXPECT_EQ(empty.Text(), kHeader);

  RegExportText text;
  text.AddKey(L"HKEY_CURRENT_USER\\A");
  const DWORD one = 1;
  // The number's bytes are passed as they lie in memory, low byte first, the same form
  // RegSetValueExW stores.
  text.AddValue(L"v", REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  text.AddKey(L"HKEY_CURRENT_USER\\A\\表");
  text.AddKey(L"HKEY_CURRENT_USER\\A\\表\\c");
  const std::wstring expected = std::wstring(kHeader) +
                                L"[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:00000001\r\n\r\n"
                                L"[HKEY_CURRENT_USER\\A\\表]\r\n\r\n"
                                L"[HKEY_CURRENT_USER\\A\\表\\c]\r\n\r\n";
  EXPECT_EQ(text.Text(), expected);

  const std::string bytes = text.Bytes();
  // Two bytes for the mark and two for each character. It is an ASSERT because the loop below
  // indexes by the expected length.
  ASSERT_EQ(bytes.size(), 2 + expected.size() * 2);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  for (size_t i = 0; i < expected.size(); ++i) {
    // Through unsigned char, since a byte such as 0x88 would otherwise become negative and spoil
    // the combined character.
    const unsigned lo = static_cast<unsigned char>(bytes[2 + 2 * i]), hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
    ASSERT_EQ(static_cast<wchar_t>(lo | (hi << 8)), expected[i]) << i;
  }
}

// The root is matched as a whole name without regard to case, and short names are written out in
// full. One trailing backslash is dropped, and a root alone is a valid path.
TEST(ParseRegistryPath, FullAndShortRootNames) {
  const struct {
    std::wstring text;
    HKEY root;
    std::wstring full;
  } cases[] = {
      {L"HKEY_LOCAL_MACHINE\\System\\Tcpip", HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE\\System\\Tcpip"},
      {L"hkcu\\Software\\表\\", HKEY_CURRENT_USER, L"HKEY_CURRENT_USER\\Software\\表"},
      {L"HKEY_USERS", HKEY_USERS, L"HKEY_USERS"},
      {L"HKCR\\.reg", HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT\\.reg"},
      {L"HKCC\\x", HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG\\x"},
  };
  for (const auto& c : cases) {
    const auto path = ParseRegistryPath(c.text);
    ASSERT_TRUE(path) << ToAnsi(c.text);
    EXPECT_EQ(path->root, c.root);
    EXPECT_EQ(path->FullPath(), c.full);
  }
  // "HKEY_CURRENT_USERS" must not pass for the root it begins with, and a leading backslash leaves
  // the root name empty.
  for (const wchar_t* text : {L"", L"\\HKEY_CURRENT_USER\\x", L"HKEY_CURRENT_USERS\\x", L"Software\\x"})
    EXPECT_FALSE(ParseRegistryPath(text)) << ToAnsi(text);
}

// A scratch key of this process below HKEY_CURRENT_USER.
class RegistryTree : public testing::Test {
 protected:
  const std::wstring path = L"Software\\KarumoaRegExportTest" + std::to_wstring(GetCurrentProcessId());
  // Built from path, so it has to be declared after it: members are initialized in the order of
  // their declaration.
  const std::wstring full = L"HKEY_CURRENT_USER\\" + path;

  void TearDown() override {
    // Access must come back before the delete, which could not get into a key with an empty access
    // list. For tests that never made these keys the calls do nothing.
    AllowEveryone(path);
    AllowEveryone(path + L"\\b\\locked");
    RegDeleteTree(HKEY_CURRENT_USER, path);
  }

  // Create also makes missing parents, so "B1\表ソ" brings B1 into being. An empty sub means the
  // scratch key itself. A failed ASSERT leaves only this helper, not the test that called it.
  void Set(const std::wstring& sub, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    RegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, sub.empty() ? path : path + L"\\" + sub));
    ASSERT_EQ(RegSetValueExW(key.Handle(), name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
  void MakeKey(const std::wstring& sub) {
    RegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, path + L"\\" + sub));
  }
  // An empty access list: nobody may read the key.
  static void DenyEveryone(const std::wstring& key) { SetAccessList(key, true); }
  static void AllowEveryone(const std::wstring& key) { SetAccessList(key, false); }
  static void SetAccessList(const std::wstring& key, bool empty) {
    RegKey open;
    // WRITE_DAC can be had even on a locked key, because the owner of an object may always change
    // its access list. A key that does not exist is passed over, which TearDown relies on.
    if (!open.Open(HKEY_CURRENT_USER, key, WRITE_DAC)) return;
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    ACL acl;
    InitializeAcl(&acl, sizeof acl, ACL_REVISION);
    // An empty list and no list are opposites: with an empty one nobody is granted anything, with
    // a null one everybody has full access. The descriptor merely points to acl, so both must live
    // until RegSetKeySecurity returns.
    SetSecurityDescriptorDacl(&sd, TRUE, empty ? &acl : nullptr, FALSE);
    RegSetKeySecurity(open.Handle(), DACL_SECURITY_INFORMATION, &sd);
  }
};

// Every key after its parent, subkeys in the order the registry lists them
// (letter case ignored), each with its values.
TEST_F(RegistryTree, TheKeyThenEverySubkeyInTheRegistrysOrder) {
  // Keys are created out of order on purpose of the comparison below: ignoring case gives A, a2,
  // b, B1, where plain character codes would give A, B1, a2, b.
  Set(L"", L"", REG_SZ, Utf16(std::wstring(L"top\0", 4)));
  Set(L"b", L"x", REG_SZ, Utf16(std::wstring(L"y\0", 2)));
  MakeKey(L"A");
  Set(L"B1\\表ソ", L"z", REG_DWORD, {1, 0, 0, 0});
  MakeKey(L"a2");

  RegExportFailure failure;
  std::vector<RegExportFailure> leftOut;
  // The path is given with a short root and a trailing backslash, yet the blocks below carry the
  // full root name.
  const auto text = ExportRegistryKey(L"HKCU\\" + path + L"\\", failure, leftOut);
  ASSERT_TRUE(text);
  EXPECT_TRUE(leftOut.empty());
  EXPECT_EQ(text->Text(), std::wstring(kHeader) +
                              L"[" + full + L"]\r\n@=\"top\"\r\n\r\n"
                              L"[" + full + L"\\A]\r\n\r\n"
                              L"[" + full + L"\\a2]\r\n\r\n"
                              L"[" + full + L"\\b]\r\n\"x\"=\"y\"\r\n\r\n"
                              L"[" + full + L"\\B1]\r\n\r\n"
                              L"[" + full + L"\\B1\\表ソ]\r\n\"z\"=dword:00000001\r\n\r\n");
}

TEST_F(RegistryTree, AKeyThatCannotBeReadMakesNoExportAndIsNamed) {
  RegExportFailure failure;
  std::vector<RegExportFailure> leftOut;
  // Nothing has created the scratch key yet, hence the "not found"; this check has to come before
  // the first Set.
  EXPECT_FALSE(ExportRegistryKey(full, failure, leftOut));
  EXPECT_EQ(failure.key, full);
  EXPECT_EQ(failure.error, ERROR_FILE_NOT_FOUND);

  Set(L"", L"v", REG_SZ, Utf16(std::wstring(L"1\0", 2)));
  DenyEveryone(path);
  // Emptied so that the next checks cannot pass on what the previous call left behind.
  failure = {};
  EXPECT_FALSE(ExportRegistryKey(full, failure, leftOut));
  EXPECT_EQ(failure.key, full);
  EXPECT_EQ(failure.error, ERROR_ACCESS_DENIED);
  AllowEveryone(path);

  failure = {};
  EXPECT_FALSE(ExportRegistryKey(L"Software\\no root", failure, leftOut));
  // Without a known root there is no full path to report, so the failure names the text as it was
  // given.
  EXPECT_EQ(failure.key, L"Software\\no root");
}

// A subkey that cannot be read is left out with everything below it, as the
// Registry Editor leaves it out, and named; the rest is all there.
TEST_F(RegistryTree, ASubkeyThatCannotBeReadIsLeftOutAndNamed) {
  Set(L"a", L"v", REG_SZ, Utf16(std::wstring(L"1\0", 2)));
  Set(L"b\\locked\\below", L"v", REG_SZ, Utf16(std::wstring(L"2\0", 2)));
  Set(L"c", L"v", REG_SZ, Utf16(std::wstring(L"3\0", 2)));
  // Just the middle key is locked. The key "below" keeps its normal access but is reached through
  // its parent, so it is missing from the text too.
  DenyEveryone(path + L"\\b\\locked");
  RegExportFailure failure;
  std::vector<RegExportFailure> leftOut;
  const auto text = ExportRegistryKey(full, failure, leftOut);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), std::wstring(kHeader) +
                              L"[" + full + L"]\r\n\r\n"
                              L"[" + full + L"\\a]\r\n\"v\"=\"1\"\r\n\r\n"
                              L"[" + full + L"\\b]\r\n\r\n"
                              L"[" + full + L"\\c]\r\n\"v\"=\"3\"\r\n\r\n");
  // One entry stands for the whole branch: "below" is not reported separately.
  ASSERT_EQ(leftOut.size(), 1u);
  EXPECT_EQ(leftOut[0].key, full + L"\\b\\locked");
  EXPECT_EQ(leftOut[0].error, ERROR_ACCESS_DENIED);
}

// The writes a program may lack the rights for, and the check made before them.
TEST_F(RegistryTree, WritableWhereTheKeyOrItsNearestExistingParentMayBeWritten) {
  MakeKey(L"open");
  MakeKey(L"b\\locked");
  DenyEveryone(path + L"\\b\\locked");
  RegistryAccess& registry = SystemRegistry();
  EXPECT_EQ(registry.CheckWritable(HKEY_CURRENT_USER, path + L"\\open"), ERROR_SUCCESS);
  // Neither "new" nor "deeper" exists, so the answer comes from "open", the nearest key that does.
  // Two lines on, the same search ends at the locked key and is refused.
  EXPECT_EQ(registry.CheckWritable(HKEY_CURRENT_USER, path + L"\\open\\new\\deeper"), ERROR_SUCCESS);
  EXPECT_EQ(registry.CheckWritable(HKEY_CURRENT_USER, path + L"\\b\\locked"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(registry.CheckWritable(HKEY_CURRENT_USER, path + L"\\b\\locked\\new"), ERROR_ACCESS_DENIED);

  EXPECT_EQ(registry.WriteString(HKEY_CURRENT_USER, path + L"\\open", L"v", L"値", false), ERROR_SUCCESS);
  // The last argument says whether a missing key may be created. This call has to come before the
  // next one, which creates that same key and also shows that a leading backslash in the key path
  // is accepted.
  EXPECT_EQ(registry.WriteString(HKEY_CURRENT_USER, path + L"\\missing", L"v", L"値", false), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry.WriteString(HKEY_CURRENT_USER, L"\\" + path + L"\\missing", L"v", L"値", true), ERROR_SUCCESS);
  EXPECT_EQ(registry.WriteString(HKEY_CURRENT_USER, path + L"\\b\\locked", L"v", L"値", false), ERROR_ACCESS_DENIED);
  // Reads both values back through a separate key object, so a success code alone does not satisfy
  // the test.
  for (const wchar_t* key : {L"\\open", L"\\missing"}) {
    RegKey written;
    ASSERT_TRUE(written.Open(HKEY_CURRENT_USER, path + key));
    EXPECT_EQ(written.ReadString(L"v"), L"値");
  }
}

}  // namespace
