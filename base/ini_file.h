#pragma once
// The settings file held in memory: sections and keys in file order, compared without case,
// read and written in memory and put on disk only by UpdateFile.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"

namespace base {

class TMemIniFile {
public:
  // Loads FileName when it exists; an empty name gives a file that lives only in memory.
  explicit TMemIniFile(std::string FileName = {});

  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string Value) { FFileName = std::move(Value); }

  std::string ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
  // The integer value, or Default when the text is missing or not a number.
  int32_t ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const;
  bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;
  double ReadFloat(std::string_view Section, std::string_view Ident, double Default) const;

  // A section, key or value holding a line break could inject other keys into the file: the
  // breaks are removed and the call returns false so the caller can say so. True otherwise.
  bool WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  bool WriteInteger(std::string_view Section, std::string_view Ident, int32_t Value);
  bool WriteBool(std::string_view Section, std::string_view Ident, bool Value);
  bool WriteFloat(std::string_view Section, std::string_view Ident, double Value);

  bool SectionExists(std::string_view Section) const;
  bool ValueExists(std::string_view Section, std::string_view Ident) const;
  void ReadSections(TStringList& Strings) const;
  void ReadSection(std::string_view Section, TStringList& Strings) const;        // key names
  void ReadSectionValues(std::string_view Section, TStringList& Strings) const;  // key=value lines
  void EraseSection(std::string_view Section);
  void DeleteKey(std::string_view Section, std::string_view Ident);
  void Clear();

  // The whole file as lines, and back (used to take and restore snapshots of the settings).
  void GetStrings(TStringList& Lines) const;
  void SetStrings(const TStringList& Lines);
  std::string Text() const;
  void SetText(std::string_view Text);

  // Writes the file to disk through a temporary file that replaces it only when complete. False
  // (with the reason in LastError) when it could not be written; the old file then stays.
  bool UpdateFile();
  const std::string& LastError() const { return FLastError; }

private:
  struct Key {
    std::string Name;
    std::string Value;
  };
  struct Section {
    std::string Name;
    std::vector<Key> Keys;
  };
  const Section* FindSection(std::string_view Name) const;
  Section& EnsureSection(std::string_view Name);

  std::string FFileName;
  std::vector<Section> FSections;
  std::string FLastError;
};

}  // namespace base
