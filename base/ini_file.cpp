#include "base/ini_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>

#include "base/codepage.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace base {
namespace {

// Removes CR and LF; true when there were none.
// Line breaks would split the line; a NUL would make the saved file one that is never read again.
bool StripBreaks(std::string_view in, std::string& out) {
  out.clear();
  bool clean = true;
  for (char c : in) {
    if (c == '\r' || c == '\n' || c == '\0') {
      clean = false;
      continue;
    }
    out += c;
  }
  return clean;
}

// The versions of every settings file of the process, so that no two files share one.
std::atomic<uint64_t> g_lastVersion{0};

}  // namespace

TMemIniFile::TMemIniFile(std::string FileName) : FFileName(std::move(FileName)) {
  Changed();
  Load();
}

void TMemIniFile::Changed() { FVersion = ++g_lastVersion; }

namespace {

// Settings text in UTF-16 that lost its byte-order mark (or sits behind a UTF-8 one) shows as
// zero bytes: the high halves of its ASCII characters. They fall on the odd positions in
// little-endian order and on the even ones in big-endian order; the order with most of them is the
// text's, when they are many and the text then decodes. Nothing when no order fits.
std::optional<bool> GuessUtf16Order(std::string_view Text) {
  if (Text.size() % 2 != 0) return std::nullopt;
  size_t even = 0, odd = 0;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '\0') ++(i % 2 ? odd : even);
  // A settings text's names, brackets, "=" and line breaks are ASCII: in UTF-16, a good share of
  // its characters has a zero half. A stray NUL or two in 8-bit text is no such pattern.
  const size_t units = Text.size() / 2, most = std::max(even, odd), least = std::min(even, odd);
  if (most * 4 < units || least * 4 > most) return std::nullopt;
  const bool big = even > odd;
  if (!IsValidUtf16(Text, big)) return std::nullopt;
  return big;
}

}  // namespace

void TMemIniFile::Load() {
  if (FFileName.empty() || !FileExists(FFileName)) return;
  std::string bytes;
  if (!ReadFileBytes(FFileName, bytes)) {
    FLoadError = "The settings file " + FFileName + " could not be read";
    return;
  }
  std::string_view text = bytes;
  const bool utf8Mark = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (utf8Mark) text.remove_prefix(3);
  std::optional<bool> big;
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    big = text[0] == '\xFE';
    text.remove_prefix(2);
    if (!IsValidUtf16(text, *big)) {
      FLoadError = "The settings file " + FFileName + " is not valid UTF-16";
      return;
    }
  } else if (text.find('\0') != std::string_view::npos) {
    big = GuessUtf16Order(text);
  }
  // UTF-8 is read as it is (Parse passes over its mark).
  std::string decoded = big ? Utf16ToUtf8(text, *big) : std::move(bytes);
  // A NUL is no character of a settings text: such a file was written in an encoding not known
  // here, and reading it as text would turn its names into others. It is left unread and kept.
  if (decoded.find('\0') != std::string::npos) {
    FLoadError = "The settings file " + FFileName + " is not in a known text encoding";
    return;
  }
  // UTF-16 is written back with its byte-order mark, which the system's own settings functions
  // need to read it.
  if (big) FEncoding = *big ? TEncoding::Utf16BE : TEncoding::Utf16LE;
  Parse(std::move(decoded));
}

