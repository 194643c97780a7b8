/*
 * Builds the nine lookup tables in code and opens seven of them with rows compiled into the
 * program. Data sources link FilterSet, LocationSet and ConditionSet to the current OptionSet
 * record. Station and Zone are filtered by a latitude/longitude box that SetCenter and
 * UpdateBounds derive from CenterLat, CenterLon and Radius. GEOFilter reads that box, and
 * UpdateDistances measures from the same centre. The constructor runs DefineTables before
 * LinkTables because LinkTables names fields and indexes that only exist once DefineTables has
 * added them.
 */
#include "service/data_module.h"

#include "base/files.h"
#include "service/builtin_tables.h"
#include "service/geo.h"

using base::TClientDataSet;
using base::TFieldType;

TData* DataModule = nullptr;

namespace {
constexpr TFieldType kString = TFieldType::String;
constexpr TFieldType kInt = TFieldType::Integer;
constexpr TFieldType kAuto = TFieldType::AutoInc;
constexpr TFieldType kFloat = TFieldType::Float;

// CreateDataSet opens the empty table with its defined fields, then its rows are replaced by the
// compiled table of the same name. A name with no compiled table gives an empty text, which
// LoadBuiltInRows rejects with EDatabaseError, so every dataset opened here needs one.
void OpenWithBuiltInRows(TClientDataSet& ds) {
  ds.CreateDataSet();
  LoadBuiltInRows(ds, BuiltInTable(ds.Name()));
}
}  // namespace

TData::TData(std::string ProfileFolder) : profileFolder_(std::move(ProfileFolder)) {
  DefineTables();
  LinkTables();
}

TData::~TData() {
  // Pending option edits become the table's own data; nothing is written to disk.
  if (OptionSet.Active()) {
    // Post comes first so a record still being edited is committed and counted by ChangeCount
    // before the change log is merged.
    OptionSet.Post();
    if (OptionSet.ChangeCount() > 0) OptionSet.MergeChangeLog();
  }
}

void TData::DefineTables() {
  RegionSet.AddField("Key", kAuto);
  RegionSet.AddField("ID", kString, 12);
  RegionSet.AddField("Name", kString, 64);

  ImageSet.AddField("Key", kInt);
  ImageSet.AddField("Service", kInt);
  ImageSet.AddField("Country", kString, 128);
  ImageSet.AddField("Region", kString, 32);
  ImageSet.AddField("State", kString, 4);
  ImageSet.AddField("ID", kString, 12);
  ImageSet.AddField("Name", kString, 32);
  ImageSet.AddField("URL", kString, 512);

  OptionSet.AddField("Key", kString, 20);
  OptionSet.AddField("Service", kInt);
  OptionSet.AddField("Filter", kInt);
  // The Location field is kept as returned by AddField, so OptionSetImage() needs no lookup by
  // name.
  optionSetImage_ = &OptionSet.AddField("Location", kInt);
  OptionSet.AddField("ID", kString, 12);

  FilterSet.AddField("Key", kInt);
  FilterSet.AddField("Service", kInt);
  FilterSet.AddField("Gobal", kString, 32);
  FilterSet.AddField("Country", kString, 128);
  FilterSet.AddField("Region", kString, 48);
  FilterSet.AddField("State", kString, 4);
  FilterSet.AddField("Name", kString, 32);
  FilterSet.AddField("Filter", kString, 64);

  LocationSet.AddField("Key", kAuto);
  LocationSet.AddField("Name", kString, 48);
  LocationSet.AddField("City", kString, 32);
  LocationSet.AddField("County", kString, 32);
  LocationSet.AddField("State", kString, 32);
  LocationSet.AddField("Country", kString, 48);
  LocationSet.AddField("Code", kString, 48);
  LocationSet.AddField("Lat", kString, 16);
  LocationSet.AddField("Lon", kString, 16);
  LocationSet.AddField("Service", kInt);

  ConditionSet.AddField("Key", kInt);
  ConditionSet.AddField("Service", kInt);
  ConditionSet.AddField("Description", kString, 64);
  ConditionSet.AddField("Period", kString, 8);
  ConditionSet.AddField("Icon", kString, 128);
  ConditionSet.AddField("Alternate", kString, 128);
  ConditionSet.AddField("UserIcon", kString, 128);

  ResourceSet.AddField("Key", kAuto);
  ResourceSet.AddField("Name", kString, 56);
  ResourceSet.AddField("ID", kInt);

  Station.AddField("Key", kAuto).visible = false;
  Station.AddField("ID", kString, 8);
  Station.AddField("State", kString, 4);
  Station.AddField("Zone", kString, 4);
  Station.AddField("Name", kString, 128);
  Station.AddField("City", kString, 128);
  Station.AddField("County", kString, 48);
  Station.AddField("ZipCode", kString, 8);
  Station.AddField("Latitude", kFloat);
  Station.AddField("Longitude", kFloat);
  Station.AddField("FIPS", kString, 8);
  Station.AddField("CWA", kString, 8);
  Station.AddField("Distance", kFloat);

  Zone.AddField("STATE", kString, 2);
  Zone.AddField("ZONE", kString, 3);
  Zone.AddField("CWA", kString, 3);
  Zone.AddField("COUNTYNAME", kString, 24);
  Zone.AddField("FIPS", kString, 5);
  Zone.AddField("LATITUDE", kFloat);
  Zone.AddField("LONGITUDE", kFloat);
  Zone.AddField("DISTANCE", kFloat);

  // A missing or malformed built-in table throws here and so out of the constructor.
  for (TClientDataSet* ds :
       {&RegionSet, &ImageSet, &OptionSet, &FilterSet, &LocationSet, &ConditionSet, &ResourceSet}) {
    OpenWithBuiltInRows(*ds);
  }
  // Station and Zone stay closed until the provider loads them from the program folder.
}

