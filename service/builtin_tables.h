#pragma once
// The built-in rows of the lookup tables. They are kept as readable tab-separated tables in
// service/tables/ and compiled into the program by the build.
#include <string_view>

#include "base/client_dataset.h"

// The text of one table (first line: field names), empty when there is none of that name.
std::string_view BuiltInTable(std::string_view name);

// Replaces the rows of an open dataset with a tab-separated table whose header names its fields
// (without case); an empty cell is null. Throws base::EDatabaseError on a malformed table.
void LoadBuiltInRows(base::TClientDataSet& ds, std::string_view table);
