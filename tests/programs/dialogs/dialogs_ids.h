// Control ids of DIALOGS.EXE.
#define IDC_INNER        101
// Every id in this header is distinct, so a WM_COMMAND handler can tell them apart.
#define IDC_ASK          102
#define IDC_BOX_SAME     103
#define IDC_BOX_ON_BOX   104
#define IDC_INNER_ALONE  105
#define IDC_OUTER_REPORT 200

#define IDC_NAME         301
#define IDC_INFO         302
#define IDC_INNER_REPORT 300
