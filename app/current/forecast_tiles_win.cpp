// The forecast display: the worded forecast of the inset, the forecast time, and the end of the
// start-up splash at the first forecast.
#include "app/current/current_page.h"
#include "app/current/day_control_win.h"
#include "app/current/forecast_tiles.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/datetime.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_scroll_box.h"
#include "controls/system_helpers.h"
#include "service/wx_service.h"
#include "base/graphics/color_blend.h"
#include "win/graphics/font.h"
#include "win/image.h"
#include "win/scroll_bar.h"

using service::TCustomWxService;

void TWxForm::ServiceForecastUpdate(TObject*) {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  ++FForecastDisplays;
  FForecastShownFor = FServiceSerial;
  ShowForecastReadings(true);
  // The first forecast ends the start-up splash.
  EndSplash();
  controls::TrimWorkingSet();
}

void TWxForm::ShowForecastReadings(bool Fresh) {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  TCustomWxService* s = FService;
  const service::TForecasts* forecasts = s->Forecasts();
  if (forecasts && forecasts->Count() > 0) {
    const std::string detail = app::ForecastDetailText(*forecasts, s->GetPeriods12(), base::Now());
    InsetScrollBar->SetPosition(0);
    glDetail->SetCaption(detail.empty() ? FTexts.Values("glDetail") : detail);
    // The place it came for; a forecast shown again (in another language) keeps that one.
    if (Fresh) {
      FInsetPlace = InsetPlace();
      FForecastPlace = PlaceKey();
    }
    InsetTextResize();
    TForecastBalloonLook& look = ForecastBalloonLook();
    look.Color = FWxOptions.BalloonColor;
    look.TextColor = FWxOptions.BalloonTextColor;
    look.Alpha = FWxOptions.BalloonTransparency;
    // With the provider's own icons the tiles need no picture library (FillForecastTile lets it go).
    if (!FWindowOptions.ServiceIcons) LoadIconLibrary();
    for (int i = 0; i < forecasts->Count(); ++i) FillForecastTile(GetTile(i), i);
    LayoutForecastTiles();
    FreeIconLibrary();
    if (Fresh && s->GetName() != "Acu" && FWindowOptions.ForecastSound) PlayRefreshSound();
    TrimTiles(forecasts->Count());
    ShowForecastTime();
  }
}

void TWxForm::ShowForecastTime() {
  if (!FService || !glForecastTime) return;
  const std::string time = FService->GetForecastTime();
  if (time.empty()) return;
  const std::string caption = app::ForecastTimeCaption(time, base::UIText(base::TUIText::FCC_HINT_HDR), FTexts);
  if (!caption.empty()) glForecastTime->SetCaption(caption);
}

int TWxForm::TileCount() const { return nForecasts ? nForecasts->ControlCount() : 0; }

TDayControl* TWxForm::GetTile(int Index) {
  if (!nForecasts || Index < 0) return nullptr;
  TDayControl* tile = nullptr;
  if (nForecasts->ControlCount() < Index + 1) {
    tile = base::MakeOwned<TDayControl>(nForecasts);
    tile->Texts = &FTexts;
    tile->LayoutTile();
    tile->SetName("Day" + std::to_string(Index));
    tile->SetColor(nForecast->ClientColor());
    tile->SetClientColor(nForecast->ClientColor());
    tile->SetClientColor2(clBtnFace);
    tile->Font()->SetColor(BlendColors(Color(), clBtnText, 12, 0, 20));
    tile->OfWeek()->SetColor2(Color());
    if (Index > 0) {
      TControl* previous = nForecasts->Controls(nForecasts->ControlCount() - 2);
      tile->SetLeft(previous->Left() + previous->Width() + 8);
    }
  } else {
    tile = dynamic_cast<TDayControl*>(nForecasts->Controls(Index));
  }
  if (tile) {
    tile->Index = Index;
    tile->Background()->Picture()->Assign(iDayEdge->Picture());
  }
  return tile;
}

void TWxForm::FillForecastTile(TDayControl* Tile, int Index) {
  if (!Tile || !FService) return;
  const service::TForecasts* forecasts = FService->Forecasts();
  if (!forecasts || Index >= forecasts->Count()) return;
  const service::TForecastItem& item = *forecasts->Items(Index);
  Tile->SetColor(nForecasts->Color());
  Tile->SetClientColor(nForecasts->Color());
  Tile->HintColor = ForecastBalloonLook().Color;
  Tile->Image()->Picture()->SetGraphic(nullptr);
  if (FWindowOptions.ServiceIcons) {
    FreeIconLibrary();
    service::TWxPictureOf<TPicture> picture;
    try {
      TServiceCall call(*this);
      if (FService->LoadImage(item.IconURL, item.IconFile, &picture))
        Tile->Image()->Picture()->Assign(&picture.Picture());
    } catch (const std::exception&) {
      // The tile shows no picture.
    }
  } else {
    LoadIconPicture(app::TilePictureSummary(item), item.IconFile, Tile->Image()->Picture());
  }
  Tile->PictureFile = item.IconFile;
  Tile->SetSummary(item.Summary);
  Tile->SetInfo(app::TilePrecipText(item.Precip, FTexts));
  Tile->SetDateTime(item.Time);
  Tile->SetHint(app::TileHint(item, FTexts));
  const app::TTileTemperatures t = app::TileTemperatures(item, FService->GetPeriods12(), FTexts);
  Tile->HighLabel()->SetVisible(t.ShowHigh);
  Tile->LowLabel()->SetVisible(t.ShowLow);
  Tile->HighLabel()->SetAlignment(t.Centred ? TAlignment::taCenter : TAlignment::taLeftJustify);
  Tile->LowLabel()->SetAlignment(t.Centred ? TAlignment::taCenter : TAlignment::taRightJustify);
  Tile->SetHigh(t.High);
  Tile->SetLow(t.Low);
}

void TWxForm::LayoutForecastTiles() {
  if (!nForecasts) return;
  nForecasts->HorzScrollBar()->SetPosition(0);
  nForecasts->VertScrollBar()->SetPosition(0);
  int left = 10;
  for (int i = 0; i < nForecasts->ControlCount(); ++i) {
    try {
      auto* tile = dynamic_cast<TDayControl*>(nForecasts->Controls(i));
      if (!tile) continue;
      tile->LayoutTile();
      tile->SetBounds(left, 0, tile->Width(), tile->Height());
      left += tile->Width() + 8;
    } catch (const std::exception&) {
      // A tile that cannot be laid out stays where it was.
    }
  }
}

void TWxForm::TrimTiles(int Count) {
  if (!nForecasts) return;
  while (nForecasts->GetItemCount() > Count && Count >= 0) nForecasts->DeleteItem(Count);
}
