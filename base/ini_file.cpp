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
    Parse(Utf16ToUtf8(text, big));
    return;
  }
  Parse(std::move(bytes));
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

template <class K>
std::string KeyLine(const K& Key) {
  std::string line;
  line.reserve(Key.Name.View().size() + 1 + Key.Value.View().size());
  line += Key.Name.View();
  line += '=';
  line += Key.Value.View();
  return line;
}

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
  if ((Position + 1) * 2 > slots_.size()) Grow(std::max<size_t>(16, slots_.size() * 2));
  const size_t mask = slots_.size() - 1;
  size_t i = Hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = (static_cast<uint64_t>(Hash) << 32) | static_cast<uint32_t>(Position + 1);
}

void TMemIniFile::TNameIndex::Reserve(size_t Count) {
  size_t slots = 16;
  while (slots < Count * 2) slots *= 2;
  if (slots_.empty() && slots > 16) slots_.assign(slots, 0);
}

void TMemIniFile::TNameIndex::Grow(size_t Slots) {
  std::vector<uint64_t> old(Slots, 0);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    size_t i = static_cast<uint32_t>(slot >> 32) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// --- TText ---

void TMemIniFile::TText::Assign(std::string_view Text) {
  // Text may be this one's own: copy before letting go of it.
  std::unique_ptr<char[]> copy;
  if (!Text.empty()) {
    copy = std::make_unique_for_overwrite<char[]>(Text.size());
    std::copy(Text.begin(), Text.end(), copy.get());
  }
  owned_ = std::move(copy);
  view_ = std::string_view(owned_.get(), Text.size());
}

// --- keys ---

// A small section is searched key by key; from kIndexedKeys keys on it keeps an index.
constexpr size_t kIndexedKeys = 16;

size_t TMemIniFile::KeyPosition(const Section& S, std::string_view Ident, uint32_t Hash) const {
  const Key* keys = KeysOf(S);
  if (S.Count < kIndexedKeys) {
    for (size_t i = 0; i < S.Count; ++i)
      if (SameText(keys[i].Name.View(), Ident)) return i;
    return kNone;
  }
  return S.KeyIndex.Find(Ident, Hash, [keys](size_t i) { return keys[i].Name.View(); });
}

const TMemIniFile::Key* TMemIniFile::FindKey(const Section& S, std::string_view Ident) const {
  const size_t at = KeyPosition(S, Ident, S.Count < kIndexedKeys ? 0 : NameHash(Ident));
  return at == kNone ? nullptr : KeysOf(S) + at;
}

TMemIniFile::Key& TMemIniFile::EnsureKey(Section& S, std::string_view Ident, bool Borrowed, bool& Added) {
  const uint32_t hash = S.Count < kIndexedKeys ? 0 : NameHash(Ident);
  const size_t at = KeyPosition(S, Ident, hash);
  Added = at == kNone;
  if (!Added) return KeysOf(S)[at];
  MakeRoom(S);
  Key& key = KeysOf(S)[S.Count++];
  if (Borrowed)
    key.Name.Borrow(Ident);
  else
    key.Name.Assign(Ident);
  key.Value.Borrow({});
  if (S.Count == kIndexedKeys)
    ReindexKeys(S);
  else if (S.Count > kIndexedKeys)
    S.KeyIndex.Add(hash, S.Count - 1);
  return key;
}

void TMemIniFile::MakeRoom(Section& S) {
  if (S.Count < S.Room) return;
  if (S.First + S.Room == FKeys.size()) {  // the last range of the pool grows in place
    FKeys.emplace_back();
    ++S.Room;
    return;
  }
  // The section moves to the end of the pool with room to spare, so that adding keys to
  // sections in turn costs no more than a constant per key.
  if (FUnusedKeys + S.Room > FKeys.size() - FUnusedKeys) {
    CompactKeys();
    if (S.First + S.Room == FKeys.size()) {
      FKeys.emplace_back();
      ++S.Room;
      return;
    }
  }
  const size_t first = FKeys.size();
  const size_t room = std::max<size_t>(4, S.Count * 2);
  FKeys.resize(first + room);
  for (size_t i = 0; i < S.Count; ++i) FKeys[first + i] = std::move(FKeys[S.First + i]);
  for (size_t i = 0; i < S.Room; ++i) FKeys[S.First + i] = Key{};
  FUnusedKeys += S.Room;
  S.First = first;
  S.Room = room;
}

void TMemIniFile::CompactKeys() {
  size_t used = 0;
  for (const Section& s : FSections) used += s.Count;
  std::vector<Key> keys;
  keys.reserve(used);
  for (Section& s : FSections) {
    const size_t first = keys.size();
    for (size_t i = 0; i < s.Count; ++i) keys.push_back(std::move(FKeys[s.First + i]));
    s.First = first;
    s.Room = s.Count;
  }
  FKeys.swap(keys);
  FUnusedKeys = 0;
}

void TMemIniFile::ReindexKeys(Section& S) {
  S.KeyIndex.Clear();
  if (S.Count < kIndexedKeys) return;
  const Key* keys = KeysOf(S);
  for (size_t i = 0; i < S.Count; ++i) S.KeyIndex.Add(NameHash(keys[i].Name.View()), i);
}

// --- sections ---

size_t TMemIniFile::SectionPosition(std::string_view Name, uint32_t Hash) const {
  return FSectionIndex.Find(Name, Hash, [this](size_t i) { return FSections[i].Name.View(); });
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) const {
  const size_t at = SectionPosition(Name, NameHash(Name));
  return at == kNone ? nullptr : &FSections[at];
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) {
  return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

TMemIniFile::Section& TMemIniFile::EnsureSection(std::string_view Name, bool Borrowed) {
  const uint32_t hash = NameHash(Name);
  const size_t at = SectionPosition(Name, hash);
  if (at != kNone) return FSections[at];
  Section& s = FSections.emplace_back();
  if (Borrowed)
    s.Name.Borrow(Name);
  else
    s.Name.Assign(Name);
  s.First = FKeys.size();
  FSectionIndex.Add(hash, FSections.size() - 1);
  return s;
}

void TMemIniFile::ReindexSections() {
  FSectionIndex.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) FSectionIndex.Add(NameHash(FSections[i].Name.View()), i);
}

std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const {
  if (const auto* s = FindSection(Section))
    if (const Key* k = FindKey(*s, Ident)) return std::string(k->Value.View());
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
  EnsureKey(EnsureSection(section, false), ident, false, added).Value.Assign(value);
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
  return s && FindKey(*s, Ident);
}

void TMemIniFile::ReadSections(TStringList& Strings) const {
  Strings.Clear();
  Strings.SetCapacity(static_cast<int>(std::min<size_t>(FSections.size(), INT32_MAX)));
  for (const Section& s : FSections) Strings.Add(std::string(s.Name.View()));
}

void TMemIniFile::ReadSection(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Count, INT32_MAX)));
    const Key* keys = KeysOf(*s);
    for (size_t i = 0; i < s->Count; ++i) Strings.Add(std::string(keys[i].Name.View()));
  }
}

