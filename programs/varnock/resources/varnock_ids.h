// Control identifiers of Varnock's dialog templates: varnock.rc uses them, and so may the
// program. Only the controls that the program addresses have names; the panels, lines and
// fixed texts keep their plain numbers in the script.
#pragma once

// Main window (MAINWNDW)
#define IDC_BACKUP_DIR 209  // the backup-directory chooser, a simple combo box
#define IDC_SAVE_SETTINGS 211
#define IDC_OPTIMIZE_FILES 212
#define IDC_EDIT_FILES 239
#define IDC_VIEW_FILES 121
#define IDC_BACKUP 203
#define IDC_COMPARE 208
#define IDC_RESTORE 204
#define IDC_HELP 205
#define IDC_ABOUT 202
#define IDC_EXIT 201
#define IDC_BACKUP_DATE 117  // the date/time of the backup found

// Compare file description (DESCIPTION)
#define IDC_DESCRIPTION 301
#define IDC_COMPARE_NAME 302

// Compare files (COMPAREFILESDLG): the two status lines of a comparison run
#define IDC_STATUS_LINE1 600
#define IDC_STATUS_LINE2 601

// View/Edit Compare Files (LISTFILESDLG)
#define IDC_COMPARE_FILES 101
