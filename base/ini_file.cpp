#include "base/ini_file.h"

#include <algorithm>

#include "base/codepage.h"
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

TMemIniFile::TMemIniFile(std::string FileName) : FFileName(std::move(FileName)) { Load(); }

void TMemIniFile::Load() {
  if (FFileName.empty() || !FileExists(FFileName)) return;
  std::string bytes;
  if (!ReadFileBytes(FFileName, bytes)) {
    FLoadError = "The settings file " + FFileName + " could not be read";
    return;
  }
  std::string_view text = bytes;
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    const bool big = text[0] == '\xFE';
    text.remove_prefix(2);
    if (!IsValidUtf16(text, big)) {
      FLoadError = "The settings file " + FFileName + " is not valid UTF-16";
      return;
    }
    FEncoding = big ? TEncoding::Utf16BE : TEncoding::Utf16LE;
    SetText(Utf16ToUtf8(text, big));
    return;
  }
  SetText(text);
}

namespace {

// Trim without a copy: every character up to and including the blank goes.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// FNV-1a of the name in lower case: names that SameText finds equal hash alike.
uint32_t NameHash(std::string_view Name) {
  uint32_t hash = 2166136261u;
  for (char c : Name) {
    const unsigned char u = static_cast<unsigned char>(c);
    hash = (hash ^ (u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u)) * 16777619u;
  }
  return hash;
}

constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

// --- TNameIndex ---

template <class NameAt>
size_t TMemIniFile::TNameIndex::Find(std::string_view Name, uint32_t Hash, const NameAt& NameAtPosition) const {
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return kNone;
    if (static_cast<uint32_t>(slot >> 32) == Hash) {
      const size_t position = static_cast<size_t>(static_cast<uint32_t>(slot)) - 1;
      if (SameText(NameAtPosition(position), Name)) return position;
    }
  }
}

void TMemIniFile::TNameIndex::Add(uint32_t Hash, size_t Position) {
  // At most half full, so that a search soon meets a free slot.
  if ((Position + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = Hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = (static_cast<uint64_t>(Hash) << 32) | static_cast<uint32_t>(Position + 1);
}

void TMemIniFile::TNameIndex::Grow() {
  std::vector<uint64_t> old(std::max<size_t>(16, slots_.size() * 2), 0);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    size_t i = static_cast<uint32_t>(slot >> 32) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// --- Section ---

// A small section is searched key by key; from kIndexedKeys keys on it keeps an index.
constexpr size_t kIndexedKeys = 16;

size_t TMemIniFile::Section::Position(std::string_view Ident, uint32_t Hash) const {
  if (Keys.size() < kIndexedKeys) {
    for (size_t i = 0; i < Keys.size(); ++i)
      if (SameText(Keys[i].Name, Ident)) return i;
    return kNone;
  }
  return KeyIndex.Find(Ident, Hash, [this](size_t i) -> std::string_view { return Keys[i].Name; });
}

const TMemIniFile::Key* TMemIniFile::Section::Find(std::string_view Ident) const {
  const size_t at = Position(Ident, Keys.size() < kIndexedKeys ? 0 : NameHash(Ident));
  return at == kNone ? nullptr : &Keys[at];
}

TMemIniFile::Key* TMemIniFile::Section::Find(std::string_view Ident) {
  return const_cast<Key*>(static_cast<const Section*>(this)->Find(Ident));
}

TMemIniFile::Key& TMemIniFile::Section::Ensure(std::string_view Ident, bool& Added) {
  const uint32_t hash = Keys.size() < kIndexedKeys ? 0 : NameHash(Ident);
  const size_t at = Position(Ident, hash);
  Added = at == kNone;
  if (!Added) return Keys[at];
  Keys.push_back(Key{std::string(Ident), {}});
  if (Keys.size() == kIndexedKeys)
    Reindex();
  else if (Keys.size() > kIndexedKeys)
    KeyIndex.Add(hash, Keys.size() - 1);
  return Keys.back();
}

void TMemIniFile::Section::Reindex() {
  KeyIndex.Clear();
  if (Keys.size() < kIndexedKeys) return;
  for (size_t i = 0; i < Keys.size(); ++i) KeyIndex.Add(NameHash(Keys[i].Name), i);
}

// --- sections ---

size_t TMemIniFile::SectionPosition(std::string_view Name, uint32_t Hash) const {
  return FSectionIndex.Find(Name, Hash, [this](size_t i) -> std::string_view { return FSections[i].Name; });
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) const {
  const size_t at = SectionPosition(Name, NameHash(Name));
  return at == kNone ? nullptr : &FSections[at];
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) {
  return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

TMemIniFile::Section& TMemIniFile::EnsureSection(std::string_view Name) {
  const uint32_t hash = NameHash(Name);
  const size_t at = SectionPosition(Name, hash);
  if (at != kNone) return FSections[at];
  FSections.push_back(Section{std::string(Name), {}, {}});
  FSectionIndex.Add(hash, FSections.size() - 1);
  return FSections.back();
}

void TMemIniFile::ReindexSections() {
  FSectionIndex.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) FSectionIndex.Add(NameHash(FSections[i].Name), i);
}

std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                    std::string_view Default) const {
  if (const auto* s = FindSection(Section))
    if (const Key* k = s->Find(Ident)) return k->Value;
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
  // All three are stripped whatever the first ones found.
  const bool cleanSection = StripBreaks(Section, section);
  const bool cleanIdent = StripBreaks(Ident, ident);
  const bool cleanValue = StripBreaks(Value, value);
  bool clean = cleanSection && cleanIdent && cleanValue;
  // "]" would end the section name early and "=" would move the key's end: neither can be kept.
  section = Trim(section);
  ident = Trim(ident);
  if (section.find(']') != std::string::npos || ident.find('=') != std::string::npos) {
    clean = false;
    section = ReplaceAll(section, "]", "");
    ident = ReplaceAll(ident, "=", "");
  }
  // Read back, such a key would be a comment or a section line; a shortened name could overwrite
  // another key, so nothing is written.
  if (!ident.empty() && (ident[0] == ';' || ident[0] == '[')) return false;
  bool added = false;
  EnsureSection(section).Ensure(ident, added).Value = value;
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
  const auto* s = FindSection(Section);
  return s && s->Find(Ident);
}

void TMemIniFile::ReadSections(TStringList& Strings) const {
  Strings.Clear();
  Strings.SetCapacity(static_cast<int>(std::min<size_t>(FSections.size(), INT32_MAX)));
  for (const Section& s : FSections) Strings.Add(s.Name);
}

void TMemIniFile::ReadSection(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Keys.size(), INT32_MAX)));
    for (const Key& k : s->Keys) Strings.Add(k.Name);
  }
}

