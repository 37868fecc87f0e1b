; カルモア setup: a 64-bit Japanese installer that puts every program of the
; suite into one program folder, writes what the monitor checks when it starts
; (installation marker, install.ini, version value) and starts the monitor at
; log-on. Its uninstaller removes all of that again and nothing of the user's
; data: settings, spool, log and backups stay.
;
; Built by installer/CMakeLists.txt (target KarumoaSetup), which passes
; KARUMOA_GENERATED, the folder of Build.nsh, Contracts.nsh (the names of
; programs, windows and registry keys that the programs agree on) and Files.nsh.
;
; Command line, besides NSIS's own /S (silent) and /D=folder:
;   /BACKUP=D:\   backup destination for install.ini; empty leaves the choice
;                 to the monitor's first run. Without it a silent install keeps
;                 the destination already chosen, or takes the first fixed
;                 disk other than the system drive.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "${KARUMOA_GENERATED}/Build.nsh"
!include "${KARUMOA_GENERATED}/Contracts.nsh"
!include "${KARUMOA_GENERATED}/Files.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define UNINSTALLER "uninstall.exe"
!define START_MENU "$SMPROGRAMS\${KARUMOA_PRODUCT}"

Name "${KARUMOA_PRODUCT}"
OutFile "${KARUMOA_SETUP_FILE}"
InstallDir "$PROGRAMFILES64\Quorvane\karumoa"
; An upgrade goes where the installed version is.
InstallDirRegKey HKLM "${kUninstallKey}" "InstallLocation"
BrandingText "${KARUMOA_PRODUCT} ${KARUMOA_VERSION}"
ShowInstDetails show
ShowUninstDetails show
; A file in use is retried or the setup is cancelled, never skipped.
AllowSkipFiles off

VIProductVersion "${KARUMOA_VERSION}"
VIFileVersion "${KARUMOA_VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "${KARUMOA_PRODUCT}"
VIAddVersionKey /LANG=1041 "CompanyName" "${KARUMOA_PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${KARUMOA_PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${KARUMOA_VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${KARUMOA_VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) ${KARUMOA_PUBLISHER}"

Var MonitorWasRunning  ; 1 when setup ended a running monitor: it is started again

!define MUI_ICON "${KARUMOA_ICON}"
!define MUI_UNICON "${KARUMOA_ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "res/wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "res/wizard.bmp"
!define MUI_ABORTWARNING
!define MUI_CUSTOMFUNCTION_GUIINIT WidenButtons
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.WidenButtons
UninstallButtonText "アンインストール(&U)"

!define MUI_LICENSEPAGE_TEXT_TOP "インストールを続ける前に、次の使用許諾契約書をお読みください。"
!insertmacro MUI_PAGE_LICENSE "License.txt"
!insertmacro MUI_PAGE_DIRECTORY
Page custom BackupDrivePageShow BackupDrivePageLeave
; The details stay on screen until the user goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "カルモアを起動する"
!define MUI_FINISHPAGE_RUN_FUNCTION StartMonitor
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "カルモアのプログラム、スタート メニューの項目と自動起動を削除します。$\r$\n設定ファイル、スプール、ログとバックアップは削除しません。"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "フォルダ:"
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Japanese"

!include "SuitePrograms.nsh"
!include "WideButtons.nsh"
!include "BackupDrivePage.nsh"

Function .onInit
  SetRegView 64
  SetShellVarContext all
  StrCpy $MonitorWasRunning 0
  Call ReadBackupOption
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "${KARUMOA_PRODUCT}" SectionMain
  SectionIn RO
  DetailPrint "実行中のカルモアを終了しています"
  Call EndSuitePrograms
  Pop $MonitorWasRunning

  SetOutPath "$INSTDIR"
  SetOverwrite on
  !insertmacro KARUMOA_INSTALL_FILES
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  Call WriteInstallIni

  ; What the monitor checks when it starts, in the native (64-bit) view.
  WriteRegStr HKLM "${kProductKey}" "${kInstallValue}" "${kInstalledMark}"
  WriteRegStr HKLM "${kVersionKey}" "${kVersionValue}" "${KARUMOA_VERSION}"
  ; Every user's log-on starts the monitor in the notification area.
  WriteRegStr HKLM "${kLogonStartKey}" "${kLogonStartValue}" '"$INSTDIR\${kMonitorProgram}" /S'

  Call CreateStartMenu
  Call WriteUninstallEntry
