// Identifiers of the tray program's resources, shared by Kado.rc and the C++ sources.
// Plain macros only: the resource compiler reads this file too.
#ifndef KADO_TRAY_RES_RESOURCE_H
#define KADO_TRAY_RES_RESOURCE_H

// Dialog templates.
#define IDD_ABOUTBOX            125
#define IDD_KADO_DIALOG         126
#define IDD_SWITCHOFF_DIALOG    127

// Main frame: menu, accelerators, icon and title string all share this id,
// because the frame is loaded with one id for all four.
#define IDR_MAINFRAME           128

// Captions of the radio dialogs.
#define IDS_CAPTION_ALL_OFF     131
#define IDS_CAPTION_WLAN_ON     133
#define IDS_CAPTION_BT_ON       135
#define IDS_CAPTION_WLAN_OFF    158
#define IDS_CAPTION_BT_OFF      159

// Selection dialog caption line: a choice that is not the present state ...
#define IDS_CHANGE_BOTH_ON      137
#define IDS_CHANGE_WLAN_ON      139
#define IDS_CHANGE_BT_ON        141
// ... and the one that is.
#define IDS_CURRENT_BOTH_ON     154
#define IDS_CURRENT_WLAN_ON     155
#define IDS_CURRENT_BT_ON       156

// Names the pop-ups and the switch-off button give assistive technology (the selection
// buttons are named by their caption lines).
#define IDS_NAME_SELECTION      160
#define IDS_NAME_SWITCH_OFF     161
#define IDS_NAME_ALL_OFF        162
#define IDS_NAME_WLAN_OFF       163
#define IDS_NAME_BT_OFF         164

// Tray states. Each state's icon and tip share one id, so the tray icon
// loads both with the same number.
#define IDI_BOTH_ON             143
#define IDI_BOTH_OFF            144
#define IDI_BT_ON               145
#define IDI_BT_OFF              146
#define IDI_WLAN_ON             147
#define IDI_WLAN_OFF            148
#define IDS_TIP_BOTH_ON         IDI_BOTH_ON
#define IDS_TIP_BOTH_OFF        IDI_BOTH_OFF
#define IDS_TIP_BT_ON           IDI_BT_ON
#define IDS_TIP_BT_OFF          IDI_BT_OFF
#define IDS_TIP_WLAN_ON         IDI_WLAN_ON
#define IDS_TIP_WLAN_OFF        IDI_WLAN_OFF

// Skin archive, resource type "TAR" (looked up by name, case-insensitively).
#define IDR_SKIN_TAR            149

// Button tooltips (two lines each).
#define IDS_HINT_BOTH_ON        150
#define IDS_HINT_WLAN_ON        151
#define IDS_HINT_BT_ON          152
#define IDS_HINT_ALL_OFF        153

// Controls. The dialogs address their buttons only by these ids.
#define IDC_BTN_BOTH_ON         1001
#define IDC_BTN_WLAN_ON         1002
#define IDC_BTN_BT_ON           1003
#define IDC_BTN_SWITCH_OFF      1005
#define IDC_ABOUT_VERSION       1007
#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif

// Menu command of the program's own.
#define ID_OPTION               32771

// The framework's standard command ids: the menu's About and Exit, and the
// editing keys of the frame's accelerator table.
#define ID_EDIT_COPY            57634
#define ID_EDIT_CUT             57635
#define ID_EDIT_PASTE           57637
#define ID_EDIT_UNDO            57643
#define ID_APP_ABOUT            57664
#define ID_APP_EXIT             57665
#define ID_NEXT_PANE            57680
#define ID_PREV_PANE            57681

// The application title. framework/CWinApp.h declares it for C++ as an
// enumerator, which a macro of the same name would break, so it is a macro
// only while the resource compiler reads this file.
#ifdef RC_INVOKED
#define AFX_IDS_APP_TITLE       57344
#endif

#endif
