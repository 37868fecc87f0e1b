#pragma once
// Resource identifiers of Transfer.exe.
#define IDD_WARNING 100
#define IDC_WARNING_TEXT 101
#define IDC_WARNING_PATH 102
