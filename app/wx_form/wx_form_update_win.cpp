// The main window's side of the update check: what the check asks of the window (its provider,
// settings, splash, language and the start of a verified updater), and the daily and manual checks.
#include <algorithm>

#include "app/common/built_in_png_win.h"
#include "app/program/splash_win.h"
#include "app/tray/tray_logic.h"
#include "app/update/update_client.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/strings.h"
#include "controls/image_label.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/ecdsa_verify.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/shell.h"
#include "win/timer.h"
#include "win/version_info.h"
#include "controls/g_label.h"

namespace {

class TWxUpdateHost : public app::TUpdateHost {
public:
  explicit TWxUpdateHost(TWxForm& Form) : FForm(Form) {
    FWork.onWorkBegin = [this](base::TWorkMode Mode, int64_t Max) { FForm.ProgressBegin(&FForm, Mode, Max); };
    FWork.onWork = [this](base::TWorkMode Mode, int64_t Count) { FForm.ProgressStep(&FForm, Mode, Count); };
    FWork.onWorkEnd = [this](base::TWorkMode Mode) { FForm.ProgressEnd(&FForm, Mode); };
  }

  bool Closing() const override { return FForm.Closing(); }
  bool Terminated() const override { return Application().Terminated(); }
  bool HasProvider() const override { return FForm.Service() != nullptr; }
  bool ProbeHost() override { return FForm.UpdateHostOnline(); }
  std::string Location() const override {
    service::TCustomWxService* s = FForm.Service();
    return s ? s->GetLocation() : std::string();
  }
  std::optional<std::string> FileVersion() const override {
    const std::optional<win::TVersionNumbers> v = win::ModuleVersion();
    if (!v) return std::nullopt;
    return base::VersionText(v->Major, v->Minor, v->Release, v->Build);
  }
  std::string LanguageCode() const override {
    return FForm.iLanguage ? base::Trim(FForm.iLanguage->Caption()) : std::string("ENU");
  }
  std::string ProfileFolder() const override { return FForm.ProfilePath(); }
  bool UpdateEnabled() const override { return FForm.Settings()->ReadBool("Options", "Update", true); }
  void SetUpdateEnabled(bool Value) override { FForm.Settings()->WriteBool("Options", "Update", Value); }
  base::TComponent* BoxOwner() const override { return &FForm; }
  // The update boxes' own pictures ("DOWNLOAD00.PNG", "DOWNLOAD01.PNG"); none when the program was
  // built without them, and the box shows its icon instead.
  std::any BuiltInPicture(const std::string& Name) const override {
    if (std::shared_ptr<TGraphic> picture = app::BuiltInPng(Name)) return picture;
    return {};
  }
  bool SplashShown() const override { return app::Splash() && app::Splash()->Visible(); }
  void StopSplashTimer() override {
    if (app::Splash() && app::Splash()->Timer()) app::Splash()->Timer()->SetEnabled(false);
  }
  void StartSplashTimer() override {
    if (app::Splash()) app::Splash()->StartTimer();
  }
  void ShowPromotion(const std::string& Picture, const std::string& Caption, const std::string& Target) override {
    TSplashForm* splash = app::Splash();
    if (!splash) return;
    try {
      if (splash->Ad) {
        // The picture comes from the update server, to be shown in a corner of the splash.
        splash->Ad->Picture()->LoadFromFile(Picture, base::kShownPictureLimits);
        splash->Ad->SetVisible(true);
      }
    } catch (const std::exception&) {
      return;  // a picture that does not load shows no promotion
    }
    if (splash->PromoLink) {
      splash->PromoLink->SetCaption(Caption);
      splash->PromoLink->SetVisible(true);
    }
    splash->PromoTarget = Target;
    if (splash->Timer()) splash->Timer()->SetInterval(24000);
    splash->Compose();
  }
  // As one of the program's own files, under the window's policy for what the shell may open.
  int OpenUpdater(const std::string& Path) override {
    if (FForm.Closing() || !app::MayOpenDocument(Path, Path)) return 2;
    return win::ShellOpen(Path, SW_SHOWNORMAL);
  }
  void CloseForUpdate() override {
    FForm.SetClosing(true);
    FForm.Close();
  }
  const base::HttpWorkEvents* WorkEvents() const override { return FForm.RequestProgress() ? &FWork : nullptr; }

private:
  TWxForm& FForm;
  base::HttpWorkEvents FWork;
};

}  // namespace

app::TUpdateClient& TWxForm::UpdateClient() {
  if (!FUpdateClient) {
    FUpdateHost = std::make_unique<TWxUpdateHost>(*this);
    FUpdateClient = std::make_unique<app::TUpdateClient>(*FUpdateHost);
    FUpdateClient->SetUpdaterCheck(std::string(base::BuiltInUpdateKey()), win::VerifyEcdsaP256Sha256);
  }
  // The address in force now: the setup dialog may have changed it just before its "Update Now".
  FUpdateClient->SetUpdateBase(FSettings ? app::UpdateBaseOf(*FSettings) : std::string(app::DefaultUpdateBase));
  return *FUpdateClient;
}

void TWxForm::DailyUpdateCheck() {
  if (FClosing) return;
  UpdateClient().DailyUpdateCheck();
}

void TWxForm::CheckForUpdate(bool Silent) {
  if (FClosing) return;
  UpdateClient().CheckForUpdate(Silent);
}

bool TWxForm::UpdateHostOnline() {
  if (!FService) return false;
  // The provider stays alive through its own probe, which pumps messages.
  TServiceCall call(*this);
  try {
    return FService->CheckOnline();
  } catch (const std::exception&) {
    return false;
  }
}
