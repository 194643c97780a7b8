#pragma once
// The bodies of a dual interface's property accessors: a null out pointer is E_POINTER, a thrown
// exception a failed HRESULT (never an unwind into the caller), a value outside an enumeration
// E_INVALIDARG.
#include "win/com/com_headers.h"

#include "win/com/automation.h"
#include "win/com/com_object.h"

namespace win::com {

// *Out = Getter(), converted to the out type.
template <class T, class F>
HRESULT ReadProperty(T* Out, F Getter) {
  if (!Out) return E_POINTER;
  return Guard([&] {
    *Out = static_cast<T>(Getter());
    return S_OK;
  });
}

template <class F>
HRESULT WriteProperty(F Setter) {
  return Guard([&] {
    Setter();
    return S_OK;
  });
}

// A text property: an owned BSTR of the UTF-8 text Getter returns.
template <class F>
HRESULT ReadText(BSTR* Out, F Getter) {
  if (!Out) return E_POINTER;
  return Guard([&] {
    *Out = ToBstr(Getter());
    return *Out ? S_OK : E_OUTOFMEMORY;
  });
}

// A colour property: Setter gets the framework colour; a colour it cannot take is E_INVALIDARG.
template <class F>
HRESULT WriteColor(OLE_COLOR Value, F Setter) {
  TColor color = 0;
  if (!FromOleColor(Value, color)) return E_INVALIDARG;
  return WriteProperty([&] { Setter(color); });
}

// A flag the object only keeps (no control property behind it).
inline HRESULT ReadFlag(VARIANT_BOOL* Out, bool Flag) {
  return ReadProperty(Out, [&] { return ToVariantBool(Flag); });
}
inline HRESULT WriteFlag(VARIANT_BOOL Value, bool& Flag) {
  Flag = FromVariantBool(Value);
  return S_OK;
}

// An enumeration value from the host, checked against its range (the first value is 0).
template <class E>
bool InRange(long Value, E Last) {
  return Value >= 0 && Value <= static_cast<long>(Last);
}

// An enumeration the object only keeps.
template <class E>
HRESULT WriteEnum(E Value, E Last, E& Field) {
  if (!InRange(Value, Last)) return E_INVALIDARG;
  Field = Value;
  return S_OK;
}

}  // namespace win::com
