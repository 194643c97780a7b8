#pragma once
// The US city/ZIP search of the setup dialog: calls the lookup library "Locarune.dll" and collects
// its answers in an in-memory table ordered by city.
#include <memory>

#include "base/client_dataset.h"

#ifdef _WIN32
#define LOCARUNE_CALL __stdcall
#else
#define LOCARUNE_CALL
#endif

// The library's entry points.
using TCityZipEnum = void(LOCARUNE_CALL*)(char* Line);
using TCityZipLookUp = int(LOCARUNE_CALL*)(char* Query, int Mode);
using TSetCityZipEnum = void(LOCARUNE_CALL*)(TCityZipEnum Callback);

class TUSCityZip {
public:
  TUSCityZip();
  ~TUSCityZip();
  TUSCityZip(const TUSCityZip&) = delete;
  TUSCityZip& operator=(const TUSCityZip&) = delete;

  // Loads "Locarune.dll" from the program folder (never through the search path) once, binds its
  // entry points and registers the row callback. False when the library or an entry point is
  // missing. Windows only (us_cityzip_win.cpp).
  bool LoadLookupLibrary();
  // Binds entry points found elsewhere (the loaded library, or a test's stand-ins) and registers
  // the row callback. False, and nothing bound, without CityZipLookUp or SetCityZipEnum: the
  // answers arrive only through the callback.
  bool BindLookupLibrary(TCityZipLookUp LookUp, TSetCityZipEnum SetEnum, void* GetData);

  // Searches the places Query names. Replaces the table's rows; returns the library's count (0
  // or less: none) and sets Count to the number of answers.
  int Lookup(char* Query, int& Count);
  // Appends one answer line: ZIP code, city, state code, latitude, longitude, distance.
  void AddRow(const std::string& Line);

  base::TClientDataSet Data{"Data"};
  base::TDataSource Source{&Data};

private:
  std::shared_ptr<void> library_;  // the loaded module, freed with the module (Windows)
  TCityZipLookUp lookUp_ = nullptr;
  TSetCityZipEnum setEnum_ = nullptr;
  void* getData_ = nullptr;
  bool callbackRegistered_ = false;
  base::TField* distance_ = nullptr;
};

// The current module (the setup dialog's), which the row callback fills; null when none exists.
extern TUSCityZip* USCityZip;
// The row callback registered with the library.
void LOCARUNE_CALL CityZipRow(char* Line);
