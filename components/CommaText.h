#pragma once
// Comma texts as the suite's lists are stored and exchanged: items separated
// by commas, double quotes group an item ("" inside quotes is one quote), and
// unquoted blanks also separate items.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::wstring> SplitCommaText(std::wstring_view text);

// Joins items with ","; an item holding a blank, a comma, a quote or a control
// character is enclosed in quotes. With alwaysQuote every item is enclosed.
std::wstring JoinCommaText(const std::vector<std::wstring>& items, bool alwaysQuote = false);
std::wstring QuoteItem(std::wstring_view item);
