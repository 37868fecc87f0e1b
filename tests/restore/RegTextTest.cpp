// The restore tool's text edits on registry exports and its RunOnce command,
// and the item table and folder finding it shares with the restore wizard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "RegText.h"
#include "RestoreSources.h"
#include "TestSupport.h"

namespace {

// The "[" inside the Domain value and the second key line at index 6 make this a test for key
// detection as well: CutToFirstKey has to keep exactly the first six lines. The Japanese value
// makes the ANSI round trip pass through double-byte characters.
const StringList kExportLines = {
    L"REGEDIT4",
    L"",
    L"[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP]",
    L"\"HostName\"=\"表計算ソフト\"",
    L"\"Domain\"=\"[社内]\"",
    L"",
    L"[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\Parameters]",
    L"\"Value\"=\"1\"",
};

// Puts the mark first and then each character low byte before high byte. The last line gets a CR
// LF too, so decoding the result back to the same list also shows that a closing line break adds
// no empty line.
std::string Utf16File(const StringList& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::wstring& line : lines)
    for (wchar_t c : line + L"\r\n") bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

TEST(RegText, Utf16AndAnsiExportsGiveTheSameLines) {
  EXPECT_EQ(DecodeRegText(Utf16File(kExportLines)), kExportLines);
  // EncodeRegText writes ANSI without a mark, so this round trip takes the decoder's other branch.
  EXPECT_EQ(DecodeRegText(EncodeRegText(kExportLines)), kExportLines);
  // Zero bytes in an ANSI file read as blanks; a file of only the mark is ANSI too.
  EXPECT_EQ(DecodeRegText(std::string("A\0B\r\nC", 6)), (StringList{L"A B", L"C"}));
  EXPECT_EQ(DecodeRegText("\xFF\xFE"), (StringList{FromAnsi("\xFF\xFE")}));
  // CR, LF and CR LF all end a line; the last break adds none.
  EXPECT_EQ(DecodeRegText("a\rb\nc\r\n\r\nd\r\n"), (StringList{L"a", L"b", L"c", L"", L"d"}));
  // An empty file gives no lines at all, not one empty line.
  EXPECT_EQ(DecodeRegText(""), StringList{});
  // Pins the written bytes themselves. The round trip above would still pass if encoder and
  // decoder changed in the same way.
  EXPECT_EQ(EncodeRegText({L"REGEDIT4", L"\"表\"=\"1\""}), ToAnsi(L"REGEDIT4\r\n\"表\"=\"1\"\r\n"));
}

TEST(RegText, CutToFirstKeyKeepsTheHeaderAndTheFirstKeyWithItsValues) {
  const struct {
    const char* name;
    StringList lines;
    // How many leading lines survive. In "two subkeys" the first key is at index 2 and the next
    // key line at index 4, so four lines stay.
    size_t kept;
  } cases[] = {
      {"two subkeys", {L"REGEDIT4", L"", L"[A]", L"\"x\"=\"1\"", L"[A\\B]", L"\"y\"=\"2\"", L"[A\\C]"}, 4},
      {"a value holding [ is no key", kExportLines, 6},
      {"a single key is kept whole", {L"REGEDIT4", L"[A]", L"\"x\"=\"1\""}, 3},
      {"no key at all", {L"REGEDIT4", L"\"x\"=\"[1]\""}, 2},
      {"indented key line", {L"[A]", L"  [A\\B]"}, 1},
      {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // CutToFirstKey edits the list in place, so it gets a copy; the untouched case supplies the
    // expected prefix.
    StringList lines = c.lines;
    CutToFirstKey(lines);
    EXPECT_EQ(lines, StringList(c.lines.begin(), c.lines.begin() + static_cast<long>(c.kept)));
  }
}

TEST(RegText, StoredMailIdentityOfARulesExport) {
  const std::wstring id = L"{4A1B2C3D-0000-1111-2222-333344445555}";
  const struct {
    const char* name;
    StringList lines;
    std::wstring identity;
  } cases[] = {
      {"on the key line",
       {L"REGEDIT4", L"[HKEY_CURRENT_USER\\Identities\\" + id + L"\\Software\\Microsoft\\Outlook Express\\5.0\\Rules]"},
       id},
      {"a line without } is passed over",
       {L"REGEDIT4", L"\"Broken\"=\"{no end", L"[HKEY_CURRENT_USER\\Identities\\" + id + L"\\Rules]"}, id},
      {"a line whose } comes first is passed over", {L"\"x\"=\"} {\"", L"[" + id + L"]"}, id},
      {"the first { and the first } of the line", {L"a{b}c{d}"}, L"{b}"},
      {"no identity at all", {L"REGEDIT4", L"[HKEY_CURRENT_USER\\Rules]", L"\"a\"=\"1\""}, L""},
      {"empty", {}, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The identity is returned with its braces, and as an empty string when no line has a "{"
    // followed by a "}".
    EXPECT_EQ(FindStoredIdentity(c.lines), c.identity);
  }

  // The match is case-sensitive: {old} stays while both {OLD} on the same line are replaced,
  // though the new text has a different length.
  StringList lines = {L"[HKEY_CURRENT_USER\\Identities\\{OLD}\\Rules]", L"\"Id\"=\"{OLD}{OLD}{old}\"", L"REGEDIT4"};
  ReplaceInLines(lines, L"{OLD}", L"{NEW-IDENTITY}");
  EXPECT_EQ(lines, (StringList{L"[HKEY_CURRENT_USER\\Identities\\{NEW-IDENTITY}\\Rules]",
                               L"\"Id\"=\"{NEW-IDENTITY}{NEW-IDENTITY}{old}\"", L"REGEDIT4"}));
  // Replacing by a text that holds the old one ends.
  ReplaceInLines(lines, L"{NEW-IDENTITY}", L"{NEW-IDENTITY}x");
  // The search has to go on after the inserted text. Starting again at its beginning would find
  // {NEW-IDENTITY} in its own replacement for ever.
  EXPECT_EQ(lines[1], L"\"Id\"=\"{NEW-IDENTITY}x{NEW-IDENTITY}x{old}\"");
  const StringList unchanged = lines;
  // An empty search text would match at every position, so it has to leave the lines as they are.
  ReplaceInLines(lines, L"", L"{X}");
  EXPECT_EQ(lines, unchanged);
}

TEST(RegText, SwapCommandQuotesAllThreePaths) {
  // The order is the program, the replacement, then the live file. The quotes keep a path with
  // blanks together as one argument.
  EXPECT_EQ(SwapCommand(L"D:\\P\\Swapit.exe", L"C:\\K\\index.wns", L"C:\\K\\index.dat"),
            L"\"D:\\P\\Swapit.exe\" \"C:\\K\\index.wns\" \"C:\\K\\index.dat\"");
}

// Where the copy worker put each item, as the restore looks for it.
TEST(RestoreSources, EachItemsBackupInTheUserBackupFolder) {
  using namespace RestoreSource;
  // The user folder comes with its closing backslash, and the functions append to it directly.
  const std::wstring user = L"E:\\karumoa\\B\\";
  EXPECT_EQ(Favorites(user), L"E:\\karumoa\\B\\IE\\Favorites");
  EXPECT_EQ(History(user), L"E:\\karumoa\\B\\IE\\History.IE5");
  EXPECT_EQ(Cookies(user), L"E:\\karumoa\\B\\IE\\Cookies");
  EXPECT_EQ(MyDoc(user), L"E:\\karumoa\\B\\DR\\MyDoc");
  // This folder and the registry exports folder end in a backslash, the other results do not; code
  // that appends a name has to respect the difference.
  EXPECT_EQ(DriveFolders(user), L"E:\\karumoa\\B\\DR\\");
  EXPECT_EQ(Files(user), L"E:\\karumoa\\B\\Files");
  EXPECT_EQ(MailStore(user), L"E:\\karumoa\\B\\OE\\Outlook Express");
  EXPECT_EQ(AddressBook(user, L"表.wab"), L"E:\\karumoa\\B\\OE\\Address Book\\表.wab");
  EXPECT_EQ(UserDic(user, L"Microsoft IME Standard 2002", L"imjp81u.dic"),
            L"E:\\karumoa\\B\\UserDic\\Microsoft IME Standard 2002\\imjp81u.dic");
  EXPECT_EQ(RegistryExports(user, L"5,1"), L"E:\\karumoa\\B\\REG\\5,1\\");
}

TEST(RestoreSources, DestinationFromTheSettingsElseFromInstallIniPolled) {
  Harness::ScratchFolder folder;
  const std::wstring settings = folder / L"user.ini", install = folder / L"install.ini";
  // The pause is passed in as a function, so the polling can be counted without real waiting.
  std::vector<unsigned> pauses;
  const auto find = [&] { return FindBackupDestination(settings, install, [&](unsigned ms) { pauses.push_back(ms); }); };

  Harness::WriteFileBytes(settings, "[Main]\r\nBackupFolder=E:\r\n");
  Harness::WriteFileBytes(install, "[Main]\r\nBackupFolder=F:\\\r\n");
  // The settings win over install.ini, the bare "E:" gets its backslash, and no pause is made when
  // the settings already have the answer.
  EXPECT_EQ(find(), L"E:\\");
  EXPECT_TRUE(pauses.empty());

  // install.ini gets its value while the tool waits for it.
  Harness::WriteFileBytes(settings, "[Main]\r\nNow=1\r\n");
  DeleteFileW(install.c_str());
  pauses.clear();
  const std::wstring found = FindBackupDestination(settings, install, [&](unsigned ms) {
    pauses.push_back(ms);
    // The value appears during the third pause, so the next look finds it and exactly three pauses
    // are recorded.
    if (pauses.size() == 3) Harness::WriteFileBytes(install, "[Main]\r\nBackupFolder=F:\\\r\n");
  });
  EXPECT_EQ(found, L"F:\\");
  EXPECT_EQ(pauses, (std::vector<unsigned>(3, kInstallIniPollMs)));

  // It never comes: the poll gives up.
  DeleteFileW(install.c_str());
  pauses.clear();
  EXPECT_EQ(find(), L"");
  // Giving up takes the full number of polls, each with the same pause.
  EXPECT_EQ(pauses, (std::vector<unsigned>(kInstallIniPolls, kInstallIniPollMs)));

  // A destination that is no rooted path is none.
  Harness::WriteFileBytes(settings, "[Main]\r\nBackupFolder=karumoa\r\n");
  // install.ini is still deleted here, so no other source can supply a destination in place of the
  // refused one.
  EXPECT_EQ(find(), L"");
}

}  // namespace
