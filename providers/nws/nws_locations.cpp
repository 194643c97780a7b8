// Sun and moon times, and the station and zone search over the data module's tables.
#include "base/datetime.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/nws/nws_service.h"
#include "providers/nws/nws_sunmoon.h"
#include "service/data_module.h"
#include "service/geo.h"

namespace nws {
namespace {

// The observatory's times are fetched once a day: the first update after midnight fetches them
// again.
constexpr double kSunMoonRefreshBefore = 0.05;  // of a day: 01:12
// The observatory's answer is a page of a few dozen lines; megabytes of line breaks would make a
// list of millions.
constexpr size_t kMaxSunMoonLines = 5000;

void EnsureStationTables(TData& data, const std::string& programFolder) {
  if (!data.Station.Active()) data.Station.LoadFromFile(programFolder + "Station.dat");
  if (!data.Zone.Active()) data.Zone.LoadFromFile(programFolder + "Zone.dat");
}

// The county of the stored zone nearest to a point, whatever the zone filter; "" without zones.
std::string NearestZoneCounty(const TData& data, double Latitude, double Longitude) {
  const base::TClientDataSet& zone = data.Zone;
  if (!zone.Active()) return {};
  const int lat = zone.FieldByName("LATITUDE").Index();
  const int lon = zone.FieldByName("LONGITUDE").Index();
  const int county = zone.FieldByName("COUNTYNAME").Index();
  double best = -1;
  std::string name;
  for (int row = 0; row < zone.StoredRowCount(); ++row) {
    const base::TFieldValue &la = zone.RowValue(row, lat), &lo = zone.RowValue(row, lon);
    if (!base::IsNumber(la) || !base::IsNumber(lo)) continue;
    const double d = GeoDistance(false, base::NumberOf(la), base::NumberOf(lo), Latitude, Longitude);
    if (best >= 0 && d >= best) continue;
    best = d;
    const base::TFieldValue& value = zone.RowValue(row, county);
    name = std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
  }
  return name;
}

// State and county must name one place: the alert index is fetched for the state and filtered
// by the county. The nearest zone of the last search gives the county only for a station inside
// that search's box and in the zone's own state; otherwise the station's own county does, or,
// when it has none, the zone nearest the station.
std::string StationCounty(TData& data, bool InsideBox) {
  base::TClientDataSet& station = data.Station;
  base::TClientDataSet& zone = data.Zone;
  if (InsideBox && zone.Filtered() && !zone.IsEmpty() &&
      base::SameText(zone.FieldByName("STATE").AsString(), station.FieldByName("State").AsString()))
    return zone.FieldByName("COUNTYNAME").AsString();
  std::string county = station.FieldByName("County").AsString();
  if (county.empty()) {
    const base::TField& lat = station.FieldByName("Latitude");
    const base::TField& lon = station.FieldByName("Longitude");
    if (!lat.IsNull() && !lon.IsNull()) county = NearestZoneCounty(data, lat.AsFloat(), lon.AsFloat());
  }
  return county;
}

}  // namespace

void TNWxService::CheckSunMoon() {
  // Asked again after midnight, and at the first refresh of a new day whatever its hour: a computer
  // asleep through the night (or a clock set to another day) would otherwise show another day's
  // sun and moon all day.
  if (!FSunrise.empty() && FSunMoonDate == base::Date() && base::Time() >= kSunMoonRefreshBefore) return;
  base::TStringList list;
  LoadSunMoon(&list);
}

void TNWxService::LoadSunMoon(base::TStringList* List) {
  if (!List) return;
  const base::TDateTime now = base::Now();
  // The times come in the zone asked for: that of the day's daylight, not of the moment asked (on
  // the night clocks change, a refresh before the change would get the day's times an hour off).
  const int offset = base::Clock().UtcOffsetMinutes(base::LocalToUtc(base::DateOf(now) + 0.5));
  const std::vector<std::string> fields = SunMoonFormFields(now, GetLatitude(), GetLongitude(), offset);
  if (fields.empty()) return;
  List->Clear();
  for (const std::string& field : fields) List->Add(field);
  if (!PostForm(GetSunMoonURL(), List, kMaxSunMoonLines)) return;
  FSunMoonDate = base::DateOf(now);
  if (KeepFiles()) List->SaveToFile(base::NativeSeparators(GetDataFolder() + GetCacheFolder() + "NWSSunMoon.html"));

  TSunMoonReader reader(FSunrise, FSunset, FMoonPhase);
  for (const auto& line : *List) reader.ReadLine(line.S);
  FSunrise = reader.Sunrise;
  FSunset = reader.Sunset;
  FMoonPhase = reader.MoonPhase;
}

void TNWxService::SearchLocations(const std::string& Query) {
  TCustomWxService::SearchLocations(Query);
  if (DataModule) {
    TData& data = *DataModule;
    try {
      EnsureStationTables(data, GetProgramFolder());
      if (Query.size() > 4) {
        // Not a station identifier: the stations around the stored place, nearest first.
        data.Zone.SetFiltered(false);
        data.Station.SetFiltered(false);
        const std::optional<double> lat = base::TryStrToFloat(GetLatitude());
        const std::optional<double> lon = base::TryStrToFloat(GetLongitude());
        if (lat && lon) {
          data.SetCenter(*lat, *lon);
          data.UpdateBounds();
          data.Station.SetFiltered(true);
          if (!data.Station.IsEmpty()) {
            data.UpdateStationDistances();
            base::TField& distance = data.Station.FieldByName("Distance");
            base::TField& name = data.Station.FieldByName("Name");
            base::TField& id = data.Station.FieldByName("ID");
            for (data.Station.First(); !data.Station.Eof(); data.Station.Next())
              AddLocation(distance.AsString() + " mi., " + name.AsString(), id.AsString());
            data.Zone.SetFiltered(true);
            data.UpdateZoneDistances();
          }
        }
      } else {
        service::TWxLocationRec location;
        GetLocationInfo(Query, location);
        AddLocation(location.Name, Query);
      }
    } catch (const std::exception&) {
      // Missing tables or a broken file: the results so far stand.
    }
  }
  DoSearchDone(LocationNames() ? LocationNames()->Count() : 0);
}

void TNWxService::GetLocationInfo(const std::string& Query, service::TWxLocationRec& Location) {
  Location.Name = "Invalid Station";
  if (Query.empty() || Query.size() > 6 || !DataModule) return;
  TData& data = *DataModule;
  try {
    EnsureStationTables(data, GetProgramFolder());
    base::TClientDataSet& station = data.Station;
    const base::TLocateOptions anyCase{.caseInsensitive = true};
    bool found = station.Locate("ID", Query, anyCase);
    // A station outside the box of the last search around a place is still a station.
    const bool boxed = !found && station.Filtered();
    if (boxed) {
      station.SetFiltered(false);
      found = station.Locate("ID", Query, anyCase);
    }
    if (found) {
      Location.Name = station.FieldByName("Name").AsString();
      Location.Code = station.FieldByName("ID").AsString();
      Location.Latitude = station.FieldByName("Latitude").AsString();
      Location.Longitude = station.FieldByName("Longitude").AsString();
      const std::string state = station.FieldByName("State").AsString();
      Location.City = station.FieldByName("City").AsString() + ", " + state;
      Location.State = state;
      Location.ZipCode = station.FieldByName("ZipCode").AsString();
      Location.County = StationCounty(data, !boxed);
    }
    if (boxed) station.SetFiltered(true);
  } catch (const std::exception&) {
    // A broken table leaves the record as far as it was filled.
  }
}

void TNWxService::GetLocationItem(int Index, service::TWxLocationRec& Location) {
  base::TStringList* ids = LocationIDs();
  if (ids && Index >= 0 && Index < ids->Count()) GetLocationInfo(ids->Strings(Index), Location);
}

}  // namespace nws
