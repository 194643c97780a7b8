#pragma once
// The lookup data module: the program's lookup tables as client datasets (regions, image sets,
// image options, area filters, saved locations, condition icons, translation identifiers, weather
// stations, forecast zones), their per-user ".wxd" copies in the profile folder, and the box filter
// of the station and zone tables around a chosen centre.
#include <string>
#include <string_view>

#include "base/client_dataset.h"

class TData {
public:
  // ProfileFolder ends with a path separator; the ".wxd" files live there.
  explicit TData(std::string ProfileFolder);
  ~TData();
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  const std::string& ProfileFolder() const { return profileFolder_; }

  // Loads ProfileFolder + DataSet name + ".wxd" when it exists, then, with a KeyField, goes to
  // the record whose KeyField equals KeyValue (without case). Errors leave the dataset as it was.
  void LoadDataSet(base::TClientDataSet& DataSet, std::string_view KeyField = {},
                   const base::TFieldValue& KeyValue = {});
  // LoadDataSet for every dataset, in the module's order.
  void LoadAllDataSets();

  void SetCenter(double Latitude, double Longitude);
  void UpdateBounds();
  // Writes the distance in miles from the centre into every record, then goes to the first
  // record (the nearest one within the filter, as both tables are ordered by distance).
  void UpdateStationDistances();
  void UpdateZoneDistances();
  // Record filter of Station and Zone: inside the box, with both coordinates present.
  void GEOFilter(base::TClientDataSet& DataSet, bool& Accept) const;

  // Filters the image sets by Filter, switched on when Filtered, with the lists of ImageSource
  // detached meanwhile so they are refilled once; a filter that does not read leaves the sets
  // unfiltered.
  void SetImageFilter(const std::string& Filter, bool Filtered);

  // The OptionSet field that holds the chosen image set (OptionSet.Location).
  base::TField& OptionSetImage() const { return *optionSetImage_; }

  double CenterLat = 0, CenterLon = 0;
  double LatMin = -90, LatMax = 90, LonMin = -180, LonMax = 180;
  int Radius = 32;

  // In the module's order (LoadAllDataSets follows it).
  base::TClientDataSet RegionSet{"RegionSet"};
  base::TClientDataSet ImageSet{"ImageSet"};
  base::TClientDataSet OptionSet{"OptionSet"};
  base::TClientDataSet FilterSet{"FilterSet"};
  base::TClientDataSet LocationSet{"LocationSet"};
  base::TClientDataSet ConditionSet{"ConditionSet"};
  base::TClientDataSet ResourceSet{"ResourceSet"};
  base::TClientDataSet Station{"Station"};
  base::TClientDataSet Zone{"Zone"};

  base::TDataSource RegionSource;
  base::TDataSource ImageSource;
  base::TDataSource OptionSource;
  base::TDataSource FilterSource;
  base::TDataSource LocationSource;
  base::TDataSource ConditionSource;

private:
  void DefineTables();
  void LinkTables();
  void UpdateDistances(base::TClientDataSet& DataSet, std::string_view DistanceField);

  std::string profileFolder_;
  base::TField* optionSetImage_ = nullptr;
};

// The program's one data module (null until the program creates it).
extern TData* DataModule;
