// The city search and the lookup of a found place's state and coordinates.
#include <algorithm>

#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"

namespace acu {

void TAcuService::SearchLocations(const std::string& Query) {
  TBusyScope busy(*this);
  if (!busy.Entered()) return;
  TCustomWxService::SearchLocations(Query);
  std::string seek = GetSeek();
  if (seek.empty()) seek = std::string(AcuCityFindPath);
  const std::string url = DataURL() + seek + AcuUrlEncode(Query);
  {
    FSearchDoc = std::make_unique<base::TXMLDocument>();
    // The document goes on every path, before the event.
    struct TRelease {
      TAcuService& self;
      ~TRelease() {
        self.FSearchRoot.reset();
        self.FSearchDoc.reset();
      }
    } release{*this};
    if (LoadDocument(url, "AcuSearch.xml", *FSearchDoc) && !FSearchDoc->IsEmptyDoc()) {
      try {
        FSearchRoot = GetAcuSearch(*FSearchDoc);
        LoadSearchResults();
      } catch (const base::Exception& e) {
        // Not a search answer.
        LogFailure(url + " : " + e.what());
      }
    }
  }
  DoSearchDone(LocationNames() ? LocationNames()->Count() : 0);
}

void TAcuService::LoadSearchResults() {
  if (!FSearchRoot) return;
  const IAcuCities list = FSearchRoot->citylist();
  // The count is what the service says it found; places past the listed ones give nothing, so
  // the walk stops there (a huge count must not spin). A list that does not count lists nothing.
  int count = 0;
  try {
    count = std::min(list->Count(), list->Listed());
  } catch (const base::Exception&) {
    LogFailure("city search : the list of places has no count");
    return;
  }
  for (int i = 0; i < count; ++i) {
    const IAcuLocation place = list->Items(i);
    if (!place) continue;
    try {
      const std::string code = WithoutControls(AcuUrlDecode(place->location()));
      AddLocation(WithoutControls(place->city() + ", " + place->state()), code);
    } catch (const base::Exception&) {
      // A place without a location code cannot be chosen.
    }
  }
}

void TAcuService::GetLocationItem(int Index, service::TWxLocationRec& Location) {
  if (Index < 0 || FBusy) return;
  // Reading the codes may repeat the search (the two lists came apart): before the guard.
  base::TStringList* ids = LocationIDs();
  base::TStringList* names = LocationNames();
  TBusyScope busy(*this);
  if (!busy.Entered() || !ids || Index >= ids->Count()) return;
  Location.Name = names && Index < names->Count() ? names->Strings(Index) : std::string();
  Location.Code = ids->Strings(Index);
  if (Location.Code.empty()) return;

  const std::string url = BuildDataURL("location=" + AcuUrlEncode(Location.Code) + std::string(AcuMetricParam) +
                                       std::to_string(GetSpeed()));
  FCurrentDoc = std::make_unique<base::TXMLDocument>();
  struct TRelease {
    TAcuService& self;
    ~TRelease() {
      self.FRoot.reset();
      self.FCurrentDoc.reset();
    }
  } release{*this};
  if (!LoadDocument(url, "AcuCurrent.xml", *FCurrentDoc) || FCurrentDoc->IsEmptyDoc()) return;
  try {
    FRoot = GetAcuWeather(*FCurrentDoc);
    const Ref<TAcuLocal> local = FRoot->local();
    const std::string state = local->state(), lat = local->lat(), lon = local->lon();
    Location.State = WithoutControls(state);
    Location.Latitude = WithoutControls(lat);
    Location.Longitude = WithoutControls(lon);
  } catch (const base::Exception& e) {
    LogFailure(url + " : " + e.what());
  }
}

void TAcuService::GetLocationInfo(const std::string& Query, service::TWxLocationRec& Location) {
  SearchLocations(Query);
  GetLocationItem(0, Location);
}

}  // namespace acu
