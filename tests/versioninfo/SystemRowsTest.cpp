// The key/value rows of Tavisel.exe and the facts behind them.
#include "SystemRows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "SystemFacts.h"

namespace {

// The fields carry values that differ from one another, so two swapped rows would show. The OS
// version is not among the facts: "6,2" goes in as the second argument and must come out in the
// second row.
TEST(SystemRows, FixedKeysInOrderWithTheirUnits) {
  SystemFacts facts;
  facts.platform = L"Windows NT";
  facts.processorType = L"Intel Pentium";
  facts.processorName = L"Example CPU 3.0GHz";
  facts.memoryMB = 16384;
  facts.memoryLoad = 37;
  facts.logonUserName = L"山田";
  facts.organization = L"Quorvane";
  facts.owner = L"Owner";
  facts.productId = L"00000-000-0000000-00000";
  facts.defaultLanguage = L"日本語";
  facts.timeZone = L"東京 (標準時)";
  facts.screenWidth = 1280;
  facts.screenHeight = 1024;

  const std::vector<SystemRow> rows = SystemInfoRows(facts, L"6,2");
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"Platform", L"Windows NT"},        {L"OS Major,Minor", L"6,2"},
      {L"Processer Type", L"Intel Pentium"}, {L"CPUName", L"Example CPU 3.0GHz"},
      {L"Memory", L"16384MB"},             {L"Memory Loaded", L"37 %"},
      {L"LogonUserName", L"山田"},          {L"Company", L"Quorvane"},
      {L"Owner", L"Owner"},                {L"ProductID", L"00000-000-0000000-00000"},
      {L"DefaultLanguage", L"日本語"},      {L"TimeZone", L"東京 (標準時)"},
      {L"ScreenSize", L"1280x1024"},
  };
  // Stops the test on a wrong count, since the loop below uses one index for both vectors.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, expected[i].first) << i;
    EXPECT_EQ(rows[i].value, expected[i].second) << i;
  }
}

// A type without a name of its own comes back as its number in text, as 8664 does here.
TEST(SystemFacts, ProcessorTypeNames) {
  const std::pair<unsigned long, const wchar_t*> cases[] = {
      {386, L"Intel 386"}, {486, L"Intel 486"},     {586, L"Intel Pentium"},
      {4000, L"Mips R4000"}, {21064, L"Alpha 21064"}, {8664, L"8664"},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(ProcessorTypeName(type), name) << type;
}

// Runs against the real machine, so no values can be written down in advance. Facts that Windows
// can be asked for here are compared exactly; the others are only checked for being present or
// within range.
TEST(SystemFacts, ReadsThisMachine) {
  const SystemFacts facts = ReadSystemFacts();
  EXPECT_EQ(facts.platform, L"Windows NT");
  EXPECT_FALSE(facts.processorType.empty());
  EXPECT_GT(facts.memoryMB, 0u);
  EXPECT_LE(facts.memoryLoad, 100u);
  EXPECT_EQ(facts.screenWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(facts.screenHeight, GetSystemMetrics(SM_CYSCREEN));
  wchar_t user[256] = {};
  // Goes in as the buffer's capacity in characters, not bytes, with room for the closing null
  // included.
  DWORD size = ARRAYSIZE(user);
  ASSERT_TRUE(GetUserNameW(user, &size));
  EXPECT_EQ(facts.logonUserName, user);
  EXPECT_FALSE(facts.defaultLanguage.empty());
  EXPECT_FALSE(facts.timeZone.empty());
}

}  // namespace
