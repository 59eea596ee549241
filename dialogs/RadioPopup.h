#pragma once
// What the two radio pop-ups do alike: their tooltip, pointer tracking, caption line,
// centring, names for assistive technology, help, and the refresh request to the tray
// program's frame.
#include <windows.h>
#include <gdiplus.h>

#include "framework/CString.h"
#include "framework/CToolTipCtrl.h"
#include "framework/CWnd.h"

// Tooltips wrap at this width, so a two-line tip shows on two lines.
enum : int { POPUP_TIP_WIDTH = 260 };
// A pop-up left alone closes after this long, unless the user asked Windows to keep
// notifications longer than its default (5 s): then after the user's time.
enum : UINT { POPUP_AUTO_CLOSE_MS = 4000, POPUP_DEFAULT_MESSAGE_SECONDS = 5 };

// The user's time for notifications (SPI_GETMESSAGEDURATION), in seconds; false when the
// system keeps none.
using MessageDurationQuery = bool (*)(ULONG& seconds);
// Replaces the system's query, for tests; null restores it.
void SetMessageDurationQueryForTesting(MessageDurationQuery query);
// How long a pop-up left alone stays open, in milliseconds.
UINT PopupAutoCloseMs();

// Registers tool with the tip text of string id; scratch holds the text while the control
// copies it. oneLine joins the text's lines with blanks: a tip control without a maximum
// width shows a single line on Windows, but Wine's breaks it at every line feed.
void AddPopupTip(CToolTipCtrl& tooltip, CString& scratch, CWnd& tool, UINT id, bool oneLine = false);

// Names window for assistive technology with the text of string id. Screen readers read a
// window's text as its name; the pop-ups have no caption and their buttons are owner-drawn,
// so the text is never drawn. Set it while the pop-up is hidden: a visible button clears
// its text area when the text changes.
void SetAccessibleName(HWND window, UINT id);

// The count-down that closes a pop-up left alone, on the pop-up's own timer, and the
// pointer tracking that holds it: every pointer movement over the pop-up or its buttons
// stops it, the pointer leaving the pop-up's own area starts it again from the full time.
// The two pop-ups differ only in the timer id.
//
// Starts the count-down from the full time (PopupAutoCloseMs, read afresh each time, so a
// changed setting counts from the next start).
void RestartAutoClose(HWND popup, UINT_PTR timerId);
// WM_NCHITTEST, and every WM_MOUSEMOVE taken from the queue: the pointer is over the pop-up.
void StopAutoClose(HWND popup, UINT_PTR timerId);
// WM_MOUSEMOVE: arms hover and leave tracking once, when the pointer first moves over it.
void TrackPointer(HWND popup, bool& tracking);
// WM_MOUSELEAVE: tracking is cleared and the count-down restarted.
void PointerLeft(HWND popup, UINT_PTR timerId, bool& tracking);
// Every message taken from the queue: a button's WM_MOUSELEAVE restarts the count-down when
// the pointer is no longer over the pop-up. Each button tracks the pointer for its own
// hover look, which ends the pop-up's tracking, so a pointer that reached a button without
// moving over the background and leaves the pop-up from there is seen only here.
void ButtonPointerLeft(HWND popup, UINT_PTR timerId, const MSG& msg);

// Paints background 1:1 and, when layout is given, caption as white filled text centred on
// the layout point (the top centre of the text).
void PaintPopup(HWND popup, Gdiplus::Image* background, UINT width, UINT height,
                const CString& caption, const Gdiplus::PointF* layout);

// Moves the window to the middle of the screen, keeping its size and Z order.
void CenterOnScreen(HWND popup);

// Asks the tray program's frame, if there is one, to read the radios again; returns once
// it has.
void RequestStatusRefresh();
