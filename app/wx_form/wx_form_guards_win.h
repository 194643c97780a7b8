#pragma once
// The main window's guard of a call into the provider: retired providers go when the last call
// returns.
#include "app/wx_form/wx_form_win.h"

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
