// The forecast display: the worded forecast of the inset, the forecast time, and the end of the
// start-up splash at the first forecast.
#include "app/forecast_tiles.h"
#include "app/wx_form_guards_win.h"
#include "app/wx_form_win.h"
#include "base/datetime.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_scroll_box.h"
#include "controls/system_helpers.h"
#include "service/wx_service.h"
#include "win/scroll_bar.h"

using service::TCustomWxService;

void TWxForm::ServiceForecastUpdate(TObject*) {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  TCustomWxService* s = FService;
  ++FForecastDisplays;
  const service::TForecasts* forecasts = s->Forecasts();
  if (forecasts && forecasts->Count() > 0) {
    const std::string detail = app::ForecastDetailText(*forecasts, s->GetPeriods12(), base::Now());
    InsetScrollBar->SetPosition(0);
    glDetail->SetCaption(detail.empty() ? FTexts.Values("glDetail") : detail);
    InsetTextResize();
    if (s->GetName() != "Acu" && FWindowOptions.ForecastSound) PlayRefreshSound();
    const std::string time = s->GetForecastTime();
    if (!time.empty()) {
      const std::string caption =
          app::ForecastTimeCaption(time, base::UIText(base::TUIText::FCC_HINT_HDR), FTexts);
      if (!caption.empty()) glForecastTime->SetCaption(caption);
    }
  }
  // The first forecast ends the start-up splash.
  if (!FSplashDone) {
    FSplashDone = true;
    PostMessageW(Handle(), WM_WX_CLOSESPLASH, 0, 0);
  }
  controls::TrimWorkingSet();
}
void TWxForm::LayoutForecastTiles() {}
