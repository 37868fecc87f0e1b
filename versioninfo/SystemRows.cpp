/*
 * Turns the gathered system facts into labelled text rows for display.
 */
#include "SystemRows.h"

// The order of the initializers is the order on screen. Each row holds its own copies of the
// strings, so the result may outlive facts. A 1920 by 1080 screen reads "1920x1080".
std::vector<SystemRow> SystemInfoRows(const SystemFacts& facts, const std::wstring& osVersion) {
  return {
      {L"Platform", facts.platform},
      {L"OS Major,Minor", osVersion},
      {L"Processer Type", facts.processorType},
      {L"CPUName", facts.processorName},
      {L"Memory", std::to_wstring(facts.memoryMB) + L"MB"},
      {L"Memory Loaded", std::to_wstring(facts.memoryLoad) + L" %"},
      {L"LogonUserName", facts.logonUserName},
      {L"Company", facts.organization},
      {L"Owner", facts.owner},
      {L"ProductID", facts.productId},
      {L"DefaultLanguage", facts.defaultLanguage},
      {L"TimeZone", facts.timeZone},
      {L"ScreenSize", std::to_wstring(facts.screenWidth) + L"x" + std::to_wstring(facts.screenHeight)},
  };
}
