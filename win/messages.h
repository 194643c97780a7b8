#pragma once
// Window messages as the framework passes them around, and the framework's own control messages
// (CM_*: notifications between controls; CN_*: notifications reflected back to the child control
// that caused them).
#include <cstdint>

#include "win/win32.h"

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Control messages. $B002 is left free: the labels send it as their own selection notice.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 0x10;
constexpr UINT CM_COLORCHANGED = CM_BASE + 0x11;
constexpr UINT CM_FONTCHANGED = CM_BASE + 0x12;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 0x13;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 0x14;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 0x15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 0x16;
constexpr UINT CM_MOUSEENTER = CM_BASE + 0x17;  // LParam: the mouse position in the control (MakeXY)
constexpr UINT CM_MOUSELEAVE = CM_BASE + 0x18;
constexpr UINT CM_HINTSHOW = CM_BASE + 0x19;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 0x1A;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x1B;
constexpr UINT CM_RELEASE = CM_BASE + 0x1C;
constexpr UINT CM_CHANGED = CM_BASE + 0x1D;  // LParam: the control that changed
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 0x1E;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 0x1F;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 0x20;  // WParam: control, LParam: inserting
constexpr UINT CM_DIALOGKEY = CM_BASE + 0x21;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 0x22;
constexpr UINT CM_INVOKEHELP = CM_BASE + 0x23;
// Asked before Enter, Escape or Tab goes to the form (default and cancel buttons, the next
// control): a control that takes this key itself now (WParam) answers non-zero. The system's
// WM_GETDLGCODE cannot tell, asked without the key's message.
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 0x24;
// Alt and a character (WParam, UTF-16) pressed in a form, broadcast to its controls: the control
// whose caption underlines that character acts (a button clicks) and answers non-zero.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 0x25;

// Reflected notifications: the parent sends CN_BASE + the original message to the child.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;

inline int MsgX(LPARAM l) { return static_cast<short>(LOWORD(l)); }
inline int MsgY(LPARAM l) { return static_cast<short>(HIWORD(l)); }
inline LPARAM MakeXY(int x, int y) {
  return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(x)) |
                             (static_cast<DWORD>(static_cast<WORD>(y)) << 16));
}
