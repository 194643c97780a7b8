/*
 * Keeps the image options form made at start-up in a function-local static pointer. It reads the
 * radar background picture from the running module's resources. It also fills an imagery object's
 * function hooks with lambdas that call the application and the main form; NWS and AccuWeather
 * objects get extra hooks by their concrete type.
 */
#include "app/program/program_imagery_win.h"

#include <exception>

#include "app/common/progress_window_win.h"
#include "app/wx_form/wx_form_win.h"
#include "providers/accuweather/acu_rx_images.h"
#include "providers/nws/nws_rx_images.h"
#include "service/rx_image.h"
#include "win/application.h"
#include "win/graphics/graphic.h"

namespace app {

namespace {

// A static inside a function exists from its first use, so getter and setter share one pointer
// whatever the order of static initialisation.
TImgOptionForm*& OptionsHolder() {
  static TImgOptionForm* form = nullptr;
  return form;
}

}  // namespace

TImgOptionForm* ImageOptionsForm() { return OptionsHolder(); }
void SetImageOptionsForm(TImgOptionForm* Form) { OptionsHolder() = Form; }

std::string ProgramBackgroundData() {
  try {
    return win::ResourceBytes(GetModuleHandleW(nullptr), "BACKGROUND.JPG", RT_RCDATA);
  } catch (const std::exception&) {
    return {};
  }
}

void InstallImagerySeams(service::TCustomRxImage& Image, TWxForm* Main) {
  Image.ProcessMessages = [] { Application().ProcessMessages(); };
  // Main is captured as a raw pointer, so these hooks rely on Main outliving Image, which it owns.
  Image.IsMainWindowShown = [Main] { return Main && Main->HandleAllocated() && Main->Visible(); };
  Image.HasProgressDialog = [] { return ProgressDialog() != nullptr; };
  // Without a main form the progress hooks are left as they were.
  if (Main) {
    Image.OnProgressBegin = [Main](service::TCustomRxImage* Sender, base::TWorkMode Mode, int64_t Max) {
      Main->ProgressBegin(Sender, Mode, Max);
    };
    Image.OnProgress = [Main](service::TCustomRxImage* Sender, base::TWorkMode Mode, int64_t Count) {
      Main->ProgressStep(Sender, Mode, Count);
    };
    Image.OnProgressEnd = [Main](service::TCustomRxImage* Sender, base::TWorkMode Mode) {
      Main->ProgressEnd(Sender, Mode);
    };
  }
  // dynamic_cast yields null for other imagery types, so each extra hook is set only on its own
  // provider.
  if (auto* nws = dynamic_cast<nws::TNWSRxImages*>(&Image))
    nws->BackgroundData = [] { return ProgramBackgroundData(); };
  if (auto* acu = dynamic_cast<acu::TAcuRxImages*>(&Image)) acu->HasMainWindow = [Main] { return Main != nullptr; };
}

}  // namespace app
