// The copy worker's registry exports (ExportRegKey) as the rest of the world
// reads them: byte for byte what the Registry Editor itself writes for the
// same key, decoded by the restore tool's reader into the editor's lines,
// and merged by the editor into the very values that were exported.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "AnsiText.h"
#include "FileSystem.h"
#include "KarumoaCommon.h"
#include "RegKey.h"
#include "RegText.h"
#include "TestSupport.h"

namespace {

struct Value {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const Value& other) const { return type == other.type && data == other.data; }
};
// Every value of a tree: key path below the tree, then value name.
using Values = std::map<std::pair<std::wstring, std::wstring>, Value>;

std::vector<BYTE> Utf16(std::wstring_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

class ExportRoundTrip : public testing::Test {
 protected:
  const std::wstring path = L"Software\\KarumoaExportTest" + std::to_wstring(GetCurrentProcessId());
  const std::wstring full = L"HKEY_CURRENT_USER\\" + path;

  void TearDown() override { RegDeleteTree(HKEY_CURRENT_USER, path); }

  void Set(const std::wstring& sub, const std::wstring& name, DWORD type, const std::vector<BYTE>& data) {
    RegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, sub.empty() ? path : path + L"\\" + sub));
    ASSERT_EQ(RegSetValueExW(key.Handle(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }

  // A user's settings: every value type, names and data that need escapes,
  // Japanese text, data long enough to be wrapped, subkeys made out of order.
  void MakeTree() {
    std::vector<BYTE> binary(100);
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<BYTE>(i * 7);
    Set(L"", L"", REG_SZ, Utf16(std::wstring(L"既定 \"引用\" \\ 値\0", 12)));
    Set(L"", L"Na\"me\\x", REG_SZ, Utf16(std::wstring(L"v\0", 2)));
    Set(L"", L"表ソ 名前", REG_SZ, Utf16(std::wstring(L"データ 表ソ\0", 7)));
    Set(L"", L"Empty", REG_SZ, Utf16(std::wstring(L"\0", 1)));
    Set(L"", L"Expand", REG_EXPAND_SZ, Utf16(std::wstring(L"%SystemRoot%\\表\0", 15)));
    Set(L"", L"Multi", REG_MULTI_SZ, Utf16(std::wstring(L"一\0二 三\0\0", 7)));
    Set(L"", L"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12});
    Set(L"", L"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
    Set(L"", L"Binary", REG_BINARY, binary);
    Set(L"", L"None", REG_NONE, {});
    Set(L"", L"NoneData", REG_NONE, {1, 2, 3});
    Set(L"", L"Resources", REG_RESOURCE_LIST, {9, 8, 7});
    Set(L"b", L"x", REG_SZ, Utf16(std::wstring(L"y\0", 2)));
    Set(L"子\\孫", L"深い", REG_DWORD, {1, 0, 0, 0});
    Set(L"A", L"", REG_BINARY, {});
  }

  // Strings that the quoted form cannot carry exactly, and a short DWORD.
  void MakeOddValues() {
    Set(L"odd", L"line break", REG_SZ, Utf16(std::wstring(L"一行目\r\n二行目\0", 9)));
    Set(L"odd", L"no end", REG_SZ, Utf16(L"終わりなし"));
    Set(L"odd", L"inner zero", REG_SZ, Utf16(std::wstring(L"a\0b\0", 4)));
    Set(L"odd", L"short dword", REG_DWORD, {1, 2});
  }

  Values Read() const {
    Values values;
    ReadKey(L"", values);
    return values;
  }

 private:
  void ReadKey(const std::wstring& sub, Values& values) const {
    RegKey key;
    if (!key.Open(HKEY_CURRENT_USER, sub.empty() ? path : path + L"\\" + sub)) return;
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      DWORD nameLength = 256, type = 0, size = 4096;
      std::vector<BYTE> data(size);
      if (RegEnumValueW(key.Handle(), i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        break;
      data.resize(size);
      values[{sub, std::wstring(name, nameLength)}] = {type, data};
    }
    for (const std::wstring& child : key.SubKeyNames()) ReadKey(sub.empty() ? child : sub + L"\\" + child, values);
  }
};

TEST_F(ExportRoundTrip, TheSameBytesAsTheRegistryEditorsOwnExport) {
  MakeTree();
  Harness::ScratchFolder folder;
  std::wstring problem;
  ASSERT_EQ(ExportRegKey(full, folder / L"ours.Reg", problem), RegKeyExport::Whole) << ToAnsi(problem);
  ASSERT_EQ(Harness::RunProgram(L"regedit.exe /E \"" + (folder / L"editor.Reg") + L"\" \"" + full + L"\""), 0u);
  const std::string editor = Harness::ReadFileBytes(folder / L"editor.Reg");
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(Harness::ReadFileBytes(folder / L"ours.Reg"), editor);
}

TEST_F(ExportRoundTrip, ReadBackAsTextAndMergedByTheEditorIntoTheSameValues) {
  MakeTree();
  MakeOddValues();
  const Values exported = Read();
  ASSERT_EQ(exported.size(), 19u);
  Harness::ScratchFolder folder;
  const std::wstring file = folder / L"表ソ.Reg";
  std::wstring problem;
  ASSERT_EQ(ExportRegKey(full, file, problem), RegKeyExport::Whole) << ToAnsi(problem);

  // The restore tool's reader: the editor's header, each key after its parent.
  const auto bytes = ReadFileContents(file);
  ASSERT_TRUE(bytes);
  StringList lines = DecodeRegText(*bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], L"Windows Registry Editor Version 5.00");
  EXPECT_EQ(KeysOfExport(lines), (StringList{full, full + L"\\A", full + L"\\b", full + L"\\odd", full + L"\\子",
                                             full + L"\\子\\孫"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"\"表ソ 名前\"=\"データ 表ソ\""), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"@=\"既定 \\\"引用\\\" \\\\ 値\""), lines.end());
  CutToFirstKey(lines);
  EXPECT_EQ(KeysOfExport(lines), StringList{full});

  RegDeleteTree(HKEY_CURRENT_USER, path);
  ASSERT_TRUE(Read().empty());
  ASSERT_EQ(Harness::RunProgram(L"regedit.exe /S \"" + file + L"\""), 0u);
  const Values merged = Read();
  EXPECT_EQ(merged.size(), exported.size());
  for (const auto& [key, value] : exported) {
    const auto found = merged.find(key);
    ASSERT_NE(found, merged.end()) << ToAnsi(key.first + L" " + key.second);
    EXPECT_EQ(found->second.type, value.type) << ToAnsi(key.first + L" " + key.second);
    // The editor gives a string without its terminating zero one; it reads the same.
    const std::vector<BYTE>& data = value.data;
    const bool unterminated = value.type == REG_SZ && (data.size() < 2 || data.back() || data[data.size() - 2]);
    std::vector<BYTE> terminated = data;
    if (unterminated) terminated.insert(terminated.end(), {0, 0});
    EXPECT_TRUE(found->second.data == value.data || found->second.data == terminated)
        << ToAnsi(key.first + L" " + key.second);
  }
}

// A key that cannot be read, or a file that cannot be written, leaves the
// export of the last pass as it was, and says why.
TEST_F(ExportRoundTrip, AFailedExportKeepsThePreviousOne) {
  Harness::ScratchFolder folder;
  const std::wstring file = folder / L"Tcpip.Reg";
  Harness::WriteFileBytes(file, "the last pass's export");
  std::wstring problem;
  EXPECT_EQ(ExportRegKey(full, file, problem), RegKeyExport::Failed);
  EXPECT_EQ(problem, full + L" (error 2)");
  EXPECT_EQ(Harness::ReadFileBytes(file), "the last pass's export");

  MakeTree();
  problem.clear();
  EXPECT_EQ(ExportRegKey(full, folder / L"no such folder\\Tcpip.Reg", problem), RegKeyExport::Failed);
  EXPECT_NE(problem.find(L"no such folder"), std::wstring::npos) << ToAnsi(problem);
  // Nothing is left behind beside the export.
  WIN32_FIND_DATAW found;
  int files = 0;
  HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  EXPECT_EQ(files, 1);
}

}  // namespace
