#pragma once
// A flag that is set for as long as a scope lasts and cleared on every way out of it: the guard
// against re-entering a refresh, a paint or a print job from a message handled meanwhile.

namespace base {

class TFlagScope {
public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
};

}  // namespace base
