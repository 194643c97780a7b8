/*
 * Turns the main window's display into the record its clients read, and picks condition picture
 * names. GetIconName looks a picture's base name up in the condition table, falling back to the
 * generic picture. It then refines the generic sky pictures from the summary text through
 * IconForSummary. BuildClientRecord writes each field in a fixed order and leaves the wind fields
 * to SetClientWind.
 */
#include "app/clients/client_record.h"

#include <exception>

#include "base/client_dataset.h"
#include "base/files.h"
#include "base/strings.h"

namespace app {

namespace f = service::gadget_field;

std::string IconForSummary(std::string_view Summary, bool Night) {
  const std::string s = base::LowerCase(Summary);
  int n = 40;
  // The tests run in order, so a summary naming both rain and snow gets 36; "Light Snow" at night
  // gives 34 + 1, that is 35.PNG.
  if (s.find("rain") != std::string::npos)
    n = 36;
  else if (s.find("snow") != std::string::npos || s.find("flur") != std::string::npos)
    n = 34;
  else if (s.find("cloud") != std::string::npos || s.find("blust") != std::string::npos)
    n = 38;
  return std::to_string(n + (Night ? 1 : 0)) + ".PNG";
}

std::string IconBaseName(std::string_view FileName) {
  // Addresses and both kinds of folder separators.
  const size_t slash = FileName.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? FileName : FileName.substr(slash + 1));
  return base::ChangeFileExt(name, "");
}

std::string GetIconName(base::TClientDataSet* Conditions, std::string_view Summary, std::string_view Base) {
  std::string result = "54.PNG";
  if (Conditions && Conditions->Active() && !Base.empty()) {
    try {
      const base::TLocateOptions anyCase{.caseInsensitive = true};
      if (Conditions->Locate("Icon", base::TFieldValue{std::string(Base)}, anyCase) ||
          Conditions->Locate("Alternate", base::TFieldValue{std::string(Base)}, anyCase))
        result = base::UpperCase(Conditions->FieldByName("UserIcon").AsString()) + ".PNG";
    } catch (const std::exception&) {
      // A broken table leaves the generic picture.
    }
  }
  // A substring test, so any name containing 40 or 41 is refined; a 41 keeps the night choice, so
  // "41.PNG" with summary "Rain" becomes 37.PNG.
  if (!Summary.empty() && (result.find("40") != std::string::npos || result.find("41") != std::string::npos))
    result = IconForSummary(Summary, result.find("41") != std::string::npos);
  return result;
}

void BuildClientRecord(service::GadgetDataRecord& Record, const TClientDisplay& Display) {
  Record.SetInteger(f::Reserved0, 0);
  Record.SetInteger(f::Reserved4, 0);
  Record.SetText(f::ServiceCaption, Display.ServiceCaption);
  Record.SetText(f::LocationText, Display.LocationText);
  Record.SetText(f::TemperatureText, Display.TemperatureText);
  Record.SetText(f::Emptied, "");
  Record.SetText(f::HumidityText, Display.HumidityText);
  Record.SetText(f::FeelsLikeText, Display.FeelsLikeText);
  Record.SetText(f::VisibilityText, Display.VisibilityText);
  Record.SetText(f::ConditionText, Display.ConditionText);
  Record.SetText(f::WindText, Display.WindText);
  Record.SetText(f::IconName, Display.IconName);
  Record.SetInteger(f::ImageType, 0);
  Record.SetInteger(f::AlertLevel, Display.AlertLevel);
  std::string icons = "54.PNG";
  std::string forecasts = "Forecast not Available";
  // Only the first two tiles go in, and with none the fallback texts stay; two tiles give, for
  // example, "Today-72,Tonight-55", with their icons joined the same way.
  for (size_t i = 0; i < Display.Tiles.size() && i < 2; ++i) {
    const TClientTile& t = Display.Tiles[i];
    const std::string item = t.Period + "-" + t.Temperature;
    icons = i == 0 ? t.IconName : icons + "," + t.IconName;
    forecasts = i == 0 ? item : forecasts + "," + item;
  }
  Record.SetText(f::ForecastIcons, icons);
  Record.SetText(f::Forecasts, forecasts);
}

void SetClientWind(service::GadgetDataRecord& Record, std::string_view Speed, int Direction) {
  Record.SetText(f::WindSpeedText, Speed);
  Record.SetInteger(f::WindDirection, Direction);
}

std::string ClientTileTemperature(const TShownTile& Tile, bool Night) {
  // The Low wins when it is shown and either the High is hidden or it is night; a day tile showing
  // both gives its High.
  return Tile.LowShown && (!Tile.HighShown || Night) ? Tile.Low : Tile.High;
}

}  // namespace app
