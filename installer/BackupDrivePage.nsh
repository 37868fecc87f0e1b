; The backup destination that setup writes into install.ini, where the
; monitor's first run and the wizards find it: a drive chosen on the page
; (fixed disks other than the system drive), "後で選ぶ" (empty: the first run
; asks), or /BACKUP= on the command line. A destination already chosen in an
; installed install.ini is kept, and the page is not shown then.

!define BACKUP_LATER "後で選ぶ"

Var BackupOptionGiven    ; 1 when /BACKUP= was on the command line
Var BackupPageChosen     ; 1 once the page decided
Var BackupDestination    ; what install.ini gets
Var BackupDriveRoots     ; the drives offered, "D:\E:\..." (three characters each)
Var BackupDriveList      ; the page's list box
Var SystemDriveRoot

Function ReadBackupOption
  StrCpy $BackupOptionGiven 0
  StrCpy $BackupPageChosen 0
  StrCpy $BackupDestination ""
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/BACKUP=" $1
  ${IfNot} ${Errors}
    StrCpy $BackupOptionGiven 1
    StrCpy $BackupDestination $1
    ; Paths are built on it with a trailing backslash.
    ${If} $BackupDestination != ""
      StrCpy $2 $BackupDestination 1 -1
      ${If} $2 != "\"
        StrCpy $BackupDestination "$BackupDestination\"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; The destination of the installed install.ini in $0, empty when none was chosen.
Function ReadKeptDestination
  ClearErrors
  ReadINIStr $0 "$INSTDIR\${kInstallIni}" "Main" "BackupFolder"
FunctionEnd

Function CollectBackupDrive
  ${If} $9 != $SystemDriveRoot
    StrCpy $BackupDriveRoots "$BackupDriveRoots$9"
  ${EndIf}
  Push $0
FunctionEnd

; Fixed disks other than the one Windows is on, into $BackupDriveRoots.
Function FindBackupDrives
  StrCpy $BackupDriveRoots ""
  StrCpy $SystemDriveRoot $WINDIR 3
  ${GetDrives} "HDD" "CollectBackupDrive"
FunctionEnd

; The list line of drive root $0: its name and free space.
Function DriveDescription
  System::Call 'kernel32::GetVolumeInformationW(w r0, w .r1, i ${NSIS_MAX_STRLEN}, p 0, p 0, p 0, p 0, i 0) i .r2'
  ${If} $2 = 0
  ${OrIf} $1 == ""
    StrCpy $1 "ローカル ディスク"
  ${EndIf}
  StrCpy $3 $0 2
  ${DriveSpace} $0 "/D=F /S=M" $2
  ${If} $2 >= 1024
    IntOp $2 $2 / 1024
    StrCpy $2 "$2 GB"
  ${Else}
    StrCpy $2 "$2 MB"
  ${EndIf}
  StrCpy $0 "$1 ($3)    空き $2"
FunctionEnd

Function BackupDrivePageShow
  ${If} $BackupOptionGiven == 1
    Abort
  ${EndIf}
  Call ReadKeptDestination
  ${If} $0 != ""
    Abort
  ${EndIf}

  !insertmacro MUI_HEADER_TEXT "バックアップ先の選択" "カルモアがバックアップを保存するドライブを選んでください。"
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  Call FindBackupDrives
  StrCpy $0 $SystemDriveRoot 2
  ${NSD_CreateLabel} 0 0 100% 40u "バックアップは選んだドライブの「karumoa」フォルダに保存されます。Windows のあるドライブ ($0) は選べません。$\r$\n$\r$\n「${BACKUP_LATER}」にすると、カルモアを初めて起動したときにドライブを選びます。"
  Pop $0
  ${NSD_CreateListBox} 0 44u 100% 84u ""
  Pop $BackupDriveList

  StrCpy $4 0
  StrLen $5 $BackupDriveRoots
  ${DoWhile} $4 < $5
    StrCpy $0 $BackupDriveRoots 3 $4
    Call DriveDescription
    ${NSD_LB_AddString} $BackupDriveList $0
    IntOp $4 $4 + 3
  ${Loop}
  ${NSD_LB_AddString} $BackupDriveList "${BACKUP_LATER}"
  ; The first drive, or "後で選ぶ" when there is none.
  SendMessage $BackupDriveList ${LB_SETCURSEL} 0 0
  nsDialogs::Show
FunctionEnd

Function BackupDrivePageLeave
  SendMessage $BackupDriveList ${LB_GETCURSEL} 0 0 $0
  StrLen $1 $BackupDriveRoots
  IntOp $0 $0 * 3
  StrCpy $BackupDestination ""
  ${If} $0 >= 0
  ${AndIf} $0 < $1
    StrCpy $BackupDestination $BackupDriveRoots 3 $0
  ${EndIf}
  StrCpy $BackupPageChosen 1
FunctionEnd

; install.ini: /BACKUP= when given, else the installed destination is kept,
; else the page's choice, else (silent) the first drive the page would offer.
Function WriteInstallIni
  ${If} $BackupOptionGiven != 1
    Call ReadKeptDestination
    ${If} $0 != ""
      DetailPrint "バックアップ先はこれまでのまま: $0"
      Return
    ${EndIf}
    ${If} $BackupPageChosen != 1
      Call FindBackupDrives
      StrCpy $BackupDestination $BackupDriveRoots 3
    ${EndIf}
  ${EndIf}
  ; A new file is written in the system code page, as the programs read it.
  WriteINIStr "$INSTDIR\${kInstallIni}" "Main" "BackupFolder" "$BackupDestination"
  ${If} $BackupDestination == ""
    DetailPrint "バックアップ先: ${BACKUP_LATER}"
  ${Else}
    DetailPrint "バックアップ先: $BackupDestination"
  ${EndIf}
FunctionEnd
