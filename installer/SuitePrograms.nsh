; Ending the suite's running programs before setup replaces their files or the
; uninstaller removes them. Each is asked to close through Haltor.dll's
; TerminateKarumoa, which ends it by force only when its window survives the
; request; then setup waits until the process has gone, so its files are free.
; The monitor goes first: a running monitor would start a new copy worker.

!define SYNCHRONIZE 0x00100000
!define PROGRAM_END_TIMEOUT_MS 15000

!macro SUITE_PROGRAM_FUNCTIONS un
  ; Ends the programs owning the top-level window of class $0 and title $1.
  ; Leaves 1 in $2 when there was one.
  Function ${un}EndWindowProgram
    StrCpy $2 0
    StrCpy $5 0  ; the window of the previous round
    ${Do}
      System::Call 'user32::FindWindowW(w r0, w r1) p .r3'
      ${If} $3 P= 0
        ${Break}
      ${EndIf}
      ; A window that survived the last round belongs to a process that cannot be ended.
      ${If} $3 P= $5
        DetailPrint "終了できません: $1"
        ${Break}
      ${EndIf}
      StrCpy $2 1
      StrCpy $5 $3
      System::Call 'user32::GetWindowThreadProcessId(p r3, *i .r4)'
      System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r4) p .r4'
      ; The library takes ANSI texts, as its other callers pass them.
      System::Call '$PLUGINSDIR\${kTerminatorLibrary}::TerminateKarumoa(m r0, m r1) i .r6 ?u'
      ${If} $4 P<> 0
        System::Call 'kernel32::WaitForSingleObject(p r4, i ${PROGRAM_END_TIMEOUT_MS}) i'
        System::Call 'kernel32::CloseHandle(p r4)'
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; Ends the monitor and the copy worker. Leaves 1 on the stack when the monitor ran.
  Function ${un}EndSuitePrograms
    InitPluginsDir
    File "/oname=$PLUGINSDIR\${kTerminatorLibrary}" "${KARUMOA_STAGE}/${kTerminatorLibrary}"
    StrCpy $0 "${kMonitorWindowClass}"
    StrCpy $1 "${kMonitorWindowTitle}"
    Call ${un}EndWindowProgram
    Push $2
    StrCpy $0 "${kWorkerWindowClass}"
    StrCpy $1 "${kWorkerWindowTitle}"
    Call ${un}EndWindowProgram
  FunctionEnd
!macroend

!insertmacro SUITE_PROGRAM_FUNCTIONS ""
!insertmacro SUITE_PROGRAM_FUNCTIONS "un."
