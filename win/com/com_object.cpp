/*
 * Turns exceptions thrown inside COM method bodies into HRESULTs, with a description set as the
 * thread's error information.
 */
#include "win/com/com_object.h"

#include <exception>
#include <string>

#include "win/com/com_ptr.h"
#include "win/wide.h"

namespace win::com {

HRESULT SetComError(HRESULT Code, const wchar_t* Text) {
  TComPtr<ICreateErrorInfo> create;
  // If the error object cannot be created, Code is still returned, only without a description.
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    create->SetDescription(const_cast<LPOLESTR>(Text));
    TComPtr<IErrorInfo> info = create.As<IErrorInfo>(IID_IErrorInfo);
    if (info) SetErrorInfo(0, info.Get());
  }
  return Code;
}

HRESULT GuardCall(HRESULT (*Thunk)(void*), void* Context) {
  try {
    return Thunk(Context);
  } catch (const std::bad_alloc&) {
    return SetComError(E_OUTOFMEMORY, L"Out of memory.");
  } catch (const std::exception& e) {
    std::wstring text = Wide(e.what());
    return SetComError(E_FAIL, text.c_str());
  } catch (...) {
    return SetComError(E_FAIL, L"An unknown error occurred.");
  }
}

}  // namespace win::com
