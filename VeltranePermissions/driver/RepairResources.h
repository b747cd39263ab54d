#pragma once

// Resource ids of the permissions program, shared by its .rc file and its code.
#define IDS_REPAIR_TITLE 103
#define IDS_REPAIR_CLASS 109
#define IDI_REPAIR 129
#define IDR_REPAIR_MENU 109
#define IDR_REPAIR_ACCELERATORS 109
#define IDD_PROGRESS 131
#define IDC_PROGRESS_BAR 1000
#define IDM_EXIT 105
#define IDM_ABOUT 104
