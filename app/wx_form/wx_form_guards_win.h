#pragma once
// The main window's guard of a call into the provider: retired providers go when the last call
// returns.
#include "app/wx_form/wx_form_win.h"

class TServiceCall {
public:
  explicit TServiceCall(TWxForm& Form) : FForm(Form) { Begin(FForm); }
  ~TServiceCall() { End(FForm); }
  // The same count for a call whose start and end come apart (a page or a dialog run that holds
  // the provider across its own steps).
  static void Begin(TWxForm& Form) { ++Form.FServiceCalls; }
  static void End(TWxForm& Form) {
    if (--Form.FServiceCalls == 0) Form.FreeRetired();
  }
  TServiceCall(const TServiceCall&) = delete;
  TServiceCall& operator=(const TServiceCall&) = delete;

private:
  TWxForm& FForm;
};

// One of the user's actions that load a provider, running (TWxForm::SwitchRunning) for as long as
// the scope lasts; nested ones count too.
class TSwitchScope {
public:
  explicit TSwitchScope(TWxForm& Form) : FForm(Form) { ++FForm.FSwitches; }
  ~TSwitchScope() { --FForm.FSwitches; }
  TSwitchScope(const TSwitchScope&) = delete;
  TSwitchScope& operator=(const TSwitchScope&) = delete;

private:
  TWxForm& FForm;
};
