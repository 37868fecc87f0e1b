#pragma once
// The files of the suite in the program folder, as the programs start one
// another and the installer puts them there, and the arguments they are
// started with.
inline constexpr wchar_t kMonitorProgram[] = L"karumoa.exe";
inline constexpr wchar_t kTransferProgram[] = L"Transfer.exe";
inline constexpr wchar_t kSetupWizardProgram[] = L"Plandor.exe";
inline constexpr wchar_t kRestoreWizardProgram[] = L"Mendaro.exe";
inline constexpr wchar_t kRestoreProgram[] = L"Restore.exe";
inline constexpr wchar_t kVersionInfoProgram[] = L"Tavisel.exe";
inline constexpr wchar_t kReplacerProgram[] = L"Swapit.exe";
inline constexpr wchar_t kSupportLibrary[] = L"Karumoa.dll";
inline constexpr wchar_t kTerminatorLibrary[] = L"Haltor.dll";

// The installer's settings beside the programs (section "Main", "BackupFolder").
inline constexpr wchar_t kInstallIni[] = L"install.ini";

// karumoa.exe with this one argument opens its settings window at once (the
// setup wizard ends so); the wizards started from the settings window get "/MAIN".
inline constexpr wchar_t kSetupArgument[] = L"/SETUP";
inline constexpr wchar_t kMainArgument[] = L"/MAIN";
// Restore.exe with this one argument opens its window "ファイルの復元".
inline constexpr wchar_t kBrowseArgument[] = L"/BROWSE";
