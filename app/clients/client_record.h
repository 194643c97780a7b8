#pragma once
// The main window's side of the client record: what of its display goes into the record it
// sends to the gadget and the weather panel, and the condition picture names both use.
#include <string>
#include <string_view>
#include <vector>

#include "app/current/shown_values.h"
#include "service/gadget_record.h"

namespace base {
class TClientDataSet;
}

namespace app {

// The picture name of a condition: "54.PNG" unless the condition table (may be null or closed)
// has a row whose Icon, else whose Alternate, equals Base (any case): its UserIcon upper-cased +
// ".PNG". The generic sky pictures 40 and 41 are then refined from a non-empty Summary.
std::string GetIconName(base::TClientDataSet* Conditions, std::string_view Summary, std::string_view Base);
// "rain" 36, "snow"/"flur" 34, "cloud"/"blust" 38, else 40; one more at night; + ".PNG".
std::string IconForSummary(std::string_view Summary, bool Night);
// A picture's file name without folder and extension ("http://x/ovc.png" -> "ovc").
std::string IconBaseName(std::string_view FileName);

// One forecast tile as the record carries it.
struct TClientTile {
  std::string IconName;     // the tile's picture name (GetIconName of its summary and picture)
  std::string Period;       // the period caption ("Today", "Tonight" ...)
  std::string Temperature;  // the Low caption of a night tile, the High caption of a day tile
};
// The temperature caption of a shown tile the record carries: its Low when only the Low is shown,
// or at Night when the Low is shown; otherwise its High (empty when the tile shows neither).
std::string ClientTileTemperature(const TShownTile& Tile, bool Night);

// The captions of the main window's display, as shown.
struct TClientDisplay {
  std::string ServiceCaption;
  std::string LocationText;
  std::string TemperatureText;
  std::string HumidityText;
  std::string FeelsLikeText;
  std::string VisibilityText;
  std::string ConditionText;
  std::string WindText;
  std::string IconName;
  int AlertLevel = 0;
  std::vector<TClientTile> Tiles;  // the first two are used
};

// Writes the display into Record in the fixed order. The wind speed and direction are left as
// the last wind display wrote them (SetClientWind).
void BuildClientRecord(service::GadgetDataRecord& Record, const TClientDisplay& Display);
// The wind display's part of the record: the speed text (without unit) and the direction.
void SetClientWind(service::GadgetDataRecord& Record, std::string_view Speed, int Direction);

}  // namespace app
