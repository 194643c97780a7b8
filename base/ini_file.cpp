#include "base/ini_file.h"

#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace base {
namespace {

// Removes CR and LF; true when there were none.
bool StripBreaks(std::string_view in, std::string& out) {
  out.clear();
  bool clean = true;
  for (char c : in) {
    if (c == '\r' || c == '\n') {
      clean = false;
      continue;
    }
    out += c;
  }
  return clean;
}

}  // namespace

TMemIniFile::TMemIniFile(std::string FileName) : FFileName(std::move(FileName)) {
  std::string bytes;
  if (!FFileName.empty() && ReadFileBytes(FFileName, bytes)) SetText(bytes);
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) const {
  for (const Section& s : FSections)
    if (SameText(s.Name, Name)) return &s;
  return nullptr;
}

TMemIniFile::Section& TMemIniFile::EnsureSection(std::string_view Name) {
  for (Section& s : FSections)
    if (SameText(s.Name, Name)) return s;
  FSections.push_back(Section{std::string(Name), {}});
  return FSections.back();
}

std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                    std::string_view Default) const {
  if (const auto* s = FindSection(Section))
    for (const Key& k : s->Keys)
      if (SameText(k.Name, Ident)) return k.Value;
  return std::string(Default);
}

int32_t TMemIniFile::ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const {
  std::string text = ReadString(Section, Ident, "");
  return StrToIntDef(Trim(text), Default);
}

bool TMemIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(std::string_view Section, std::string_view Ident, double Default) const {
  return StrToFloatDef(ReadString(Section, Ident, ""), Default);
}

bool TMemIniFile::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value) {
  std::string section, ident, value;
  bool clean = StripBreaks(Section, section) & StripBreaks(Ident, ident) & StripBreaks(Value, value);
  // "]" would end the section name early and "=" would move the key's end: neither can be kept.
  section = Trim(section);
  ident = Trim(ident);
  if (section.find(']') != std::string::npos || ident.find('=') != std::string::npos) {
    clean = false;
    section = ReplaceAll(section, "]", "");
    ident = ReplaceAll(ident, "=", "");
  }
  auto& s = EnsureSection(section);
  for (Key& k : s.Keys)
    if (SameText(k.Name, ident)) {
      k.Value = value;
      return clean;
    }
  s.Keys.push_back(Key{ident, value});
  return clean;
}

bool TMemIniFile::WriteInteger(std::string_view Section, std::string_view Ident, int32_t Value) {
  return WriteString(Section, Ident, std::to_string(Value));
}

bool TMemIniFile::WriteBool(std::string_view Section, std::string_view Ident, bool Value) {
  return WriteString(Section, Ident, Value ? "1" : "0");
}

bool TMemIniFile::WriteFloat(std::string_view Section, std::string_view Ident, double Value) {
  return WriteString(Section, Ident, FloatToStr(Value));
}

bool TMemIniFile::SectionExists(std::string_view Section) const { return FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(std::string_view Section, std::string_view Ident) const {
  if (const auto* s = FindSection(Section))
    for (const Key& k : s->Keys)
      if (SameText(k.Name, Ident)) return true;
  return false;
}

void TMemIniFile::ReadSections(TStringList& Strings) const {
  Strings.Clear();
  for (const Section& s : FSections) Strings.Add(s.Name);
}

void TMemIniFile::ReadSection(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section))
    for (const Key& k : s->Keys) Strings.Add(k.Name);
}

void TMemIniFile::ReadSectionValues(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section))
    for (const Key& k : s->Keys) Strings.Add(k.Name + "=" + k.Value);
}

void TMemIniFile::EraseSection(std::string_view Section) {
  FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                 [&](const struct Section& s) { return SameText(s.Name, Section); }),
                  FSections.end());
}

void TMemIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  for (struct Section& s : FSections)
    if (SameText(s.Name, Section))
      s.Keys.erase(std::remove_if(s.Keys.begin(), s.Keys.end(),
                                  [&](const Key& k) { return SameText(k.Name, Ident); }),
                   s.Keys.end());
}

void TMemIniFile::Clear() { FSections.clear(); }

void TMemIniFile::GetStrings(TStringList& Lines) const {
  Lines.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) Lines.Add("");
    Lines.Add("[" + FSections[i].Name + "]");
    for (const Key& k : FSections[i].Keys) Lines.Add(k.Name + "=" + k.Value);
  }
}

void TMemIniFile::SetStrings(const TStringList& Lines) {
  FSections.clear();
  Section* current = nullptr;
  for (const auto& item : Lines) {
    std::string line = Trim(item.S);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &EnsureSection(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;  // keys before the first section belong nowhere
    size_t eq = line.find('=');
    Key key = eq == std::string::npos ? Key{line, ""} : Key{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
    auto it = std::find_if(current->Keys.begin(), current->Keys.end(),
                           [&](const Key& k) { return SameText(k.Name, key.Name); });
    if (it == current->Keys.end()) current->Keys.push_back(std::move(key));  // the first one wins
  }
}

std::string TMemIniFile::Text() const {
  TStringList lines;
  GetStrings(lines);
  return lines.Text();
}

void TMemIniFile::SetText(std::string_view Text) {
  if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
  TStringList lines;
  lines.SetText(Text);
  SetStrings(lines);
}

bool TMemIniFile::UpdateFile() {
  FLastError.clear();
  if (FFileName.empty()) {
    FLastError = "The settings file has no name";
    return false;
  }
  return WriteFileAtomic(FFileName, Text(), &FLastError);
}

}  // namespace base
