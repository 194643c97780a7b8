#pragma once
// The library's identities: the generated type library header and the registration values of its
// two controls.
#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "win/com/registration.h"

namespace panecast {

// OLEMISC_RECOMPOSEONRESIZE | CANTLINKINSIDE | INSIDEOUT | ACTIVATEWHENVISIBLE | SETCLIENTSITEFIRST,
// which every control of the library carries, plus the class's own bits.
constexpr DWORD kMiscStatusBase = 0x20191;
constexpr DWORD kFormXMiscStatus = kMiscStatusBase | 0x12000;  // simple frame, acts like a label
constexpr DWORD kLabelXMiscStatus = kMiscStatusBase;

win::com::TControlRegistration FormXRegistration();
win::com::TControlRegistration LabelXRegistration();

}  // namespace panecast
