#pragma once
// The project's own ActiveX container for tests and screenshots: a top-level window that hosts
// controls in place (client site, in-place site and frame, control site, ambient properties),
// advises its own sink on each control and logs the events it gets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/com/com_headers.h"
#include "win/com/com_ptr.h"

namespace testsupport {

struct TContainerEvent {
  int Control;  // index of the control that raised it
  DISPID DispId;
};

class TOleContainer {
public:
  TOleContainer(int Width, int Height);
  ~TOleContainer();
  TOleContainer(const TOleContainer&) = delete;
  TOleContainer& operator=(const TOleContainer&) = delete;

  HWND Window() const { return window_; }

  // Creates the control ProgId (CoCreateInstance, client site, InitNew, in-place activation) at
  // Bounds, or at Bounds' top left with the control's own extent when Bounds is empty; Advise
  // connects the container's sink. Returns the control's index or -1 (Result gets
  // the failure).
  int Add(const wchar_t* ProgId, RECT Bounds, bool Advise = true, HRESULT* Result = nullptr);
  IUnknown* Control(int Index) const;
  win::com::TComPtr<IDispatch> Dispatch(int Index) const;
  HWND ControlWindow(int Index) const;
  // Where the container placed the control (its in-place site's rectangle).
  RECT SiteBounds(int Index) const;
  // How often the control asked for a new rectangle (the container always agrees).
  int PosRectChanges(int Index) const;
  // Moves and sizes the control as a container does (IOleInPlaceObject::SetObjectRects).
  HRESULT Place(int Index, RECT Bounds);
  // Connects or disconnects the sink of a control.
  HRESULT Advise(int Index);
  HRESULT Unadvise(int Index);
  // Deactivates, closes and releases every control; with Unadvise false the sinks stay connected
  // (a host that releases its controls without disconnecting first).
  void RemoveAll(bool Unadvise = true);

  // Events in arrival order; OnEvent runs first and may change by-reference arguments.
  std::vector<TContainerEvent> Events;
  std::function<void(int Control, DISPID DispId, DISPPARAMS* Params)> OnEvent;
  int Count(int Control, DISPID DispId) const;

  // Handles waiting messages for about Ms milliseconds.
  static void Pump(int Ms);
  // Saves what the screen shows of the container window as a PNG.
  bool SaveScreenshot(const std::string& Path) const;

  struct TSite;

private:
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<TSite>> sites_;
  win::com::TComPtr<IOleInPlaceFrame> frame_;
};

// Calls a property get by dispatch id; VT_EMPTY on failure (Result gets the HRESULT).
VARIANT GetProperty(IDispatch* Object, DISPID Id, HRESULT* Result = nullptr);
HRESULT PutProperty(IDispatch* Object, DISPID Id, VARIANT Value);
HRESULT CallMethod(IDispatch* Object, DISPID Id, VARIANT* Result = nullptr);

}  // namespace testsupport
