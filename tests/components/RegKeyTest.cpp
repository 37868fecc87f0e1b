#include "RegKey.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A machine-wide key of this test process alone, in both registry views.
class RegistryViews : public testing::Test {
 protected:
  const std::wstring path = L"Software\\KarumoaRegKeyTest" + std::to_wstring(GetCurrentProcessId());

  void TearDown() override {
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
      RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);
  }

  void Set(REGSAM view, const std::optional<std::wstring>& value) {
    RegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, path, KEY_READ | KEY_WRITE | view));
    if (value) ASSERT_TRUE(key.WriteString(L"install", *value));
    else key.DeleteValue(L"install");
  }
};

}  // namespace

// A 32-bit installer writes to the 32-bit view; the 64-bit view comes first.
TEST_F(RegistryViews, TheSixtyFourBitViewFirstThenTheThirtyTwoBitView) {
  const struct {
    std::optional<std::wstring> view64, view32, read;
  } cases[] = {
      {L"Y", std::nullopt, L"Y"},
      {std::nullopt, L"Y", L"Y"},
      {L"N", L"Y", L"N"},
      {L"", L"Y", L""},  // an empty value is a value
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Set(KEY_WOW64_64KEY, c.view64);
    Set(KEY_WOW64_32KEY, c.view32);
    EXPECT_EQ(ReadStringOfEitherView(HKEY_LOCAL_MACHINE, path, L"install"), c.read)
        << c.view64.value_or(L"-") << " " << c.view32.value_or(L"-");
  }
  EXPECT_EQ(ReadStringOfEitherView(HKEY_LOCAL_MACHINE, path + L"\\missing", L"install"), std::nullopt);
}