namespace {

// FNV-1a of the name in lower case, mixed so that every bit depends on every byte: names that
// SameText finds equal hash alike.
uint32_t NameHash(std::string_view Name) {
  uint32_t hash = 2166136261u;
  for (char c : Name) {
    const unsigned char u = static_cast<unsigned char>(c);
    hash = (hash ^ (u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u)) * 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

// The slot of a table of Slots where a search for Hash starts (the high bits of the hash spread
// over the table, whose size need not be a power of two).
size_t HomeSlot(uint32_t Hash, size_t Slots) {
  return static_cast<size_t>((static_cast<uint64_t>(Hash) * Slots) >> 32);
}

constexpr size_t kNone = static_cast<size_t>(-1);

std::string KeyLine(std::string_view Name, std::string_view Value) {
  std::string line;
  line.reserve(Name.size() + 1 + Value.size());
  line += Name;
  line += '=';
  line += Value;
  return line;
}

// Names and values written since the load are packed once this much of them is unused, and
// more of them is unused than used.
constexpr size_t kPackWrittenFrom = 16 * 1024;

}  // namespace

// --- TNameIndex ---

template <class NameAt>
size_t TMemIniFile::TNameIndex::Find(std::string_view Name, uint32_t Hash, const NameAt& NameAtPosition) const {
  if (slots_.empty()) return kNone;
  const size_t slots = slots_.size();
  for (size_t i = HomeSlot(Hash, slots);; i = i + 1 == slots ? 0 : i + 1) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return kNone;
    if (static_cast<uint32_t>(slot >> 32) == Hash) {
      const size_t position = static_cast<size_t>(static_cast<uint32_t>(slot)) - 1;
      if (SameText(NameAtPosition(position), Name)) return position;
    }
  }
}

namespace {
// An index holds at most 3 names to 4 slots, so that a search soon meets a free slot.
size_t SlotsFor(size_t Count) { return Count + Count / 3 + 16; }
}  // namespace

void TMemIniFile::TNameIndex::Add(uint32_t Hash, size_t Position) {
  if (SlotsFor(Position + 1) > slots_.size()) Grow(std::max(SlotsFor(Position + 1), slots_.size() * 2));
  const size_t slots = slots_.size();
  size_t i = HomeSlot(Hash, slots);
  while (slots_[i] != 0) i = i + 1 == slots ? 0 : i + 1;
  slots_[i] = (static_cast<uint64_t>(Hash) << 32) | static_cast<uint32_t>(Position + 1);
}

void TMemIniFile::TNameIndex::Prefetch(uint32_t Hash) const {
  if (!slots_.empty()) __builtin_prefetch(slots_.data() + HomeSlot(Hash, slots_.size()));
}

void TMemIniFile::TNameIndex::Reserve(size_t Count) {
  if (slots_.empty() && Count > 0) slots_.assign(SlotsFor(Count), 0);
}

void TMemIniFile::TNameIndex::Grow(size_t Slots) {
  std::vector<uint64_t> old(Slots, 0);
  old.swap(slots_);
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    size_t i = HomeSlot(static_cast<uint32_t>(slot >> 32), Slots);
    while (slots_[i] != 0) i = i + 1 == Slots ? 0 : i + 1;
    slots_[i] = slot;
  }
}

// --- names and values ---

void TMemIniFile::Assign(TSpan& Target, std::string_view Text) {
  Release(Target);
  if (Text.empty()) return;
  if (FUnusedWritten >= kPackWrittenFrom && FUnusedWritten * 2 > FWritten.size()) CompactWritten();
  // Offsets have 31 bits; no settings file comes near that, but a wrong offset must not be made.
  if (FWritten.size() + Text.size() >= kWritten) return;
  Target = {static_cast<uint32_t>(FWritten.size()) | kWritten, static_cast<uint32_t>(Text.size())};
  FWritten += Text;
}

void TMemIniFile::Release(TSpan& Target) {
  if (Target.Offset & kWritten) FUnusedWritten += Target.Size;
  Target = {};
}

void TMemIniFile::CompactWritten() {
  std::string packed;
  packed.reserve(FWritten.size() - std::min(FUnusedWritten, FWritten.size()));
  const auto move = [&](TSpan& span) {
    if (!(span.Offset & kWritten)) return;
    const std::string_view text = View(span);
    span.Offset = static_cast<uint32_t>(packed.size()) | kWritten;
    packed += text;
  };
  for (Section& s : FSections) {
    move(s.Name);
    Key* keys = KeysOf(s);
    for (uint32_t i = 0; i < s.Count; ++i) {
      move(keys[i].Name);
      move(keys[i].Value);
    }
  }
  FWritten.swap(packed);
  FUnusedWritten = 0;
}

// --- keys ---

// A small section is searched key by key; from kIndexedKeys keys on it keeps an index.
constexpr size_t kIndexedKeys = 16;

uint32_t TMemIniFile::RoomOf(const Section& S) {
  return S.Spacious ? std::bit_ceil(std::max<uint32_t>(S.Count, 4)) : S.Count;
}

const TMemIniFile::TNameIndex* TMemIniFile::KeyIndexOf(const Section& S) const {
  if (!S.Indexed) return nullptr;
  const auto it = FKeyIndexes.find(PositionOf(S));
  return it == FKeyIndexes.end() ? nullptr : &it->second;
}

