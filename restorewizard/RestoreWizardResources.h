#pragma once
// Resource numbers of Mendaro.exe.

// The program's icon and the logo of the header (the lowest number, so the shell shows it for the file).
#define IDI_MENDARO 1

// Group pictures of the first page: mail, browser, folders and files, network.
#define IDI_GRP_MAIL 101
#define IDI_GRP_BROWSER 102
#define IDI_GRP_FOLDERS 103
#define IDI_GRP_NETWORK 104

// Result list states: running, done, failed (image indexes 0-2).
#define IDI_ST_RUN 201
#define IDI_ST_DONE 202
#define IDI_ST_FAILED 203
