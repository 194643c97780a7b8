#include "service/us_cityzip.h"

#include <vector>

#include "base/numbers.h"
#include "base/strings.h"

TUSCityZip* USCityZip = nullptr;

namespace {
constexpr int kModeCityZip = 4;
}  // namespace

TUSCityZip::TUSCityZip() {
  using base::TFieldType;
  auto& code = Data.AddField("CODE", TFieldType::String, 20);
  code.displayLabel = "Code";
  Data.AddField("CITY", TFieldType::String, 64).displayLabel = "City";
  Data.AddField("STATE", TFieldType::String, 2).displayLabel = "State";
  auto& lat = Data.AddField("LATITUDE", TFieldType::Float);
  lat.displayLabel = "Latitude";
  lat.displayFormat = "0.0000";
  auto& lon = Data.AddField("LONGITUDE", TFieldType::Float);
  lon.displayLabel = "Longitude";
  lon.displayFormat = "0.0000";
  distance_ = &Data.AddField("DISTANCE", TFieldType::Float);
  distance_->displayLabel = "Distance";
  distance_->displayWidth = 12;
  Data.CreateDataSet();
  Data.SetIndexFieldNames("CITY");
  USCityZip = this;
}

TUSCityZip::~TUSCityZip() {
  if (callbackRegistered_ && setEnum_) setEnum_(nullptr);  // the library must not call into a freed module
  if (USCityZip == this) USCityZip = nullptr;
}

bool TUSCityZip::BindLookupLibrary(TCityZipLookUp LookUp, TSetCityZipEnum SetEnum, void* GetData) {
  if (callbackRegistered_ && setEnum_) setEnum_(nullptr);
  // Without the row callback the library writes its answer into the query's own buffer, no
  // longer than the query: a count with no lines. Such a library is not used.
  const bool usable = LookUp && SetEnum;
  lookUp_ = usable ? LookUp : nullptr;
  setEnum_ = usable ? SetEnum : nullptr;
  getData_ = usable ? GetData : nullptr;
  callbackRegistered_ = false;
  if (setEnum_) {
    setEnum_(&CityZipRow);
    callbackRegistered_ = true;
  }
  return usable;
}

int TUSCityZip::Lookup(char* Query, int& Count) {
  if (!Query || !*Query || !lookUp_) return 0;
  Data.EmptyDataSet();
  distance_->displayWidth = 12;
  Data.DisableControls();
  int n = 0;
  try {
    n = lookUp_(Query, kModeCityZip);
    if (n > 0) {
      if (n > 1) distance_->displayWidth = 9;
      Count = n;
      Data.First();
    }
  } catch (...) {
    // A failing search leaves whatever rows arrived.
  }
  Data.EnableControls();
  return n;
}

void TUSCityZip::AddRow(const std::string& Line) {
  try {
    std::vector<std::string> v = base::Split(Line, ',');
    if (v.size() < 6) return;
    if (size_t q = v[0].find('"'); q != std::string::npos) v[0].erase(q, 1);
    std::vector<base::TFieldValue> values(6);
    for (size_t i = 0; i < 6; ++i) {
      if (i < 3) {
        values[i].emplace<std::string>(v[i]);
        continue;
      }
      // The library writes "."; a library that follows the user's separator is read as well.
      auto number = base::TryUserStrToFloat(v[i]);
      if (!number) return;
      values[i].emplace<double>(*number);
    }
    Data.AppendRecord(values);
  } catch (...) {
    // A line that does not fit the table adds nothing.
  }
}

void LOCARUNE_CALL CityZipRow(char* Line) {
  if (!Line || !*Line || !USCityZip) return;
  USCityZip->AddRow(Line);
}
