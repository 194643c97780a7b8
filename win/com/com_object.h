#pragma once
// TComObject: the reference-counted base of the server's objects. It answers QueryInterface from
// its list of interfaces (IUnknown from the first), counts itself as a live object of the server,
// and frees itself at the last Release. Guard turns a C++ exception into a failed HRESULT with
// the error text set for the caller, so no exception crosses a COM boundary.
#include "win/com/com_headers.h"

#include <atomic>
#include <new>
#include <utility>

#include "win/com/com_server.h"

namespace win::com {

// Sets the caller's error information (text and source) and returns Code.
HRESULT SetComError(HRESULT Code, const wchar_t* Text);

// Runs F (returning an HRESULT) and turns any exception into E_OUTOFMEMORY or E_FAIL with the
// exception's text as the error information.
HRESULT GuardCall(HRESULT (*Thunk)(void*), void* Context);
template <class F>
HRESULT Guard(F&& Body) {
  return GuardCall([](void* c) -> HRESULT { return (*static_cast<F*>(c))(); }, &Body);
}

// Creates a COM object with a reference count of 1 (null when memory runs out).
template <class T, class... Args>
T* MakeComObject(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Creates T and answers its interface Iid (a class factory's create call); the caller holds the
// only reference.
template <class T>
HRESULT CreateComObject(REFIID Iid, void** Object) {
  T* object = MakeComObject<T>();
  if (!object) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(Iid, Object);
  object->Release();
  return hr;
}

template <class First, class... Rest>
class TComObject : public First, public Rest... {
public:
  TComObject() = default;
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;
  virtual ~TComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (IsEqualIID(Iid, IID_IUnknown))
      *Object = static_cast<IUnknown*>(static_cast<First*>(this));
    else
      FindInterface<First, Rest...>(Iid, Object);
    if (!*Object) *Object = QueryExtra(Iid);
    if (!*Object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (n == 0) {
      // A reference taken and dropped while the destructor runs (an event fired on the way
      // out) must not free the object a second time.
      refs_ = 1;
      delete this;
    }
    return n;
  }

protected:
  // Interfaces a derived class answers beyond the list (no AddRef; null when none).
  virtual void* QueryExtra(REFIID Iid) { return nullptr; }

private:
  template <class I, class... More>
  void FindInterface(REFIID Iid, void** Object) {
    if (IsEqualIID(Iid, __uuidof(I))) {
      *Object = static_cast<I*>(this);
      return;
    }
    if constexpr (sizeof...(More) > 0) FindInterface<More...>(Iid, Object);
  }

  std::atomic<ULONG> refs_{1};
  TServerObjectCount count_;
};

}  // namespace win::com
