// Every program of the suite carries its version resource (Japanese string
// table) and its manifest (common controls 6, per-monitor DPI awareness, its
// execution level).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "DirectoryEnumerator.h"
#include "TestSupport.h"

namespace {

// Collects the bare file names, without the folder, of the .exe files in the bin folder. Callers
// put Harness::BinFolder() directly in front of a name, so that path has to end in a backslash.
std::vector<std::wstring> Programs() {
  std::vector<std::wstring> names;
  DirectoryEntry entry;
  for (DirectoryEnumerator list(Harness::BinFolder(), L"*.exe"); list.Next(entry);) names.push_back(entry.name);
  return names;
}

// Reads one string from a version block that GetFileVersionInfoW has filled. The key 041104B0 is
// language 0x0411 followed by code page 0x04B0, both in hex. A missing or empty string gives an
// empty result, so a comparison with the expected text fails instead of reading a null pointer.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

// Returns the raw bytes of resource 1 of type 24 (RT_MANIFEST), or an empty string when the file
// can't be loaded or has no such resource.
std::string Manifest(const std::wstring& file) {
  // Loaded as data only, so none of the program's code runs and its imports are not resolved.
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(module, resource))
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
  }
  // The resource memory belongs to the module, so the text has to be copied before this call.
  FreeLibrary(module);
  return text;
}

TEST(ProgramResourcesTest, EveryProgramHasVersionAndManifest) {
  const std::vector<std::wstring> programs = Programs();
  // With no programs the loop would check nothing and the test would pass.
  ASSERT_FALSE(programs.empty());
  for (const std::wstring& name : programs) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const std::wstring file = Harness::BinFolder() + name;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointers VerQueryValueW hands out lead into info, which must stay alive and unresized
    // while they are used.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The MS halves hold the major and minor numbers; build and revision are not compared.
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_NE(fixed->dwFileVersionMS, 0u);

    DWORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // 1200 is 0x04B0, so the expected value is 0x04B00411: language in the low word, code page in
    // the high word. It names the same table that VersionString reads.
    EXPECT_EQ(*translation, MAKELONG(0x0411, 1200));
    EXPECT_EQ(VersionString(info, L"ProductName"), L"カルモア");
    EXPECT_EQ(VersionString(info, L"CompanyName"), L"Quorvane Inc.");
    EXPECT_EQ(VersionString(info, L"OriginalFilename"), name);
    EXPECT_FALSE(VersionString(info, L"FileVersion").empty());

    const std::string manifest = Manifest(file);
    // The manifest is searched as plain text, so attribute order and spacing must match exactly.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm<"), std::string::npos);
  }
}

// The execution level the manifest asks for: the level attribute of its one
// requestedExecutionLevel element; empty when there is none, "twice" when there are more.
std::string ExecutionLevel(const std::string& manifest) {
  const std::string element = "<requestedExecutionLevel ";
  const size_t at = manifest.find(element);
  if (at == std::string::npos) return {};
  // Searching from at + 1 skips the element already found.
  if (manifest.find(element, at + 1) != std::string::npos) return "twice";
  const size_t end = manifest.find("/>", at);
  const std::string attributes = manifest.substr(at, end - at);
  // An element without uiAccess="false" yields the word "uiAccess", which matches no expected
  // level.
  if (attributes.find("uiAccess=\"false\"") == std::string::npos) return "uiAccess";
  const std::string level = "level=\"";
  const size_t value = attributes.find(level);
  if (value == std::string::npos) return {};
  const size_t start = value + level.size();
  // For level="asInvoker", start is at the a and the next quote ends the value, giving asInvoker.
  return attributes.substr(start, attributes.find('"', start) - start);
}

// Only the restore wizard asks for more than the invoker's rights: it restores
// machine-wide settings. The others must never bring up a prompt.
TEST(ProgramResourcesTest, EveryProgramDeclaresItsExecutionLevel) {
  const struct {
    const wchar_t* program;
    const char* level;
  } suite[] = {{L"karumoa.exe", "asInvoker"}, {L"Transfer.exe", "asInvoker"}, {L"Plandor.exe", "asInvoker"},
               {L"Mendaro.exe", "highestAvailable"}, {L"Restore.exe", "asInvoker"}, {L"Tavisel.exe", "asInvoker"},
               {L"Swapit.exe", "asInvoker"}};
  for (const auto& program : suite) {
    const std::wstring name = program.program;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    const std::string manifest = Manifest(Harness::BinFolder() + program.program);
    // ExecutionLevel returns an empty string for an empty manifest too; this check tells a missing
    // program or manifest from a missing element.
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_EQ(ExecutionLevel(manifest), program.level);
    EXPECT_NE(manifest.find("<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">"), std::string::npos);
  }
  // Any other program of the folder runs as its invoker too.
  for (const std::wstring& name : Programs()) {
    // Compared without regard to case, as Windows treats file names.
    const bool listed = std::any_of(std::begin(suite), std::end(suite),
                                    [&](const auto& program) { return lstrcmpiW(program.program, name.c_str()) == 0; });
    if (!listed)
      EXPECT_EQ(ExecutionLevel(Manifest(Harness::BinFolder() + name)), "asInvoker") << std::string(name.begin(), name.end());
  }
}

}  // namespace
