// The forecast display of the current-conditions page: the worded forecast of the inset and the
// day tiles.
#include "app/current/current_page.h"
#include "app/current/current_page_win.h"
#include "app/current/day_control_win.h"
#include "app/current/forecast_balloon_win.h"
#include "app/current/forecast_tiles.h"
#include "app/wx_form/wx_settings.h"
#include "base/ini_file.h"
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

namespace app {

using service::TCustomWxService;

void TCurrentPage::ShowForecastReadings(bool Fresh) {
  if (FHost.Closing() || !FHost.Service()) return;
  TServiceCallScope call(FHost);
  TCustomWxService* s = FHost.Service();
  const base::TStringList& texts = FHost.Texts();
  const TWindowOptions& options = FHost.WindowOptions();
  const service::TForecasts* forecasts = s->Forecasts();
  if (forecasts && forecasts->Count() > 0) {
    const std::string detail = ForecastDetailText(*forecasts, s->GetPeriods12(), base::Now());
    InsetScrollBar->SetPosition(0);
    glDetail->SetCaption(detail.empty() ? texts.Values("glDetail") : detail);
    // The place it came for; a forecast shown again (in another language) keeps that one.
    if (Fresh) {
      FInsetPlace = InsetPlace();
      FForecastPlace = FHost.PlaceKey();
    }
    InsetTextResize();
    TForecastBalloonLook& look = ForecastBalloonLook();
    const TWxOptions& wx = FHost.WxOptions();
    look.Color = wx.BalloonColor;
    look.TextColor = wx.BalloonTextColor;
    look.Alpha = wx.BalloonTransparency;
    look.Texts = &texts;
    look.Icons = FHost.MessagePictures();
    look.LoadImage = [this](TPicture* Image) {
      // Read again at every show: the user may have picked another picture.
      base::TMemIniFile* settings = FHost.Settings();
      if (FHost.WindowOptions().BalloonImage && settings)
        LoadBalloonImage(Image, settings->ReadString("Options", "ForecastImage", "*FCBACK01"), FHost.ProgramPath());
    };
    // With the provider's own icons the tiles need no picture library (FillForecastTile lets it go).
    if (!options.ServiceIcons) LoadIconLibrary();
    {
      // With the provider's icons each tile's picture is a download, and the user waits for the
      // tiles as one: a picture host that stalls holds them for one download's time, not once per
      // tile (the later pictures are then not asked for, and their tiles show none).
      service::TRequestDeadlineScope deadline(*s);
      for (int i = 0; i < forecasts->Count(); ++i) FillForecastTile(GetTile(i), i);
    }
    LayoutForecastTiles();
    FreeIconLibrary();
    if (Fresh && s->GetName() != "Acu" && options.ForecastSound) FHost.PlayRefreshSound();
    TrimTiles(forecasts->Count());
    FHost.ShowForecastTime();
  }
}

int TCurrentPage::TileCount() const { return nForecasts ? nForecasts->ControlCount() : 0; }

TDayControl* TCurrentPage::GetTile(int Index) {
  if (!nForecasts || Index < 0) return nullptr;
  TDayControl* tile = nullptr;
  if (nForecasts->ControlCount() < Index + 1) {
    tile = base::MakeOwned<TDayControl>(nForecasts);
    tile->Texts = &FHost.Texts();
    tile->LayoutTile();
    tile->SetName("Day" + std::to_string(Index));
    tile->SetColor(nForecast->ClientColor());
    tile->SetClientColor(nForecast->ClientColor());
    tile->SetClientColor2(clBtnFace);
    tile->Font()->SetColor(BlendColors(FHost.FormColor(), clBtnText, 12, 0, 20));
    tile->OfWeek()->SetColor2(FHost.FormColor());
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

void TCurrentPage::FillForecastTile(TDayControl* Tile, int Index) {
  TCustomWxService* s = FHost.Service();
  if (!Tile || !s) return;
  const base::TStringList& texts = FHost.Texts();
  const service::TForecasts* forecasts = s->Forecasts();
  if (!forecasts || Index >= forecasts->Count()) return;
  const service::TForecastItem& item = *forecasts->Items(Index);
  Tile->SetColor(nForecasts->Color());
  Tile->SetClientColor(nForecasts->Color());
  Tile->HintColor = ForecastBalloonLook().Color;
  Tile->Image()->Picture()->SetGraphic(nullptr);
  if (FHost.WindowOptions().ServiceIcons) {
    FreeIconLibrary();
    service::TWxPictureOf<TPicture> picture;
    try {
      TServiceCallScope call(FHost);
      if (s->LoadImage(item.IconURL, item.IconFile, &picture)) Tile->Image()->Picture()->Assign(&picture.Picture());
    } catch (const std::exception&) {
      // The tile shows no picture.
    }
  } else {
    LoadIconPicture(TilePictureSummary(item), item.IconFile, Tile->Image()->Picture());
  }
  Tile->PictureFile = item.IconFile;
  Tile->SetSummary(item.Summary);
  Tile->SetInfo(TilePrecipText(item.Precip, texts));
  Tile->SetDateTime(item.Time);
  Tile->SetHint(TileHint(item, texts));
  const TTileTemperatures t = TileTemperatures(item, s->GetPeriods12(), texts);
  Tile->HighLabel()->SetVisible(t.ShowHigh);
  Tile->LowLabel()->SetVisible(t.ShowLow);
  Tile->HighLabel()->SetAlignment(t.Centred ? TAlignment::taCenter : TAlignment::taLeftJustify);
  Tile->LowLabel()->SetAlignment(t.Centred ? TAlignment::taCenter : TAlignment::taRightJustify);
  Tile->SetHigh(t.High);
  Tile->SetLow(t.Low);
}

void TCurrentPage::LayoutForecastTiles() {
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

void TCurrentPage::TrimTiles(int Count) {
  if (!nForecasts) return;
  while (nForecasts->GetItemCount() > Count && Count >= 0) nForecasts->DeleteItem(Count);
}

void TCurrentPage::ScrollTiles(int WheelDelta) {
  if (!nForecasts) return;
  TControlScrollBar* bar = nForecasts->HorzScrollBar();
  bar->SetPosition(TileWheelPosition(bar->Position(), WheelDelta, bar->MaxPosition()));
}

}  // namespace app