void TMemIniFile::ReadSectionValues(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Count, INT32_MAX)));
    const Key* keys = KeysOf(*s);
    for (size_t i = 0; i < s->Count; ++i) Strings.Add(KeyLine(keys[i]));
  }
}

void TMemIniFile::EraseSection(std::string_view Section) {
  const size_t at = SectionPosition(Section, NameHash(Section));
  if (at == kNone) return;
  struct Section& s = FSections[at];
  for (size_t i = 0; i < s.Room; ++i) FKeys[s.First + i] = Key{};
  FUnusedKeys += s.Room;
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(at));
  ReindexSections();
}

void TMemIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  struct Section* s = FindSection(Section);
  const Key* k = s ? FindKey(*s, Ident) : nullptr;
  if (!k) return;
  // The keys after it move up; the section keeps the slot it frees as room.
  Key* keys = KeysOf(*s);
  for (size_t i = static_cast<size_t>(k - keys) + 1; i < s->Count; ++i) keys[i - 1] = std::move(keys[i]);
  keys[--s->Count] = Key{};
  ReindexKeys(*s);
}

void TMemIniFile::Clear() {
  FSections.clear();
  FSectionIndex.Clear();
  FKeys.clear();
  FUnusedKeys = 0;
  FText = std::string();
}

void TMemIniFile::GetStrings(TStringList& Lines) const {
  Lines.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) Lines.Add("");
    const Section& s = FSections[i];
    Lines.Add("[" + std::string(s.Name.View()) + "]");
    const Key* keys = KeysOf(s);
    for (size_t k = 0; k < s.Count; ++k) Lines.Add(KeyLine(keys[k]));
  }
}

