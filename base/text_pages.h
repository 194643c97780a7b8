#pragma once
// Word-wrapping lines of text into rows of a given width and cutting the rows into pages, with
// the width of a piece of text measured by the caller (a device context, or a stub in tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using TTextMeasure = std::function<int(std::string_view)>;

// Each line becomes one or more rows no wider than Width: breaks fall at blanks, and a word wider
// than a row is cut between characters (never inside a UTF-8 sequence). An empty line stays an
// empty row; no text is dropped except the blanks a break falls on.
std::vector<std::string> WrapRows(const std::vector<std::string>& Lines, int Width, const TTextMeasure& Measure);

// Rows grouped into pages of RowsPerPage (at least one row a page); no rows give no pages, and
// pages after the first that would hold only blank rows are left out.
std::vector<std::vector<std::string>> SplitPages(const std::vector<std::string>& Rows, int RowsPerPage);

}  // namespace base
