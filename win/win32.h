#pragma once
// The one place that includes <windows.h>. The Win32 headers turn many common names into A/W
// macros (DrawText, CreateWindow, LoadImage...); we always call the W functions by their full name,
// so the macros that collide with our own member names are removed here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#undef IN
#undef OUT
#undef OPTIONAL
#undef DrawText
#undef CreateWindow
#undef LoadImage
#undef LoadBitmap
#undef LoadIcon
#undef LoadCursor
#undef GetObject
#undef SetEvent
#undef GetFileSize
#undef CreateFont
#undef TextOut
#undef MessageBox
#undef GetClassName
#undef GetClassInfo
#undef RegisterClass
#undef GetMessage
#undef PostMessage
#undef SendMessage
#undef DispatchMessage
#undef PeekMessage
#undef CreateDialog
#undef FindWindow
#undef GetWindowText
#undef SetWindowText
#undef DeleteFile
#undef CopyFile
#undef MoveFile
#undef GetCurrentDirectory
#undef SetCurrentDirectory
#undef GetUserName
#undef GetCommandLine
#undef Yield
