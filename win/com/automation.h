#pragma once
// Automation helpers: the server's type information, IDispatch answered through it, and the
// conversions between automation values and the framework's (VARIANT_BOOL, OLE_COLOR, BSTR).
#include "win/com/com_headers.h"

#include <string>

#include "base/graphics/types.h"
#include "win/com/com_ptr.h"

namespace win::com {

// The type information of Guid from the server module's type library resource (null when the
// library or the type cannot be loaded). A dual interface gives its vtable half, so that
// ITypeInfo::Invoke calls the C++ methods.
TComPtr<ITypeInfo> ServerTypeInfo(REFGUID Guid);

inline VARIANT_BOOL ToVariantBool(bool Value) { return Value ? VARIANT_TRUE : VARIANT_FALSE; }
// Any non-zero value is True.
inline bool FromVariantBool(VARIANT_BOOL Value) { return Value != 0; }

// A framework colour as OLE_COLOR: system colours become 0x80000000 + index.
OLE_COLOR ToOleColor(TColor Value);
// An OLE_COLOR as a framework colour; false for a system colour OleTranslateColor rejects or a
// palette entry.
bool FromOleColor(OLE_COLOR Value, TColor& Out);

// An owned BSTR of a UTF-8 text, and the UTF-8 text of a BSTR (null is empty).
BSTR ToBstr(const std::string& Value);
std::string FromBstr(BSTR Value);

// IDispatch of an object whose dual interface the server's type library describes.
class TDispatchHelper {
public:
  explicit TDispatchHelper(REFIID DualIid) : iid_(DualIid) {}
  HRESULT GetTypeInfoCount(UINT* Count);
  HRESULT GetTypeInfo(UINT Index, ITypeInfo** Info);
  HRESULT GetIDsOfNames(LPOLESTR* Names, UINT Count, DISPID* Ids);
  HRESULT Invoke(void* Instance, DISPID Id, WORD Flags, DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* Excep,
                 UINT* ArgErr);
  ITypeInfo* Info();

private:
  IID iid_;
  TComPtr<ITypeInfo> info_;
};

}  // namespace win::com
