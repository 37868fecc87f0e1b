#pragma once
// Resource ids of Restore.exe (Restore.rc).
#define IDI_RESTORE 1
