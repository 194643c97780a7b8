/*
 * Implements one event connection point and two enumerators. TConnectionPoint keeps an ordered
 * list of sinks, each paired with a cookie from a counter that starts at 1. Advise appends to the
 * list and Unadvise removes by cookie; both then report the oldest remaining sink through
 * OnSinkChanged. Fire walks a copy of the list and calls Invoke on each sink. TConnectionEnum and
 * TConnectionPointEnum each walk a fixed vector with a position that Next and Skip advance, Reset
 * returns to zero and Clone copies.
 */
#include "win/com/connection_point.h"

#include <algorithm>

namespace win::com {
namespace {

class TConnectionEnum : public TComObject<IEnumConnections> {
public:
  explicit TConnectionEnum(std::vector<std::pair<DWORD, TComPtr<IUnknown>>> Items) : items_(std::move(Items)) {}

  // A Count above 1 needs Fetched; a Count of 1 may omit it. Each returned sink is AddRef'd for
  // the caller. Example: with two items left, Next(3) fills two entries, sets *Fetched to 2 and
  // returns S_FALSE.
  HRESULT STDMETHODCALLTYPE Next(ULONG Count, CONNECTDATA* Out, ULONG* Fetched) override {
    if (!Out || (Count > 1 && !Fetched)) return E_POINTER;
    ULONG n = 0;
    while (n < Count && pos_ < items_.size()) {
      Out[n].dwCookie = items_[pos_].first;
      Out[n].pUnk = items_[pos_].second.Get();
      Out[n].pUnk->AddRef();
      ++n;
      ++pos_;
    }
    if (Fetched) *Fetched = n;
    return n == Count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override {
    // The position is clamped at the end: with three items at position 1, Skip(5) leaves it at 3.
    pos_ = std::min(items_.size(), pos_ + Count);
    return pos_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    pos_ = 0;
    return S_OK;
  }
  // The copy starts at this enumerator's position, and after that each one moves on its own.
  HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** Out) override {
    if (!Out) return E_POINTER;
    auto* copy = MakeComObject<TConnectionEnum>(items_);
    if (!copy) return E_OUTOFMEMORY;
    copy->pos_ = pos_;
    *Out = copy;
    return S_OK;
  }

private:
  std::vector<std::pair<DWORD, TComPtr<IUnknown>>> items_;
  size_t pos_ = 0;
};

}  // namespace

TConnectionPoint::TConnectionPoint(IConnectionPointContainer* Container, REFIID EventsIid)
    : container_(Container), iid_(EventsIid) {}

// A null Params becomes an empty argument list. Invoke's result is not checked, so a failing sink
// does not stop the calls to the later ones.
void TConnectionPoint::Fire(DISPID DispId, DISPPARAMS* Params) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // A copy: a handler may advise or unadvise while the list is walked.
  std::vector<TSink> sinks = sinks_;
  for (TSink& s : sinks)
    s.Sink->Invoke(DispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, Params ? Params : &none, nullptr, nullptr,
                   nullptr);
}

HRESULT TConnectionPoint::GetConnectionInterface(IID* Iid) {
  if (!Iid) return E_POINTER;
  *Iid = iid_;
  return S_OK;
}

// After Detach this sets the out pointer to null and returns E_UNEXPECTED; otherwise the caller
// receives an AddRef'd container.
HRESULT TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** Container) {
  if (!Container) return E_POINTER;
  *Container = container_;
  if (!container_) return E_UNEXPECTED;
  container_->AddRef();
  return S_OK;
}

// The sink is asked first for the events interface and then for IDispatch; if neither is found,
// *Cookie stays 0.
HRESULT TConnectionPoint::Advise(IUnknown* Sink, DWORD* Cookie) {
  if (!Sink || !Cookie) return E_POINTER;
  *Cookie = 0;
  TComPtr<IDispatch> dispatch;
  if (FAILED(Sink->QueryInterface(iid_, dispatch.PutVoid())) &&
      FAILED(Sink->QueryInterface(IID_IDispatch, dispatch.PutVoid())))
    return CONNECT_E_CANNOTCONNECT;
  return Guard([&] {
    sinks_.push_back({nextCookie_, dispatch});
    *Cookie = nextCookie_++;
    // OnSinkChanged receives the oldest sink still connected, which is not necessarily the one
    // just added.
    if (OnSinkChanged) OnSinkChanged(sinks_.front().Sink.Get());
    return S_OK;
  });
}

HRESULT TConnectionPoint::Unadvise(DWORD Cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const TSink& s) { return s.Cookie == Cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  // The sink may be the last reference to the host object: release it after the list is changed.
  TComPtr<IDispatch> gone = std::move(it->Sink);
  sinks_.erase(it);
  return Guard([&] {
    if (OnSinkChanged) OnSinkChanged(sinks_.empty() ? nullptr : sinks_.front().Sink.Get());
    return S_OK;
  });
}

// The enumerator gets a snapshot, so later Advise or Unadvise calls do not change one already
// handed out.
HRESULT TConnectionPoint::EnumConnections(IEnumConnections** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = nullptr;
  return Guard([&] {
    std::vector<std::pair<DWORD, TComPtr<IUnknown>>> items;
    for (const TSink& s : sinks_) items.emplace_back(s.Cookie, TComPtr<IUnknown>(s.Sink.Get()));
    auto* e = MakeComObject<TConnectionEnum>(std::move(items));
    if (!e) return E_OUTOFMEMORY;
    *Enum = e;
    return S_OK;
  });
}

// Works like the connection enumerator: returned points are AddRef'd, and fetching fewer than
// Count gives S_FALSE.
HRESULT TConnectionPointEnum::Next(ULONG Count, IConnectionPoint** Out, ULONG* Fetched) {
  if (!Out || (Count > 1 && !Fetched)) return E_POINTER;
  ULONG n = 0;
  while (n < Count && pos_ < points_.size()) {
    Out[n] = points_[pos_].Get();
    Out[n]->AddRef();
    ++n;
    ++pos_;
  }
  if (Fetched) *Fetched = n;
  return n == Count ? S_OK : S_FALSE;
}

HRESULT TConnectionPointEnum::Skip(ULONG Count) {
  pos_ = std::min(points_.size(), pos_ + Count);
  return pos_ < points_.size() ? S_OK : S_FALSE;
}

HRESULT TConnectionPointEnum::Reset() {
  pos_ = 0;
  return S_OK;
}

HRESULT TConnectionPointEnum::Clone(IEnumConnectionPoints** Out) {
  if (!Out) return E_POINTER;
  auto* copy = MakeComObject<TConnectionPointEnum>(points_);
  if (!copy) return E_OUTOFMEMORY;
  copy->pos_ = pos_;
  *Out = copy;
  return S_OK;
}

}  // namespace win::com
