// The imagery page of the main window.
#include "app/wx_form_win.h"
#include "controls/n_label.h"
#include "service/wx_service.h"

void TWxForm::RefreshImagery() {
  if (ImageryTab) ImageryTab->SetEnabled(FService && FService->GetRadar() != 0);
}

void TWxForm::StopImageryAnimation() {}

void TWxForm::FreeImagery() {}