size_t TMemIniFile::KeyPosition(const Section& S, std::string_view Ident, uint32_t Hash) const {
  const Key* keys = KeysOf(S);
  if (const TNameIndex* index = KeyIndexOf(S))
    return index->Find(Ident, Hash, [this, keys](size_t i) { return View(keys[i].Name); });
  for (size_t i = 0; i < S.Count; ++i)
    if (SameText(View(keys[i].Name), Ident)) return i;
  return kNone;
}

const TMemIniFile::Key* TMemIniFile::FindKey(const Section& S, std::string_view Ident) const {
  const size_t at = KeyPosition(S, Ident, S.Indexed ? NameHash(Ident) : 0);
  return at == kNone ? nullptr : KeysOf(S) + at;
}

TMemIniFile::Key& TMemIniFile::EnsureKey(Section& S, std::string_view Ident, const uint32_t* Hash, bool Borrowed,
                                         bool& Added) {
  const uint32_t hash = Hash ? *Hash : S.Indexed ? NameHash(Ident) : 0;
  const size_t at = KeyPosition(S, Ident, hash);
  Added = at == kNone;
  if (!Added) return KeysOf(S)[at];
  MakeRoom(S);
  Key& key = KeysOf(S)[S.Count++];
  Store(key.Name, Ident, Borrowed);
  if (S.Indexed)
    FKeyIndexes[PositionOf(S)].Add(hash, S.Count - 1);
  else if (S.Count >= kIndexedKeys)
    ReindexKeys(S);
  return key;
}

void TMemIniFile::MakeRoom(Section& S) {
  const uint32_t room = RoomOf(S);
  if (S.Count < room) return;
  // The section is full: its room is its count, packed or not.
  // The last range of the pool grows in place.
  if (S.First + room == FKeys.size()) {
    FKeys.resize(S.First + (S.Spacious ? room * 2 : room + 1));
    return;
  }
  // The section moves to the end of the pool with room to spare, so that adding keys to
  // sections in turn costs no more than a constant per key.
  if (FUnusedKeys + room > FKeys.size() - FUnusedKeys) {
    CompactKeys();  // every section is packed now: S keeps its count as its room
    if (S.First + room == FKeys.size()) {
      FKeys.emplace_back();
      return;
    }
  }
  const size_t first = FKeys.size();
  Section moved = S;
  moved.Spacious = 1;
  ++moved.Count;  // the room it is given is that of its count once the key is added
  FKeys.resize(first + RoomOf(moved));
  std::copy_n(FKeys.begin() + S.First, room, FKeys.begin() + static_cast<std::ptrdiff_t>(first));
  std::fill_n(FKeys.begin() + S.First, room, Key{});
  FUnusedKeys += room;
  S.First = static_cast<uint32_t>(first);
  S.Spacious = 1;
}

void TMemIniFile::CompactKeys() {
  size_t used = 0;
  for (const Section& s : FSections) used += s.Count;
  std::vector<Key> keys;
  keys.reserve(used);
  for (Section& s : FSections) {
    const size_t first = keys.size();
    keys.insert(keys.end(), FKeys.begin() + s.First, FKeys.begin() + s.First + s.Count);
    s.First = static_cast<uint32_t>(first);
    s.Spacious = 0;
  }
  FKeys.swap(keys);
  FUnusedKeys = 0;
}

void TMemIniFile::ReindexKeys(Section& S) {
  if (S.Count < kIndexedKeys) {
    if (S.Indexed) FKeyIndexes.erase(PositionOf(S));
    S.Indexed = 0;
    return;
  }
  TNameIndex& index = FKeyIndexes[PositionOf(S)];
  S.Indexed = 1;
  index.Clear();
  const Key* keys = KeysOf(S);
  for (size_t i = 0; i < S.Count; ++i) index.Add(NameHash(View(keys[i].Name)), i);
}

// --- sections ---

size_t TMemIniFile::SectionPosition(std::string_view Name, uint32_t Hash) const {
  return FSectionIndex.Find(Name, Hash, [this](size_t i) { return View(FSections[i].Name); });
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) const {
  const size_t at = SectionPosition(Name, NameHash(Name));
  return at == kNone ? nullptr : &FSections[at];
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view Name) {
  return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

TMemIniFile::Section& TMemIniFile::EnsureSection(std::string_view Name, uint32_t Hash, bool Borrowed) {
  const size_t at = SectionPosition(Name, Hash);
  if (at != kNone) return FSections[at];
  Section& s = FSections.emplace_back();
  Store(s.Name, Name, Borrowed);
  s.First = static_cast<uint32_t>(FKeys.size());
  FSectionIndex.Add(Hash, FSections.size() - 1);
  return s;
}

void TMemIniFile::ReindexSections() {
  FSectionIndex.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) FSectionIndex.Add(NameHash(View(FSections[i].Name)), i);
}

