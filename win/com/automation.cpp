/*
 * Loads type information from the server module's own type library and answers IDispatch calls
 * through it. Also converts colours and strings between the framework's forms and automation's.
 * TDispatchHelper fetches its type information on first use and forwards name lookups and
 * invocations to it.
 */
#include "win/com/automation.h"

#include "win/com/com_server.h"
#include "win/wide.h"

namespace win::com {

TComPtr<ITypeInfo> ServerTypeInfo(REFGUID Guid) {
  TComPtr<ITypeLib> lib;
  // REGKIND_NONE loads the library from the module file without registering it.
  if (FAILED(LoadTypeLibEx(ServerModulePath().c_str(), REGKIND_NONE, lib.Put()))) return {};
  TComPtr<ITypeInfo> info;
  if (FAILED(lib->GetTypeInfoOfGuid(Guid, info.Put()))) return {};
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(info->GetTypeAttr(&attr))) {
    bool dual = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);
    HREFTYPE vtable = 0;
    TComPtr<ITypeInfo> half;
    // For a dual dispinterface, implementation type index -1 refers to its vtable interface. If
    // that lookup fails, the dispinterface's own info is returned.
    if (dual && SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable)) &&
        SUCCEEDED(info->GetRefTypeInfo(vtable, half.Put())))
      return half;
  }
  return info;
}

OLE_COLOR ToOleColor(TColor Value) {
  // A system colour keeps the index from its low byte, so the marker plus index 5 becomes
  // 0x80000005; any other colour loses its top byte.
  if ((static_cast<uint32_t>(Value) & 0xFF000000u) == static_cast<uint32_t>(kSystemColorMarker))
    return 0x80000000u | (static_cast<uint32_t>(Value) & 0xFFu);
  return static_cast<OLE_COLOR>(Value) & 0x00FFFFFFu;
}

bool FromOleColor(OLE_COLOR Value, TColor& Out) {
  switch (Value >> 24) {
    case 0x00: Out = static_cast<TColor>(Value); return true;
    case 0x80: {
      COLORREF rgb = 0;
      // OleTranslateColor is used here only to reject bad indexes; its RGB result is discarded and
      // the framework's own system colour is stored instead.
      if (FAILED(OleTranslateColor(Value, nullptr, &rgb))) return false;
      Out = SystemColor(static_cast<int>(Value & 0xFF));
      return true;
    }
    default: return false;
  }
}

BSTR ToBstr(const std::string& Value) {
  std::wstring wide = Wide(Value);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string FromBstr(BSTR Value) {
  if (!Value) return {};
  return Utf8(std::wstring_view(Value, SysStringLen(Value)));
}

ITypeInfo* TDispatchHelper::Info() {
  // A failed load leaves info_ null, so each later call tries the load again.
  if (!info_) info_ = ServerTypeInfo(iid_);
  return info_.Get();
}

HRESULT TDispatchHelper::GetTypeInfoCount(UINT* Count) {
  if (!Count) return E_POINTER;
  *Count = Info() ? 1 : 0;
  return S_OK;
}

HRESULT TDispatchHelper::GetTypeInfo(UINT Index, ITypeInfo** Result) {
  if (!Result) return E_POINTER;
  *Result = nullptr;
  if (Index != 0) return DISP_E_BADINDEX;
  if (!Info()) return TYPE_E_CANTLOADLIBRARY;
  *Result = Info();
  (*Result)->AddRef();
  return S_OK;
}

HRESULT TDispatchHelper::GetIDsOfNames(LPOLESTR* Names, UINT Count, DISPID* Ids) {
  if (!Info()) return TYPE_E_CANTLOADLIBRARY;
  return DispGetIDsOfNames(Info(), Names, Count, Ids);
}

HRESULT TDispatchHelper::Invoke(void* Instance, DISPID Id, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                                EXCEPINFO* Excep, UINT* ArgErr) {
  if (!Info()) return TYPE_E_CANTLOADLIBRARY;
  // Clears error information left over from earlier calls, so a failure reports only what this
  // invocation sets.
  SetErrorInfo(0, nullptr);
  return Info()->Invoke(Instance, Id, Flags, Params, Result, Excep, ArgErr);
}

}  // namespace win::com
