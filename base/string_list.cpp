/*
 * Keeps an ordered list of strings, each with an integer Object, optionally kept sorted and
 * searched by binary search. Find, IndexOf, AddObject and Sort share Compare, so the case rule
 * governs ordering, lookup and duplicate checks alike. Name=value lines, CR/LF text and delimited
 * text are read and written over the same items. SetText and SetDelimitedText clear the list and
 * rebuild it through Add, so a sorted list stays sorted and the duplicate rule applies as lines
 * arrive.
 */
#include "base/string_list.h"

#include <algorithm>

#include "base/component.h"
#include "base/files.h"
#include "base/strings.h"

namespace base {

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStringList::Strings(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].S;
}

void TStringList::SetStrings(int Index, const std::string& Value) {
  CheckIndex(Index);
  FItems[static_cast<size_t>(Index)].S = Value;
}

intptr_t TStringList::Objects(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::SetObjects(int Index, intptr_t Value) {
  CheckIndex(Index);
  FItems[static_cast<size_t>(Index)].Object = Value;
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  // Normalised to -1, 0 or 1, so both branches give results in the same range.
  if (FCaseSensitive) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return CompareText(a, b);
}

bool TStringList::Find(std::string_view S, int& Index) const {
  // Binary search for the first position not less than S.
  int lo = 0, hi = Count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (Compare(FItems[static_cast<size_t>(mid)].S, S) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // On a miss Index is still set, to the position where S would be inserted to keep the order;
  // AddObject relies on this.
  Index = lo;
  return lo < Count() && Compare(FItems[static_cast<size_t>(lo)].S, S) == 0;
}

int TStringList::Add(const std::string& S) { return AddObject(S, 0); }

int TStringList::AddObject(const std::string& S, intptr_t Object) {
  // Unsorted lists insert at the end; for a sorted list Find replaces this with the insertion
  // point.
  int index = Count();
  if (FSorted) {
    // With dupAccept an equal string goes before the equal ones already present, since Find
    // returns the first of them.
    if (Find(S, index)) {
      if (FDuplicates == TDuplicates::dupIgnore) return index;
      if (FDuplicates == TDuplicates::dupError) throw Exception("String list does not allow duplicates");
    }
  } else if (FDuplicates != TDuplicates::dupAccept) {
    // Duplicates in an unsorted list are found by a linear scan, run only when they are not all
    // accepted.
    int present = IndexOf(S);
    if (present >= 0) {
      if (FDuplicates == TDuplicates::dupIgnore) return present;
      throw Exception("String list does not allow duplicates");
    }
  }
  FItems.insert(FItems.begin() + index, Item{S, Object});
  return index;
}

void TStringList::Insert(int Index, const std::string& S) {
  if (FSorted) throw Exception("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count()) throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, Item{S, 0});
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
}

void TStringList::Clear() { FItems.clear(); }

void TStringList::SetCapacity(int Value) {
  if (Value > 0) FItems.reserve(static_cast<size_t>(Value));
}

void TStringList::Assign(const TStringList& Source) {
  if (&Source == this) return;
  // Items are copied as they stand; a sorted target re-sorts them by its own Compare.
  FItems = Source.FItems;
  if (FSorted) Sort();
}

int TStringList::IndexOf(std::string_view S) const {
  if (FSorted) {
    int index;
    return Find(S, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(FItems[static_cast<size_t>(i)].S, S) == 0) return i;
  return -1;
}

int TStringList::IndexOfName(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = FItems[static_cast<size_t>(i)].S;
    size_t sep = s.find(FNameValueSeparator);
    // The name is the text before the first separator, compared by the list's case rule; lines
    // without a separator never match.
    if (sep != std::string::npos && Compare(std::string_view(s).substr(0, sep), Name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Names(int Index) const {
  const std::string& s = Strings(Index);
  size_t sep = s.find(FNameValueSeparator);
  return sep == std::string::npos ? std::string() : s.substr(0, sep);
}

std::string TStringList::ValueFromIndex(int Index) const {
  const std::string& s = Strings(Index);
  size_t sep = s.find(FNameValueSeparator);
  return sep == std::string::npos ? std::string() : s.substr(sep + 1);
}

std::string TStringList::Values(std::string_view Name) const {
  int i = IndexOfName(Name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(std::string_view Name, const std::string& Value) {
  int i = IndexOfName(Name);
  // An empty value removes the pair rather than storing "Name=".
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(Name) + FNameValueSeparator + Value;
  if (i < 0)
    Add(line);
  else
    FItems[static_cast<size_t>(i)].S = line;
}

std::string TStringList::Text() const {
  std::string r;
  for (const Item& item : FItems) {
    r += item.S;
    // Every line, the last one included, ends in CR LF.
    r += "\r\n";
  }
  return r;
}

namespace {

// Calls Line with each line of Text as SetText splits it (at CR LF, LF or CR).
template <class F>
void ForEachLine(std::string_view Text, F Line) {
  size_t i = 0;
  while (i < Text.size()) {
    size_t end = Text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = Text.size();
    Line(Text.substr(i, end - i));
    // CR LF counts as one break. "a\n\nb" gives "a", "" and "b"; a trailing break adds no empty
    // line, so "a\r\n" gives just "a", and empty text gives none.
    if (end < Text.size() && Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n') ++end;
    i = end + 1;
  }
}

}  // namespace

size_t LineCount(std::string_view Text) {
  size_t n = 0;
  ForEachLine(Text, [&n](std::string_view) { ++n; });
  return n;
}

void TStringList::SetText(std::string_view Value) {
  Clear();
  ForEachLine(Value, [this](std::string_view line) { Add(std::string(line)); });
}

std::string TStringList::DelimitedText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += FDelimiter;
    const std::string& s = FItems[static_cast<size_t>(i)].S;
    // A single empty string is quoted so that it reads back as one item rather than as an empty
    // list.
    bool quote = s.empty() && Count() == 1;
    for (char c : s)
      if (c == FDelimiter || c == FQuoteChar || (!FStrictDelimiter && static_cast<unsigned char>(c) <= ' '))
        quote = true;
    if (!quote) {
      r += s;
      continue;
    }
    r += FQuoteChar;
    for (char c : s) {
      if (c == FQuoteChar) r += FQuoteChar;
      r += c;
    }
    r += FQuoteChar;
  }
  return r;
}

void TStringList::SetDelimitedText(std::string_view Value) {
  Clear();
  size_t i = 0;
  // Characters up to space are blanks, skipped around fields unless StrictDelimiter is set.
  auto blank = [&](char c) { return !FStrictDelimiter && static_cast<unsigned char>(c) <= ' '; };
  while (i < Value.size() && blank(Value[i])) ++i;
  while (i < Value.size()) {
    std::string field;
    if (Value[i] == FQuoteChar) {
      ++i;
      while (i < Value.size()) {
        if (Value[i] == FQuoteChar) {
          if (i + 1 < Value.size() && Value[i + 1] == FQuoteChar) {
            field += FQuoteChar;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += Value[i++];
      }
    } else {
      while (i < Value.size() && Value[i] != FDelimiter && !blank(Value[i])) field += Value[i++];
    }
    Add(field);
    while (i < Value.size() && blank(Value[i])) ++i;
    // After the blanks, one delimiter is taken. A delimiter at the very end adds an empty last
    // field, so "a," gives "a" and "".
    if (i < Value.size() && Value[i] == FDelimiter) {
      ++i;
      while (i < Value.size() && blank(Value[i])) ++i;
      if (i == Value.size()) Add("");
    }
  }
}

std::string TStringList::CommaText() const {
  // A fresh list writes the text with its default delimiter settings, so this list's own delimiter
  // and quote character don't apply.
  TStringList copy;
  copy.FItems = FItems;
  return copy.DelimitedText();
}

void TStringList::SetCommaText(std::string_view Value) {
  // Comma, double quote and blank splitting apply only to this parse; the list's own settings are
  // put back after it.
  char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  SetDelimitedText(Value);
  FDelimiter = d;
  FQuoteChar = q;
  FStrictDelimiter = strict;
}

bool TStringList::LoadFromFile(const std::string& FileName) {
  std::string bytes;
  if (!ReadFileBytes(FileName, bytes)) return false;
  LoadFromBytes(bytes);
  return true;
}

void TStringList::LoadFromBytes(std::string_view Bytes) {
  // A UTF-8 byte order mark at the start is dropped before the text is split.
  if (Bytes.starts_with("\xEF\xBB\xBF")) Bytes.remove_prefix(3);
  SetText(Bytes);
}

bool TStringList::SaveToFile(const std::string& FileName) const { return WriteFileAtomic(FileName, Text()); }

void TStringList::SetSorted(bool Value) {
  // Turning sorting on sorts the items once; turning it off leaves them in their present order.
  if (Value && !FSorted) {
    FSorted = true;
    Sort();
  }
  FSorted = Value;
}

void TStringList::Sort() {
  // A stable sort keeps equal strings in their present order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.S, b.S) < 0; });
}

}  // namespace base
