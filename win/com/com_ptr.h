#pragma once
// TComPtr: an owning reference to a COM interface (Release on destruction, AddRef on copy).
#include "win/com/com_headers.h"

#include <utility>

namespace win::com {

template <class T>
class TComPtr {
public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}
  // Takes a new reference to P.
  explicit TComPtr(T* P) : p_(P) {
    if (p_) p_->AddRef();
  }
  TComPtr(const TComPtr& Other) : p_(Other.p_) {
    if (p_) p_->AddRef();
  }
  TComPtr(TComPtr&& Other) noexcept : p_(std::exchange(Other.p_, nullptr)) {}
  ~TComPtr() { Reset(); }
  TComPtr& operator=(const TComPtr& Other) {
    TComPtr copy(Other);
    std::swap(p_, copy.p_);
    return *this;
  }
  TComPtr& operator=(TComPtr&& Other) noexcept {
    if (this != &Other) {
      Reset();
      p_ = std::exchange(Other.p_, nullptr);
    }
    return *this;
  }

  // Adopts P without AddRef (an out parameter that already carries a reference).
  static TComPtr Adopt(T* P) {
    TComPtr r;
    r.p_ = P;
    return r;
  }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases what is held and gives the slot.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }

  template <class U>
  TComPtr<U> As(REFIID Iid) const {
    TComPtr<U> r;
    if (p_) p_->QueryInterface(Iid, r.PutVoid());
    return r;
  }

private:
  T* p_ = nullptr;
};

}  // namespace win::com
