#include <algorithm>

#include "base/strings.h"
#include "service/builtin_tables.h"

void LoadBuiltInRows(base::TClientDataSet& ds, std::string_view table) {
  std::vector<std::string> lines = base::Split(table, '\n');
  if (lines.empty()) throw base::EDatabaseError(ds.Name() + ": built-in table is empty");
  std::vector<const base::TField*> columns;
  for (const std::string& name : base::Split(base::TrimRight(lines[0]), '\t')) {
    columns.push_back(&ds.FieldByName(name));
  }
  std::vector<base::TClientDataSet::Row> rows;
  int32_t nextAuto = 1;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = base::Split(line, '\t');
    if (cells.size() != columns.size()) {
      throw base::EDatabaseError(ds.Name() + ": built-in row " + std::to_string(i) + " has " +
                                 std::to_string(cells.size()) + " cells");
    }
    base::TClientDataSet::Row row(static_cast<size_t>(ds.FieldCount()));
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c].empty()) continue;
      const base::TField& f = *columns[c];
      if (f.DataType() == base::TFieldType::String && f.Size() > 0 &&
          base::ConvertFieldValue(f.DataType(), f.Size(), cells[c]) != base::TFieldValue{cells[c]}) {
        throw base::EDatabaseError(ds.Name() + ": built-in value too wide for " + f.FieldName() + ": " + cells[c]);
      }
      row[static_cast<size_t>(f.Index())] = base::ConvertFieldValue(f.DataType(), f.Size(), cells[c]);
      if (f.DataType() == base::TFieldType::AutoInc) {
        nextAuto = std::max(nextAuto, std::get<int32_t>(row[static_cast<size_t>(f.Index())]) + 1);
      }
    }
    rows.push_back(std::move(row));
  }
  ds.ReplaceRows(std::move(rows), nextAuto);
}
