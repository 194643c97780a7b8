#pragma once
// An ordered list of strings with name=value access, each line able to carry an attached value
// (Delphi's Objects), as the suite's settings, search results and document lines use it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class TStringList {
public:
  enum class TDuplicates { dupAccept, dupIgnore, dupError };

  TStringList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  void SetStrings(int Index, const std::string& Value);
  intptr_t Objects(int Index) const;
  void SetObjects(int Index, intptr_t Value);

  // Appends (or, while Sorted, inserts in order) and returns the index; with dupIgnore a present
  // string is not added again and its index is returned.
  int Add(const std::string& S);
  int AddObject(const std::string& S, intptr_t Object);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  // Room for Value lines without growing again (a hint: never drops lines).
  void SetCapacity(int Value);
  void Assign(const TStringList& Source);

  // Case-insensitive unless CaseSensitive is set.
  int IndexOf(std::string_view S) const;
  int IndexOfName(std::string_view Name) const;
  std::string Names(int Index) const;
  std::string ValueFromIndex(int Index) const;
  std::string Values(std::string_view Name) const;
  // An empty value deletes the line, as in Delphi.
  void SetValues(std::string_view Name, const std::string& Value);

  // Lines joined with CR LF (and a final CR LF); setting splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view Value);
  // Delimited form: fields with blanks, quotes or the delimiter are quoted.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view Value);
  std::string CommaText() const;
  void SetCommaText(std::string_view Value);

  bool LoadFromFile(const std::string& FileName);
  // The lines of a file's bytes (without a UTF-8 byte-order mark), as LoadFromFile reads them.
  void LoadFromBytes(std::string_view Bytes);
  bool SaveToFile(const std::string& FileName) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  void Sort();
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  struct Item {
    std::string S;
    intptr_t Object = 0;
  };

private:
  int Compare(std::string_view a, std::string_view b) const;
  bool Find(std::string_view S, int& Index) const;
  void CheckIndex(int Index) const;

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = TDuplicates::dupAccept;
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
};

// How many lines SetText makes of Text, counted without making them.
size_t LineCount(std::string_view Text);

}  // namespace base
