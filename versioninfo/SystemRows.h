#pragma once
// The key/value rows of the version information window, in their fixed
// order: facts about the computer and its Windows.
#include <string>
#include <vector>

#include "SystemFacts.h"

struct SystemRow {
  std::wstring key;
  std::wstring value;
};

// osVersion is the OS version key ("major,minor").
std::vector<SystemRow> SystemInfoRows(const SystemFacts& facts, const std::wstring& osVersion);