void TMemIniFile::ReadSectionValues(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Keys.size(), INT32_MAX)));
    for (const Key& k : s->Keys) Strings.Add(k.Name + "=" + k.Value);
  }
}

void TMemIniFile::EraseSection(std::string_view Section) {
  const size_t at = SectionPosition(Section, NameHash(Section));
  if (at == kNone) return;
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(at));
  ReindexSections();
}

void TMemIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  struct Section* s = FindSection(Section);
  const Key* k = s ? s->Find(Ident) : nullptr;
  if (!k) return;
  s->Keys.erase(s->Keys.begin() + (k - s->Keys.data()));
  s->Reindex();
}

void TMemIniFile::Clear() {
  FSections.clear();
  FSectionIndex.Clear();
}

void TMemIniFile::GetStrings(TStringList& Lines) const {
  Lines.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) Lines.Add("");
    Lines.Add("[" + FSections[i].Name + "]");
    for (const Key& k : FSections[i].Keys) Lines.Add(k.Name + "=" + k.Value);
  }
}

void TMemIniFile::ReadLine(std::string_view Line, Section*& Current) {
  const std::string_view line = TrimView(Line);
  if (line.empty() || line[0] == ';') return;
  if (line.front() == '[' && line.back() == ']') {
    Current = &EnsureSection(TrimView(line.substr(1, line.size() - 2)));
    return;
  }
  if (!Current) return;  // keys before the first section belong nowhere
  const size_t eq = line.find('=');
  bool added = false;
  Key& key = Current->Ensure(eq == std::string_view::npos ? line : TrimView(line.substr(0, eq)), added);
  if (added && eq != std::string_view::npos) key.Value = TrimView(line.substr(eq + 1));  // the first one wins
}

void TMemIniFile::SetStrings(const TStringList& Lines) {
  Clear();
  Section* current = nullptr;
  for (const auto& item : Lines) ReadLine(item.S, current);
}

std::string TMemIniFile::Text() const {
  // The lines of GetStrings joined with CR LF, built in one buffer.
  std::string text;
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) text += "\r\n";
    text += '[';
    text += FSections[i].Name;
    text += "]\r\n";
    for (const Key& k : FSections[i].Keys) {
      text += k.Name;
      text += '=';
      text += k.Value;
      text += "\r\n";
    }
  }
  return text;
}

void TMemIniFile::SetText(std::string_view Text) {
  if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
  // Lines end at CR LF, CR or LF, as a string list splits them.
  Clear();
  Section* current = nullptr;
  size_t i = 0;
  while (i < Text.size()) {
    size_t end = i;
    while (end < Text.size() && Text[end] != '\r' && Text[end] != '\n') ++end;
    ReadLine(Text.substr(i, end - i), current);
    if (end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n') ++end;
    i = end + 1;
  }
}

bool TMemIniFile::UpdateFile() {
  FLastError.clear();
  if (FFileName.empty()) {
    FLastError = "The settings file has no name";
    return false;
  }
  if (!FLoadError.empty()) {
    FLastError = FLoadError + "; it is left as it is";
    return false;
  }
  switch (FEncoding) {
    case TEncoding::Utf16LE:
      return WriteFileAtomic(FFileName, "\xFF\xFE" + Utf8ToUtf16(Text(), false), &FLastError);
    case TEncoding::Utf16BE:
      return WriteFileAtomic(FFileName, "\xFE\xFF" + Utf8ToUtf16(Text(), true), &FLastError);
    case TEncoding::Utf8:
      break;
  }
  return WriteFileAtomic(FFileName, Text(), &FLastError);
}

}  // namespace base
