#pragma once
// Reads every accessor of a bound National Weather Service document, for the fuzz target and the
// benchmark. Failures of single accessors (a null number, element content where text is read)
// are counted, not raised.
#include <cstddef>

#include "providers/nws/cap_alert.h"
#include "providers/nws/cap_index.h"
#include "providers/nws/dwml.h"
#include "providers/nws/nws_current.h"

namespace nwstest {

enum class ReadMode {
  Everything,  // every accessor, also those that must fail on absent numbers
  Present,     // numeric attributes and children only where the document has a value
};

struct TFieldReader {
  ReadMode mode = ReadMode::Everything;
  size_t sum = 0;    // grows with every value read, so the reads cannot be optimised away
  int failures = 0;  // accessors that raised

  void Read(const nws::INWSCurrent& c);
  void Read(const nws::IXMLDwml& d);
  void Read(const nws::ICAPAlert& a);
  void Read(const nws::ICAPIndex& f);
};

}  // namespace nwstest
