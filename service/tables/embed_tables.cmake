# Turns the readable built-in tables (*.tsv beside this script) into one C++ source of string
# literals. Run by the build: cmake -DDIR=<tables> -DOUT=<file.cpp> -DTABLES="A;B" -P embed_tables.cmake
set(body "")
foreach(table IN LISTS TABLES)
  file(READ "${DIR}/${table}.tsv" content)
  string(APPEND body "    {\"${table}\", R\"tsv(${content})tsv\"},\n")
endforeach()
file(WRITE "${OUT}.new"
  "// Generated from service/tables/*.tsv by embed_tables.cmake. Do not edit.\n"
  "#include \"service/builtin_tables.h\"\n\n"
  "#include <utility>\n\n"
  "std::string_view BuiltInTable(std::string_view name) {\n"
  "  static const std::pair<std::string_view, std::string_view> kTables[] = {\n"
  "${body}"
  "  };\n"
  "  for (const auto& [table, text] : kTables) {\n"
  "    if (table == name) return text;\n"
  "  }\n"
  "  return {};\n"
  "}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
