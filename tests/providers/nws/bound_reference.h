#pragma once
// Plain references for the readers that walk the parsed nodes themselves: the same reads made
// through the typed bindings, getter by getter, as the provider made them before. The tests and
// the fuzz targets compare both readers' outcomes, values and errors alike.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/nws/nws_alerts.h"
#include "providers/nws/nws_forecast.h"

namespace nwstest {

// The forecast series of a bound document, read through the getters.
nws::TDwmlValues BoundDwmlValues(const nws::IXMLDwml& Dwml, bool WordedOnly);

// The values as one text, series by series, for a comparison that shows where two readings part.
std::string DescribeDwmlValues(const nws::TDwmlValues& Values);

// What a read of the document's bytes comes to: the description of what it returns, or the kind
// and message of the framework error it raises. Each read parses the bytes afresh (the bindings
// add the absent elements they are asked for).
std::string ReadOutcome(std::string_view Bytes, const std::function<std::string(base::TXMLDocument&)>& Read);

// The outcome of ReadDwmlValues and of the bound reference over the same bytes.
std::string DirectDwmlOutcome(std::string_view Bytes, bool WordedOnly);
std::string BoundDwmlOutcome(std::string_view Bytes, bool WordedOnly);

// The merge of a later alert document's blocks into the merged alert, getter by getter and setter
// by setter.
void BoundMergeAlertInfos(const nws::ICAPAlert& Merged, const nws::ICAPAlert& Later, const std::string& URL,
                          const nws::ICAPEntry& Entry);

// The blocks of a merged alert that the alert list makes items of for a county filter (their
// indexes), read through the getters as the list read them: every area bound.
std::vector<int> BoundAlertItems(const nws::ICAPAlert& Alert, const std::string& Filter);

}  // namespace nwstest
