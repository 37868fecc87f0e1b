; The Japanese captions of the wizard's next button ("アンインストール(&U)",
; "インストール(&I)") are wider than the buttons of the NSIS dialog: the next
; button grows to the left and the back button moves along, so no caption is
; clipped.

!define BUTTON_GROWTH_DLU 30

!macro WIDE_BUTTON_FUNCTIONS un
  ; Moves the left edge of button $0 left by $1 pixels, and its right edge by $2.
  Function ${un}MoveButtonEdges
    GetDlgItem $3 $HWNDPARENT $0
    System::Call '*(i 0, i 0, i 0, i 0) p .r9'
    System::Call 'user32::GetWindowRect(p r3, p r9)'
    System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r9, i 2)'
    System::Call '*$9(i .r4, i .r5, i .r6, i .r7)'
    System::Free $9
    IntOp $4 $4 - $1
    IntOp $6 $6 - $2
    IntOp $6 $6 - $4
    IntOp $7 $7 - $5
    ; SWP_NOZORDER | SWP_NOACTIVATE
    System::Call 'user32::SetWindowPos(p r3, p 0, i r4, i r5, i r6, i r7, i 0x14)'
  FunctionEnd

  Function ${un}WidenButtons
    System::Call '*(i 0, i 0, i ${BUTTON_GROWTH_DLU}, i 0) p .r9'
    System::Call 'user32::MapDialogRect(p $HWNDPARENT, p r9)'
    System::Call '*$9(i, i, i .r8, i)'
    System::Free $9
    StrCpy $0 1  ; next
    StrCpy $1 $8
    StrCpy $2 0
    Call ${un}MoveButtonEdges
    StrCpy $0 3  ; back
    StrCpy $1 $8
    StrCpy $2 $8
    Call ${un}MoveButtonEdges
  FunctionEnd
!macroend

!insertmacro WIDE_BUTTON_FUNCTIONS ""
!insertmacro WIDE_BUTTON_FUNCTIONS "un."