std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const {
  if (const auto* s = FindSection(Section))
    if (const Key* k = FindKey(*s, Ident)) return std::string(View(k->Value));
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
  if (section.find(']') != std::string::npos || ident.find('=') != std::string::npos) {
    clean = false;
    section = ReplaceAll(section, "]", "");
    ident = ReplaceAll(ident, "=", "");
  }
  // Trimmed after those removals, as the file is read: a blank or control character they bared at
  // either end would go on the reload, and the name would come back as another one.
  section = Trim(section);
  ident = Trim(ident);
  // A value read from the file loses its leading and trailing blanks and control characters: the
  // value kept is the one the saved file gives back, and the caller hears that it changed.
  if (const std::string_view kept = TrimView(value); kept.size() != value.size()) {
    clean = false;
    value = std::string(kept);
  }
  // Read back, such a key would be a comment or a section line; a shortened name could overwrite
  // another key, so nothing is written.
  if (!ident.empty() && (ident[0] == ';' || ident[0] == '[')) return false;
  bool added = false;
  Assign(EnsureKey(EnsureSection(section, NameHash(section), false), ident, nullptr, false, added).Value, value);
  Changed();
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
  for (const Section& s : FSections) Strings.Add(std::string(View(s.Name)));
}

void TMemIniFile::ReadSection(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Count, INT32_MAX)));
    const Key* keys = KeysOf(*s);
    for (size_t i = 0; i < s->Count; ++i) Strings.Add(std::string(View(keys[i].Name)));
  }
}

void TMemIniFile::ReadSectionValues(std::string_view Section, TStringList& Strings) const {
  Strings.Clear();
  if (const auto* s = FindSection(Section)) {
    Strings.SetCapacity(static_cast<int>(std::min<size_t>(s->Count, INT32_MAX)));
    const Key* keys = KeysOf(*s);
    for (size_t i = 0; i < s->Count; ++i) Strings.Add(KeyLine(View(keys[i].Name), View(keys[i].Value)));
  }
}

void TMemIniFile::EraseSection(std::string_view Section) {
  const size_t at = SectionPosition(Section, NameHash(Section));
  if (at == kNone) return;
  struct Section& s = FSections[at];
  Release(s.Name);
  for (size_t i = 0; i < s.Count; ++i) {
    Release(FKeys[s.First + i].Name);
    Release(FKeys[s.First + i].Value);
    FKeys[s.First + i] = Key{};
  }
  FUnusedKeys += RoomOf(s);
  Changed();
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(at));
  // The key indexes of the sections after it move down with them.
  if (!FKeyIndexes.empty()) {
    std::unordered_map<uint32_t, TNameIndex> indexes;
    for (auto& [position, index] : FKeyIndexes)
      if (position != at) indexes.emplace(position > at ? position - 1 : position, std::move(index));
    FKeyIndexes.swap(indexes);
  }
  ReindexSections();
}

void TMemIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  struct Section* s = FindSection(Section);
  const Key* k = s ? FindKey(*s, Ident) : nullptr;
  if (!k) return;
  // The keys after it move up; the slot this frees at the end of the range is given back to the
  // pool unless the section's room keeps it.
  Key* keys = KeysOf(*s);
  const size_t at = static_cast<size_t>(k - keys);
  Changed();
  Release(keys[at].Name);
  Release(keys[at].Value);
  std::copy(keys + at + 1, keys + s->Count, keys + at);
  const uint32_t room = RoomOf(*s);
  keys[--s->Count] = Key{};
  const uint32_t freed = room - RoomOf(*s);
  if (s->First + room == FKeys.size())
    FKeys.resize(FKeys.size() - freed);
  else
    FUnusedKeys += freed;
  ReindexKeys(*s);
}

void TMemIniFile::Clear() {
  Changed();
  FSections.clear();
  FSectionIndex.Clear();
  FKeys.clear();
  FUnusedKeys = 0;
  FKeyIndexes.clear();
  FText = std::string();
  FWritten = std::string();
  FUnusedWritten = 0;
}

