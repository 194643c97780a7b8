// Fuzz entry for the XML data packet reader: any input either loads whole or leaves the dataset as
// it was, and whatever loads saves and loads again to the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/client_dataset.h"

namespace {
void MakeTable(base::TClientDataSet& ds) {
  ds.AddField("Key", base::TFieldType::AutoInc);
  ds.AddField("Name", base::TFieldType::String, 48);
  ds.AddField("Service", base::TFieldType::Integer);
  ds.AddField("Lat", base::TFieldType::Float);
  ds.CreateDataSet();
  ds.AppendRecord({base::TFieldValue{}, std::string("built-in"), 0, 1.5});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::TClientDataSet ds("Fuzz");
  MakeTable(ds);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!ds.LoadFromXml(input)) {
    if (ds.StoredRowCount() != 1) std::abort();
    return 0;
  }
  base::TClientDataSet again("Fuzz");
  MakeTable(again);
  if (!again.LoadFromXml(ds.SaveToXml()) || again.StoredRowCount() != ds.StoredRowCount()) std::abort();
  for (int i = 0; i < ds.StoredRowCount(); ++i) {
    if (again.StoredRow(i) != ds.StoredRow(i)) std::abort();
  }
  for (ds.First(); !ds.Eof(); ds.Next()) ds.FieldByName("Name").AsString();
  return 0;
}
