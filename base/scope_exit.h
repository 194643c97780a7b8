#pragma once
// A function run on every way out of a scope, an exception's included: the undo of a setting
// changed for the scope's length, the end of a hold taken at its start.
#include <utility>

namespace base {

template <class F>
class TScopeExit {
public:
  explicit TScopeExit(F Exit) : FExit(std::move(Exit)) {}
  ~TScopeExit() { FExit(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F FExit;
};

}  // namespace base