void TMemIniFile::ReadLine(std::string_view Line, size_t& Current, bool Borrowed) {
  const std::string_view line = TrimView(Line);
  if (line.empty() || line[0] == ';') return;
  if (line.front() == '[' && line.back() == ']') {
    const std::string_view name = TrimView(line.substr(1, line.size() - 2));
    Current = static_cast<size_t>(&EnsureSection(name, Borrowed) - FSections.data());
    return;
  }
  if (Current == kNone) return;  // keys before the first section belong nowhere
  const size_t eq = line.find('=');
  bool added = false;
  Key& key = EnsureKey(FSections[Current], eq == std::string_view::npos ? line : TrimView(line.substr(0, eq)), Borrowed,
                       added);
  if (added && eq != std::string_view::npos) {  // the first one wins
    if (Borrowed)
      key.Value.Borrow(TrimView(line.substr(eq + 1)));
    else
      key.Value.Assign(TrimView(line.substr(eq + 1)));
  }
}

void TMemIniFile::SetStrings(const TStringList& Lines) {
  Clear();
  size_t current = kNone;
  for (const auto& item : Lines) ReadLine(item.S, current, false);
}

std::string TMemIniFile::Text() const {
  // The lines of GetStrings joined with CR LF, built in one buffer.
  std::string text;
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) text += "\r\n";
    text += '[';
    const Section& s = FSections[i];
    text += s.Name.View();
    text += "]\r\n";
    const Key* keys = KeysOf(s);
    for (size_t k = 0; k < s.Count; ++k) {
      text += keys[k].Name.View();
      text += '=';
      text += keys[k].Value.View();
      text += "\r\n";
    }
  }
  return text;
}

void TMemIniFile::SetText(std::string_view Text) { Parse(std::string(Text)); }

void TMemIniFile::Parse(std::string Text) {
  Clear();
  FText = std::move(Text);
  std::string_view text = FText;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Room for all sections and keys at once, from a count of the lines: one allocation each.
  size_t lines = 1, sectionLines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && (text[i] != '\r' || (i + 1 < text.size() && text[i + 1] == '\n'))) continue;
    ++lines;
    if (i + 1 < text.size() && text[i + 1] == '[') ++sectionLines;
  }
  if (!text.empty() && text[0] == '[') ++sectionLines;
  FSections.reserve(sectionLines);
  FSectionIndex.Reserve(sectionLines);
  FKeys.reserve(lines - sectionLines);
  // Lines end at CR LF, CR or LF, as a string list splits them.
  size_t current = kNone;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    ReadLine(text.substr(i, end - i), current, true);
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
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
    case TEncoding::Utf16LE: return WriteFileAtomic(FFileName, "\xFF\xFE" + Utf8ToUtf16(Text(), false), &FLastError);
    case TEncoding::Utf16BE: return WriteFileAtomic(FFileName, "\xFE\xFF" + Utf8ToUtf16(Text(), true), &FLastError);
    case TEncoding::Utf8: break;
  }
  return WriteFileAtomic(FFileName, Text(), &FLastError);
}

}  // namespace base
