#pragma once
// The in-process COM server: its object and lock counts, the class factories it hands out, and
// the answer to DllCanUnloadNow. Everything here runs on the apartment threads of the host.
#include "win/com/com_headers.h"

#include <functional>
#include <string>

namespace win::com {

// Counts one live object of the server for as long as it exists.
class TServerObjectCount {
public:
  TServerObjectCount();
  ~TServerObjectCount();
  TServerObjectCount(const TServerObjectCount&) = delete;
  TServerObjectCount& operator=(const TServerObjectCount&) = delete;
};

// Makes a new object and returns its interface Iid in *Object.
using TCreateInstance = std::function<HRESULT(REFIID Iid, void** Object)>;

// Adds a class the server's DllGetClassObject hands a factory for.
void RegisterServerClass(REFCLSID Clsid, TCreateInstance Create);

// The module (DLL) the server lives in and its full path.
HMODULE ServerModule();
std::wstring ServerModulePath();

long ServerObjectCount();
long ServerLockCount();
// True while a window of the server's module exists in this process.
bool ServerHasWindows();

// The DllGetClassObject and DllCanUnloadNow answers. The unload answer is S_OK only when no
// object, lock or window is left; the window classes of the module are then unregistered, so a
// later load at another address does not meet a stale class.
HRESULT ServerGetClassObject(REFCLSID Clsid, REFIID Iid, void** Object);
HRESULT ServerCanUnloadNow();

}  // namespace win::com