void TMemIniFile::GetStrings(TStringList& Lines) const {
  Lines.Clear();
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) Lines.Add("");
    const Section& s = FSections[i];
    Lines.Add("[" + std::string(View(s.Name)) + "]");
    const Key* keys = KeysOf(s);
    for (size_t k = 0; k < s.Count; ++k) Lines.Add(KeyLine(View(keys[k].Name), View(keys[k].Value)));
  }
}

TMemIniFile::TLine TMemIniFile::SplitLine(std::string_view Text) {
  TLine out;
  const std::string_view line = TrimView(Text);
  if (line.empty() || line[0] == ';') return out;
  if (line.front() == '[' && line.back() == ']') {
    out.Kind = TLine::kSection;
    out.Name = TrimView(line.substr(1, line.size() - 2));
    return out;
  }
  out.Kind = TLine::kKey;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    out.Name = line;
    return out;
  }
  out.Name = TrimView(line.substr(0, eq));
  out.Value = TrimView(line.substr(eq + 1));
  out.HasValue = true;
  return out;
}

void TMemIniFile::ReadLine(const TLine& Line, size_t& Current, bool Borrowed) {
  if (Line.Kind == TLine::kSection) {
    Section& s = EnsureSection(Line.Name, Line.Hashed ? Line.Hash : NameHash(Line.Name), Borrowed);
    Current = static_cast<size_t>(&s - FSections.data());
    return;
  }
  if (Line.Kind != TLine::kKey || Current == kNone) return;  // keys before the first section belong nowhere
  bool added = false;
  Key& key = EnsureKey(FSections[Current], Line.Name, Line.Hashed ? &Line.Hash : nullptr, Borrowed, added);
  if (added && Line.HasValue) Store(key.Value, Line.Value, Borrowed);  // the first one wins
}

void TMemIniFile::SetStrings(const TStringList& Lines) {
  Clear();
  size_t current = kNone;
  for (const auto& item : Lines) ReadLine(SplitLine(item.S), current, false);
  Changed();
}

std::string TMemIniFile::Text() const {
  // The lines of GetStrings joined with CR LF, in one buffer of the exact size: growing it as it
  // fills would take twice the memory, all of it fresh.
  size_t size = 0;
  for (const Section& s : FSections) {
    size += s.Name.Size + 6;  // "[", "]", CR LF and the CR LF before the next section
    const Key* keys = KeysOf(s);
    for (uint32_t k = 0; k < s.Count; ++k) size += keys[k].Name.Size + keys[k].Value.Size + 3;
  }
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < FSections.size(); ++i) {
    if (i) text += "\r\n";
    text += '[';
    const Section& s = FSections[i];
    text += View(s.Name);
    text += "]\r\n";
    const Key* keys = KeysOf(s);
    for (uint32_t k = 0; k < s.Count; ++k) {
      text += View(keys[k].Name);
      text += '=';
      text += View(keys[k].Value);
      text += "\r\n";
    }
  }
  return text;
}

void TMemIniFile::SetText(std::string_view Text) { Parse(std::string(Text)); }

void TMemIniFile::Parse(std::string Text) {
  Clear();
  // Names and values keep 31-bit offsets into the text.
  if (Text.size() >= kWritten) {
    FLoadError = "The settings file " + FFileName + " is too large";
    return;
  }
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
  // Lines end at CR LF, CR or LF, as a string list splits them. They are read in batches: the
  // index slots the names of a batch will look at are fetched first, so that on a large file the
  // cache misses of a batch overlap instead of coming one after the other.
  constexpr size_t kBatch = 16;
  TLine batch[kBatch];
  size_t current = kNone;
  size_t i = 0;
  while (i < text.size()) {
    // Keys are looked up in the section that is current when the batch starts, until a section
    // line changes it.
    const TNameIndex* keyIndex = current == kNone ? nullptr : KeyIndexOf(FSections[current]);
    size_t count = 0;
    while (count < kBatch && i < text.size()) {
      size_t end = i;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      TLine& line = batch[count];
      line = SplitLine(text.substr(i, end - i));
      if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
      i = end + 1;
      if (line.Kind == TLine::kSkip) continue;
      ++count;
      line.Hashed = line.Kind == TLine::kSection || keyIndex;
      if (!line.Hashed) continue;
      line.Hash = NameHash(line.Name);
      if (line.Kind == TLine::kKey) {
        keyIndex->Prefetch(line.Hash);
      } else {
        FSectionIndex.Prefetch(line.Hash);
        keyIndex = nullptr;
      }
    }
    for (size_t k = 0; k < count; ++k) ReadLine(batch[k], current, true);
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
