#pragma once
// The main window's guards: a call into the provider (retired providers go when the last call
// returns) and a running refresh (its flag is cleared on every path out of it).
#include "app/wx_form_win.h"

class TServiceCall {
public:
  explicit TServiceCall(TWxForm& Form) : FForm(Form) { ++FForm.FServiceCalls; }
  ~TServiceCall() {
    if (--FForm.FServiceCalls == 0) FForm.FreeRetired();
  }
  TServiceCall(const TServiceCall&) = delete;
  TServiceCall& operator=(const TServiceCall&) = delete;

private:
  TWxForm& FForm;
};

class TRefreshScope {
public:
  explicit TRefreshScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TRefreshScope() { FFlag = false; }
  TRefreshScope(const TRefreshScope&) = delete;
  TRefreshScope& operator=(const TRefreshScope&) = delete;

private:
  bool& FFlag;
};
