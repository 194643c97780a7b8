#pragma once
// Writes and removes the registry entries of the server's controls and its type library, under
// HKEY_CLASSES_ROOT only (COM under Wine does not see per-user classes), and nothing else.
#include "win/com/com_headers.h"

#include <string>

namespace win::com {

struct TControlRegistration {
  CLSID Clsid;
  std::wstring ProgId;       // "Library.Class"
  std::wstring Description;  // the class key's default value
  DWORD MiscStatus = 0;
  int ToolboxBitmap = 0;  // bitmap resource number in the server module
  GUID TypeLibId;
  std::wstring Version;  // "1.0"
};

std::wstring GuidText(REFGUID Guid);

// Writes CLSID\{...} (InprocServer32 with the module's DOS path and "Apartment", Control,
// MiscStatus, ToolboxBitmap32, TypeLib, Version, ProgID) and the ProgID key pointing back.
HRESULT RegisterControl(const TControlRegistration& Info, const std::wstring& ModulePath);
// Removes the class key, and the ProgID key only while it still names this class.
HRESULT UnregisterControl(const TControlRegistration& Info);

// Registers the type library resource 1 of the module, and removes it again.
HRESULT RegisterModuleTypeLib(const std::wstring& ModulePath);
HRESULT UnregisterModuleTypeLib(REFGUID LibId, WORD Major, WORD Minor);

}  // namespace win::com