void TData::SetImageFilter(const std::string& Filter, bool Filtered) {
  // ImageSource is detached while the filter changes, so controls attached to it are refilled
  // once, not at each of the three steps.
  ImageSource.SetEnabled(false);
  try {
    // Filtering is switched off before the new text is set, so the text is never applied
    // half-changed. Any EDatabaseError from setting or applying it leaves ImageSet unfiltered.
    ImageSet.SetFiltered(false);
    ImageSet.SetFilter(Filter);
    ImageSet.SetFiltered(Filtered);
  } catch (const base::EDatabaseError&) {
    ImageSet.SetFiltered(false);
  }
  ImageSource.SetEnabled(true);
}

void TData::LinkTables() {
  RegionSet.SetIndexFieldNames("Key");
  ImageSet.SetIndexFieldNames("Key");
  ImageSet.SetFiltered(true);
  OptionSet.SetIndexFieldNames("Key");

  RegionSource.SetDataSet(&RegionSet);
  ImageSource.SetDataSet(&ImageSet);
  OptionSource.SetDataSet(&OptionSet);
  FilterSource.SetDataSet(&FilterSet);
  LocationSource.SetDataSet(&LocationSet);
  ConditionSource.SetDataSet(&ConditionSet);

  // FilterSet and LocationSet show only rows whose Service equals the current option's Service.
  // ConditionSet matches its Service against the option's Key instead.
  FilterSet.SetMasterSource(&OptionSource, "Service", "Service");
  // The index starts with the linked Service field; Key then orders the rows within one service.
  FilterSet.SetIndexFieldNames("Service;Key");
  FilterSet.SetFilterCaseInsensitive(true);
  LocationSet.SetMasterSource(&OptionSource, "Service", "Service");
  LocationSet.SetIndexFieldNames("Service");
  ConditionSet.SetMasterSource(&OptionSource, "Key", "Service");
  ConditionSet.SetIndexFieldNames("Service");

  // Ordering by distance puts the nearest record of the box first. Both tables share GEOFilter and
  // therefore the same box.
  Station.SetIndexFieldNames("Distance;State");
  Station.OnFilterRecord = [this](TClientDataSet& ds, bool& accept) { GEOFilter(ds, accept); };
  Zone.SetIndexFieldNames("DISTANCE");
  Zone.OnFilterRecord = [this](TClientDataSet& ds, bool& accept) { GEOFilter(ds, accept); };

  // Starting on the first option gives the linked detail tables a service to follow from the
  // outset.
  OptionSet.First();
}

