#pragma once
// One outgoing (event) interface of an object: IConnectionPoint with Advise, Unadvise and
// EnumConnections, and Fire, which calls every connected sink. Fire holds a reference to each sink
// for the length of its call, because a host may unadvise inside its handler.
#include "win/com/com_headers.h"

#include <functional>
#include <vector>

#include "win/com/com_object.h"
#include "win/com/com_ptr.h"

namespace win::com {

class TConnectionPoint : public TComObject<IConnectionPoint> {
public:
  // Container: the object whose events these are (not referenced; Detach before it goes).
  TConnectionPoint(IConnectionPointContainer* Container, REFIID EventsIid);

  // Called after a sink is connected and after one is disconnected (with the first sink left,
  // or null).
  std::function<void(IDispatch* Sink)> OnSinkChanged;

  void Detach() { container_ = nullptr; }
  bool HasSinks() const { return !sinks_.empty(); }
  // Calls DispId on every sink; Params may be null for no arguments.
  void Fire(DISPID DispId, DISPPARAMS* Params = nullptr);

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* Iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** Container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* Sink, DWORD* Cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD Cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** Enum) override;

private:
  struct TSink {
    DWORD Cookie;
    TComPtr<IDispatch> Sink;
  };
  IConnectionPointContainer* container_;
  IID iid_;
  std::vector<TSink> sinks_;
  DWORD nextCookie_ = 1;
};

// IEnumConnectionPoints over a fixed list.
class TConnectionPointEnum : public TComObject<IEnumConnectionPoints> {
public:
  explicit TConnectionPointEnum(std::vector<TComPtr<IConnectionPoint>> Points) : points_(std::move(Points)) {}
  HRESULT STDMETHODCALLTYPE Next(ULONG Count, IConnectionPoint** Out, ULONG* Fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** Out) override;

private:
  std::vector<TComPtr<IConnectionPoint>> points_;
  size_t pos_ = 0;
};

}  // namespace win::com
