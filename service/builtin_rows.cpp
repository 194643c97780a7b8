#include <algorithm>

#include "base/strings.h"
#include "service/builtin_tables.h"

namespace {

// The next line of Text from Pos on, without its line end; Pos moves past it.
std::string_view NextLine(std::string_view Text, size_t& Pos) {
  const size_t end = std::min(Text.find('\n', Pos), Text.size());
  std::string_view line = Text.substr(Pos, end - Pos);
  Pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The tab-separated cells of Line, as views into it.
void SplitCells(std::string_view Line, std::vector<std::string_view>& Cells) {
  Cells.clear();
  for (size_t start = 0;;) {
    const size_t tab = Line.find('\t', start);
    if (tab == std::string_view::npos) {
      Cells.push_back(Line.substr(start));
      return;
    }
    Cells.push_back(Line.substr(start, tab - start));
    start = tab + 1;
  }
}

size_t CodePoints(std::string_view Text) {
  return static_cast<size_t>(
      std::count_if(Text.begin(), Text.end(), [](char c) { return !base::IsUtf8Continuation(c); }));
}

}  // namespace

// The tables are read at every start, before the main window shows: each cell is read in place,
// and a text cell is stored with one copy (the general field conversion would make several).
void LoadBuiltInRows(base::TClientDataSet& ds, std::string_view table) {
  if (table.empty()) throw base::EDatabaseError(ds.Name() + ": built-in table is empty");
  size_t pos = 0;
  std::vector<const base::TField*> columns;
  for (const std::string& name : base::Split(base::TrimRight(NextLine(table, pos)), '\t')) {
    columns.push_back(&ds.FieldByName(name));
  }
  std::vector<base::TClientDataSet::Row> rows;
  std::vector<std::string_view> cells;
  int32_t nextAuto = 1;
  for (size_t i = 1; pos <= table.size(); ++i) {
    const std::string_view line = NextLine(table, pos);
    if (line.empty()) continue;
    SplitCells(line, cells);
    if (cells.size() != columns.size()) {
      throw base::EDatabaseError(ds.Name() + ": built-in row " + std::to_string(i) + " has " +
                                 std::to_string(cells.size()) + " cells");
    }
    base::TClientDataSet::Row row(static_cast<size_t>(ds.FieldCount()));
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c].empty()) continue;
      const base::TField& f = *columns[c];
      base::TFieldValue& value = row[static_cast<size_t>(f.Index())];
      if (f.DataType() == base::TFieldType::String) {
        if (f.Size() > 0 && CodePoints(cells[c]) > static_cast<size_t>(f.Size())) {
          throw base::EDatabaseError(ds.Name() + ": built-in value too wide for " + f.FieldName() + ": " +
                                     std::string(cells[c]));
        }
        value = std::string(cells[c]);
        continue;
      }
      value = base::ConvertFieldValue(f.DataType(), f.Size(), std::string(cells[c]));
      if (f.DataType() == base::TFieldType::AutoInc && !base::IsNullValue(value)) {
        nextAuto = std::max(nextAuto, std::get<int32_t>(value) + 1);
      }
    }
    rows.push_back(std::move(row));
  }
  ds.ReplaceRows(std::move(rows), nextAuto);
}