SectionEnd

Function CreateStartMenu
  CreateDirectory "${START_MENU}"
  CreateShortCut "${START_MENU}\カルモア.lnk" "$INSTDIR\${kMonitorProgram}"
  ; The wizards are listed once the build makes them.
  !if /FileExists "${KARUMOA_STAGE}/${kSetupWizardProgram}"
    CreateShortCut "${START_MENU}\設定ウィザード.lnk" "$INSTDIR\${kSetupWizardProgram}"
  !endif
  !if /FileExists "${KARUMOA_STAGE}/${kRestoreWizardProgram}"
    CreateShortCut "${START_MENU}\復元ウィザード.lnk" "$INSTDIR\${kRestoreWizardProgram}"
  !endif
  CreateShortCut "${START_MENU}\カルモア ヘルプ.lnk" "$INSTDIR\karumoa.chm"
  CreateShortCut "${START_MENU}\カルモアのアンインストール.lnk" "$INSTDIR\${UNINSTALLER}"
FunctionEnd

; The entry of the list of installed programs.
Function WriteUninstallEntry
  WriteRegStr HKLM "${kUninstallKey}" "DisplayName" "${KARUMOA_PRODUCT}"
  WriteRegStr HKLM "${kUninstallKey}" "DisplayVersion" "${KARUMOA_VERSION}"
  WriteRegStr HKLM "${kUninstallKey}" "Publisher" "${KARUMOA_PUBLISHER}"
  WriteRegStr HKLM "${kUninstallKey}" "DisplayIcon" "$INSTDIR\${kMonitorProgram},0"
  WriteRegStr HKLM "${kUninstallKey}" "URLInfoAbout" "${KARUMOA_HOME_PAGE}"
  WriteRegStr HKLM "${kUninstallKey}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${kUninstallKey}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${kUninstallKey}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${kUninstallKey}" "NoModify" 1
  WriteRegDWORD HKLM "${kUninstallKey}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${kUninstallKey}" "EstimatedSize" $0
FunctionEnd

; A silent upgrade leaves the monitor running as it found it.
Function .onInstSuccess
  ${If} ${Silent}
  ${AndIf} $MonitorWasRunning == 1
    Call StartMonitor
  ${EndIf}
FunctionEnd

; Started through the shell, so the monitor runs with the user's own rights,
; not with the raised rights of setup.
Function StartMonitor
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${kMonitorProgram}"'
FunctionEnd

Section "Uninstall"
  DetailPrint "実行中のカルモアを終了しています"
  Call un.EndSuitePrograms
  Pop $0

  !insertmacro KARUMOA_REMOVE_FILES
  ; Written by setup and by the monitor's first run.
  Delete /REBOOTOK "$INSTDIR\${kInstallIni}"
  Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
  RMDir /REBOOTOK "$INSTDIR"
  ; The maker's folder goes with its last product.
  ${If} "$INSTDIR" == "$PROGRAMFILES64\Quorvane\karumoa"
    RMDir "$PROGRAMFILES64\Quorvane"
  ${EndIf}

  DeleteRegValue HKLM "${kProductKey}" "${kInstallValue}"
  DeleteRegKey /ifempty HKLM "${kProductKey}"
  DeleteRegValue HKLM "${kVersionKey}" "${kVersionValue}"
  DeleteRegKey /ifempty HKLM "${kVersionKey}"
  DeleteRegValue HKLM "${kLogonStartKey}" "${kLogonStartValue}"

  Delete "${START_MENU}\カルモア.lnk"
  Delete "${START_MENU}\設定ウィザード.lnk"
  Delete "${START_MENU}\復元ウィザード.lnk"
  Delete "${START_MENU}\カルモア ヘルプ.lnk"
  Delete "${START_MENU}\カルモアのアンインストール.lnk"
  RMDir "${START_MENU}"

  DeleteRegKey HKLM "${kUninstallKey}"
SectionEnd
