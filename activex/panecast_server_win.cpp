// The four exports of Panecast.ocx and the registration of its two controls.
#include "win/com/com_headers.h"

#include <vector>

#include "activex/form_x_win.h"
#include "activex/label_x_win.h"
#include "activex/panecast_ids.h"
#include "controls/msg_dialog.h"
#include "win/ansi_codec.h"
#include "win/com/com_server.h"
#include "win/com/registration.h"

namespace panecast {

win::com::TControlRegistration FormXRegistration() {
  return {CLSID_FormX, L"Panecast.FormX", L"FormX Control", kFormXMiscStatus, 1, LIBID_Panecast, L"1.0"};
}

win::com::TControlRegistration LabelXRegistration() {
  return {CLSID_LabelX, L"Panecast.LabelX", L"LabelX Control", kLabelXMiscStatus, 2, LIBID_Panecast, L"1.0"};
}

namespace {

// The classes the library serves and registers.
struct TServedClass {
  win::com::TControlRegistration (*Registration)();
  win::com::TCreateInstance Create;
};

const std::vector<TServedClass>& ServedClasses() {
  static const std::vector<TServedClass> classes{{&FormXRegistration, &TFormX::Create},
                                                 {&LabelXRegistration, &TLabelX::Create}};
  return classes;
}

struct TServerClasses {
  TServerClasses() {
    for (const TServedClass& c : ServedClasses()) win::com::RegisterServerClass(c.Registration().Clsid, c.Create);
    // The panel's boxes are the suite's message dialog, as in the programs: the library has its
    // own copy of the message-box state, and without this its boxes would go unseen.
    controls::InstallMsgDialog();
    // The main program writes the texts of its record in the system's ANSI code page.
    base::SetAnsiCodec(win::SystemAnsiCodec());
  }
} g_classes;

}  // namespace

std::vector<win::com::TControlRegistration> Registrations() {
  std::vector<win::com::TControlRegistration> list;
  for (const TServedClass& c : ServedClasses()) list.push_back(c.Registration());
  return list;
}

}  // namespace panecast

extern "C" {

STDAPI DllGetClassObject(REFCLSID Clsid, REFIID Iid, void** Object) {
  return win::com::ServerGetClassObject(Clsid, Iid, Object);
}

STDAPI DllCanUnloadNow() { return win::com::ServerCanUnloadNow(); }

STDAPI DllRegisterServer() {
  return win::com::Guard([] {
    const std::wstring path = win::com::ServerModulePath();
    HRESULT hr = win::com::RegisterModuleTypeLib(path);
    if (FAILED(hr)) return hr;
    for (const auto& info : panecast::Registrations()) {
      hr = win::com::RegisterControl(info, path);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  });
}

STDAPI DllUnregisterServer() {
  return win::com::Guard([] {
    HRESULT result = S_OK;
    for (const auto& info : panecast::Registrations()) {
      HRESULT hr = win::com::UnregisterControl(info);
      if (FAILED(hr)) result = hr;
    }
    HRESULT hr = win::com::UnregisterModuleTypeLib(LIBID_Panecast, 1, 0);
    return FAILED(hr) ? hr : result;
  });
}

}  // extern "C"
