#pragma once
// Resource numbers of karumoa.exe.

// The program's icon (the lowest number, so the shell shows it for the file).
#define IDI_KARUMOA 1

// Tray images: monitoring, stopped, copying; then the frames of the attention animation.
#define IDI_TRAY_WATCH 101
#define IDI_TRAY_STOP 102
#define IDI_TRAY_COPY 103
#define IDI_TRAY_ALERT1 104
#define IDI_TRAY_ALERT2 105

// Settings window pictures, in the order of the toolbar image list (0-9).
#define IDI_TB_NOW 201
#define IDI_TB_OPTION 202
#define IDI_TB_WIZARD 203
#define IDI_TB_OPTIMIZE 204
#define IDI_TB_HELP 205
#define IDI_PN_FILES 206
#define IDI_PN_DRIVE 207
#define IDI_PN_FOLDERS 208
#define IDI_PN_BROWSER 209
#define IDI_PN_MAIL 210

// The optimizer's row states: working, done, failed.
#define IDI_OPT_WORKING 301
#define IDI_OPT_DONE 302
#define IDI_OPT_FAILED 303
