// The main window's side of the imagery page: the page made on its panel, and what the page asks
// of the window (the provider, the settings, the status line, the imagery tab).
#include "app/imagery/imagery_page_win.h"
#include "app/program/program_imagery_win.h"
#include "app/common/page_navigator_win.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "controls/image_label.h"
#include "win/application.h"

namespace {

class TFormImageryHost final : public app::TImageryHost {
public:
  explicit TFormImageryHost(TWxForm& Form) : FForm(Form) {}
  service::TCustomWxService* ImageryProvider() const override { return FForm.Service(); }
  void BeginServiceCall() override { TServiceCall::Begin(FForm); }
  void EndServiceCall() override { TServiceCall::End(FForm); }
  base::TMemIniFile* ImagerySettings() const override { return FForm.Settings(); }
  const base::TStringList& ImageryTexts() const override { return FForm.Texts(); }
  bool ImageryClosing() const override { return FForm.Closing(); }
  bool WindowShown() const override { return FForm.ApplicationShown(); }
  void HookImagery(service::TCustomRxImage& Imagery) override { app::InstallImagerySeams(Imagery, &FForm); }
  void ShowImageryStatus(const std::string& Text) override {
    if (FForm.ImageryTab) FForm.Pages().ShowStatus(app::TPage::Imagery, FForm.ImageryTab->Caption() + ": " + Text);
  }
  void SetImageryReachable(bool Reachable) override {
    if (FForm.ImageryTab) FForm.ImageryTab->SetEnabled(Reachable);
  }

private:
  TWxForm& FForm;
};

}  // namespace

void TWxForm::CreateImageryPage() {
  FImageryPage = std::make_unique<app::TImageryPage>(*this, Imagery, std::make_unique<TFormImageryHost>(*this));
  FImageryPage->ApplyColors(Color(), FColor1);
}