void TData::LoadDataSet(TClientDataSet& DataSet, std::string_view KeyField, const base::TFieldValue& KeyValue) {
  try {
    // ProfileFolder must end with a separator: folder "prof/" and dataset Station give
    // "prof/Station.wxd". Without the file, the dataset keeps what it had, but the Locate below
    // still runs.
    std::string file = profileFolder_ + DataSet.Name() + ".wxd";
    if (base::FileExists(file)) DataSet.LoadFromFile(file);
    if (!KeyField.empty()) DataSet.Locate(KeyField, KeyValue, {.caseInsensitive = true});
  } catch (...) {
    // A damaged file or a key that is not there leaves the dataset as it was.
  }
}

void TData::LoadAllDataSets() {
  for (TClientDataSet* ds :
       {&RegionSet, &ImageSet, &OptionSet, &FilterSet, &LocationSet, &ConditionSet, &ResourceSet, &Station, &Zone}) {
    LoadDataSet(*ds);
  }
}

void TData::SetCenter(double Latitude, double Longitude) {
  // The exact comparison skips recomputing the box, and refreshing filtered tables, when the
  // centre has not moved.
  if (Latitude == CenterLat && Longitude == CenterLon) return;
  CenterLat = Latitude;
  CenterLon = Longitude;
  UpdateBounds();
}

void TData::UpdateBounds() {
  double lat = CenterLat, lon = CenterLon;
  // GeoBounds overwrites its first two arguments with the maxima, so copies of the centre go in.
  // Radius is in miles. Example: radius 32 at centre (40, -75) gives a half-height of about 0.463°
  // and a half-width of about 0.605°, so the box runs roughly 39.537–40.463 by -75.605 to -74.395.
  GeoBounds(lat, lon, LatMin, LonMin, Radius, false);
  LatMax = lat;
  LonMax = lon;
  // A table already filtered follows the new box at once.
  for (TClientDataSet* ds : {&Station, &Zone}) {
    if (ds->Active() && ds->Filtered()) ds->Refresh();
  }
}

void TData::UpdateDistances(TClientDataSet& DataSet, std::string_view DistanceField) {
  if (!DataSet.Active()) return;
  // Every record is written in one pass over the stored rows. Walking the table in its own
  // distance order while writing that distance would move records past the cursor and skip some,
  // leaving stale distances that put the wrong station first after a second search.
  const int lat = DataSet.FieldByName("Latitude").Index();
  const int lon = DataSet.FieldByName("Longitude").Index();
  // A null or non-numeric coordinate counts as 0, so that record's distance is measured from (0,
  // 0). GEOFilter rejects such records anyway.
  auto number = [](const base::TFieldValue& v) { return base::IsNumber(v) ? base::NumberOf(v) : 0.0; };
  DataSet.UpdateEveryRow(DataSet.FieldByName(DistanceField), [&](const TClientDataSet& ds, int row) {
    return base::TFieldValue{
        GeoDistance(false, number(ds.RowValue(row, lat)), number(ds.RowValue(row, lon)), CenterLat, CenterLon)};
  });
  DataSet.First();
}

void TData::UpdateStationDistances() { UpdateDistances(Station, "Distance"); }
void TData::UpdateZoneDistances() { UpdateDistances(Zone, "DISTANCE"); }

void TData::GEOFilter(TClientDataSet& DataSet, bool& Accept) const {
  // A textual filter set on the dataset takes over: the box is not applied and Accept keeps the
  // value it came with.
  if (!DataSet.Filter().empty()) return;
  const base::TField* lat = DataSet.FindField("Latitude");
  const base::TField* lon = DataSet.FindField("Longitude");
  if (!lat || !lon || lat->IsNull() || lon->IsNull()) {
    Accept = false;
    return;
  }
  double la = lat->AsFloat(), lo = lon->AsFloat();
  // The box is inclusive on all four edges.
  Accept = la >= LatMin && la <= LatMax && lo >= LonMin && lo <= LonMax;
}
