/*
 * Keeps the server's registered classes, its live-object and lock counters, and the unload
 * decision. Every TComObject holds a TServerObjectCount, and the class factory is one, so
 * g_objects counts factories as well as objects. ServerGetClassObject builds a fresh factory
 * around the class's create function. ServerCanUnloadNow checks the counters, drops the
 * application's windows, then searches for any remaining window of the module before unregistering
 * the window classes.
 */
#include "win/com/com_server.h"

#include <atomic>
#include <new>
#include <vector>

#include "win/application.h"
#include "win/com/com_object.h"

void UnregisterFrameworkClasses();

namespace win::com {
namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

struct TServerClass {
  CLSID Clsid;
  TCreateInstance Create;
};

std::vector<TServerClass>& Classes() {
  static std::vector<TServerClass> classes;
  return classes;
}

class TClassFactory : public TComObject<IClassFactory> {
public:
  explicit TClassFactory(TCreateInstance Create) : create_(std::move(Create)) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (Outer) return CLASS_E_NOAGGREGATION;
    return Guard([&] { return create_(Iid, Object); });
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL Lock) override {
    // An unlock while the count is zero is ignored.
    if (Lock)
      ++g_locks;
    else if (g_locks > 0)
      --g_locks;
    return S_OK;
  }

private:
  TCreateInstance create_;
};

BOOL CALLBACK CountChild(HWND Wnd, LPARAM Param);

// Stops enumeration at the first top-level window, or any descendant of one, whose window class
// was registered by this module.
BOOL CALLBACK FindModuleWindow(HWND Wnd, LPARAM Param) {
  auto* found = reinterpret_cast<bool*>(Param);
  if (reinterpret_cast<HMODULE>(GetClassLongPtrW(Wnd, GCLP_HMODULE)) == ServerModule()) {
    *found = true;
    return FALSE;
  }
  EnumChildWindows(Wnd, CountChild, Param);
  // After the children are searched, returning FALSE ends the top-level enumeration once a match
  // was found.
  return *found ? FALSE : TRUE;
}

BOOL CALLBACK CountChild(HWND Wnd, LPARAM Param) {
  auto* found = reinterpret_cast<bool*>(Param);
  if (reinterpret_cast<HMODULE>(GetClassLongPtrW(Wnd, GCLP_HMODULE)) == ServerModule()) {
    *found = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

TServerObjectCount::TServerObjectCount() { ++g_objects; }
TServerObjectCount::~TServerObjectCount() { --g_objects; }

void RegisterServerClass(REFCLSID Clsid, TCreateInstance Create) { Classes().push_back({Clsid, std::move(Create)}); }

HMODULE ServerModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ServerModule), &module);
  return module;
}

std::wstring ServerModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  // A result equal to the buffer size means the path was cut off, so the buffer doubles and the
  // call repeats: 260, 520, 1040 characters and so on.
  for (;;) {
    DWORD n = GetModuleFileNameW(ServerModule(), path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

long ServerObjectCount() { return g_objects; }
long ServerLockCount() { return g_locks; }

bool ServerHasWindows() {
  bool found = false;
  EnumWindows(FindModuleWindow, reinterpret_cast<LPARAM>(&found));
  if (!found) {
    // Message-only windows are not top-level windows for EnumWindows.
    HWND wnd = nullptr;
    while ((wnd = FindWindowExW(HWND_MESSAGE, wnd, nullptr, nullptr)) != nullptr) {
      if (reinterpret_cast<HMODULE>(GetClassLongPtrW(wnd, GCLP_HMODULE)) == ServerModule()) {
        found = true;
        break;
      }
    }
  }
  return found;
}

HRESULT ServerGetClassObject(REFCLSID Clsid, REFIID Iid, void** Object) {
  if (!Object) return E_POINTER;
  *Object = nullptr;
  for (const TServerClass& c : Classes()) {
    if (IsEqualCLSID(c.Clsid, Clsid)) {
      // Each request gets a new factory. It starts with one reference and QueryInterface adds the
      // caller's; the Release then leaves the caller with the only reference, or frees the factory
      // when the interface is refused.
      auto* factory = new (std::nothrow) TClassFactory(c.Create);
      if (!factory) return E_OUTOFMEMORY;
      HRESULT hr = factory->QueryInterface(Iid, Object);
      factory->Release();
      return hr;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() {
  // The counters are checked first: while any object or lock remains, the answer is S_FALSE and
  // the framework's windows are left alone.
  if (g_objects > 0 || g_locks > 0) return S_FALSE;
  // The framework's own application and hint windows serve no object any more.
  Application().ReleaseWindows();
  if (ServerHasWindows()) return S_FALSE;
  UnregisterFrameworkClasses();
  return S_OK;
}

}  // namespace win::com
