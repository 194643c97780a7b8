#pragma once
// A library opened only to read its resources: loaded as a data file, so none of its code runs
// (no entry point, no imports), whoever chose the path.
#include <string>

#include "win/win32.h"

namespace win {

class TResourceLibrary {
public:
  TResourceLibrary() = default;
  // Loads Path as a data file; Loaded() says whether that worked.
  explicit TResourceLibrary(const std::string& Path);
  ~TResourceLibrary() { Free(); }
  TResourceLibrary(const TResourceLibrary&) = delete;
  TResourceLibrary& operator=(const TResourceLibrary&) = delete;

  bool Loaded() const { return FModule != nullptr; }
  // The module handle for the resource functions (FindResource, LoadResource...).
  HMODULE Handle() const { return FModule; }
  void Free();

private:
  HMODULE FModule = nullptr;
};

}  // namespace win
