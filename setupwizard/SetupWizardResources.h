#pragma once
// Resource ids of Plandor.exe.
#define IDI_PLANDOR 1
