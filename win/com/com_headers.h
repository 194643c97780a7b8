#pragma once
// The COM and OLE headers, after the framework's Windows header (so that the names the Win32
// macros would rename, such as GetClassInfo, stay the interfaces' own).
#include "win/win32.h"

#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>
