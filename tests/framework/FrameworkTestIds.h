// Identifiers of the framework tests' resources, shared by FrameworkTest.rc and the tests.
// Plain macros only: the resource compiler reads this file too.
#ifndef KADO_TESTS_FRAMEWORK_IDS_H
#define KADO_TESTS_FRAMEWORK_IDS_H

// Frame: title string, menu and accelerators share one id.
#define IDR_TESTFRAME       128
#define ID_TEST_MENU_ITEM   32771
#define ID_TEST_ACCEL       57680

// Dialogs: the same controls in a classic and an extended template.
#define IDD_TEST_CLASSIC    200
#define IDD_TEST_EXTENDED   201
#define IDD_MISSING         299

#define IDC_OWNERDRAW_1     1001
#define IDC_OWNERDRAW_2     1002
#define IDC_TEXT            1007

#define IDS_SHORT           300
#define IDS_MISSING         301

#endif
