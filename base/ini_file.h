#pragma once
// The settings file held in memory: sections and keys in file order, compared without case,
// read and written in memory and put on disk only by UpdateFile.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/string_list.h"

namespace base {

class TMemIniFile {
public:
  // Loads FileName when it exists; an empty name gives a file that lives only in memory. The file
  // may be UTF-8 (with or without a byte-order mark) or UTF-16 (with a byte-order mark, or without
  // one and told by its zero bytes); UpdateFile writes it back in the same encoding, UTF-16 with
  // its mark. A file holding NULs in any other way is not read, and UpdateFile keeps it.
  explicit TMemIniFile(std::string FileName = {});
  // Nothing copies a settings file; a copy of a large one would be a slip.
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  // A new name is a new file: what was read from the old one does not hold it back.
  void SetFileName(std::string Value) {
    FFileName = std::move(Value);
    FLoadError.clear();
  }

  std::string ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
  // The integer value, or Default when the text is missing or not a number.
  int32_t ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const;
  bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;
  double ReadFloat(std::string_view Section, std::string_view Ident, double Default) const;

  // A section, key or value holding a line break could inject other keys into the file: the
  // breaks are removed and the call returns false so the caller can say so. A key that starts
  // with ";" or "[" would be read back as a comment or a section: nothing is written and the call
  // returns false. A value with blanks or control characters at either end would read back
  // without them: they are removed and the call returns false. True otherwise.
  bool WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  bool WriteInteger(std::string_view Section, std::string_view Ident, int32_t Value);
  bool WriteBool(std::string_view Section, std::string_view Ident, bool Value);
  bool WriteFloat(std::string_view Section, std::string_view Ident, double Value);

  // A number that changes at every change of the settings (a write, a removal, a new text) and
  // that no other settings file of the process ever has: a value worked out from the settings is
  // still good while this number is the one it was worked out at.
  uint64_t Version() const { return FVersion; }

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
  // (with the reason in LastError) when it could not be written; the old file then stays. A file
  // that existed but could not be read or decoded is never overwritten: its settings would be
  // lost.
  bool UpdateFile();
  const std::string& LastError() const { return FLastError; }

private:
  enum class TEncoding { Utf8, Utf16LE, Utf16BE };
  // A name or value: Size bytes at Offset in the loaded text (FText), or in the text written since
  // (FWritten) when Offset has kWritten set. Loading a file thus costs no allocation per name or
  // value, and a key takes 16 bytes: on a large file, fresh memory is most of the cost of a load.
  struct TSpan {
    uint32_t Offset = 0;
    uint32_t Size = 0;
  };
  static constexpr uint32_t kWritten = 0x80000000u;
  struct Key {
    TSpan Name;
    TSpan Value;
  };
  // Sections and keys keep file order; an index (name to position, compared without case) makes
  // a look-up constant time, so a large file loads in linear time. Small sections need no index.
  // The index is an open-addressing table of hashes and positions: the names stay where they are,
  // and no name costs an allocation of its own.
  class TNameIndex {
  public:
    // The position of Name (whose NameHash is Hash), or npos; NameAt(position) gives the name
    // stored at a position.
    template <class NameAt>
    size_t Find(std::string_view Name, uint32_t Hash, const NameAt& NameAtPosition) const;
    // Names are added in the order of their positions, from 0 up: Position is also the count of
    // names the index holds so far.
    void Add(uint32_t Hash, size_t Position);
    // Asks the processor for the slot a search for Hash starts at, ahead of the search.
    void Prefetch(uint32_t Hash) const;
    void Clear() { slots_.clear(); }
    // Room for Count names in an empty index, so that it never grows while they are added.
    void Reserve(size_t Count);

  private:
    void Grow(size_t Slots);
    std::vector<uint64_t> slots_;  // the hash in the high half, the position + 1 in the low; 0 is free
  };
  // The keys of every section live in one pool (FKeys), so that a file of many small sections
  // needs no list of its own per section. A section owns the slots [First, First + RoomOf()) of
  // the pool; its keys are the first Count of them, in order. A loaded section is packed (its
  // room is its count); one that had to move to grow is spacious, with room for a power of two
  // of keys. A section of kIndexedKeys keys or more is Indexed: FKeyIndexes holds the index of
  // its keys under its position. 16 bytes a section.
  struct Section {
    TSpan Name;
    uint32_t First = 0;
    uint32_t Count : 30 = 0;
    uint32_t Spacious : 1 = 0;
    uint32_t Indexed : 1 = 0;
  };
  static uint32_t RoomOf(const Section& S);
  uint32_t PositionOf(const Section& S) const { return static_cast<uint32_t>(&S - FSections.data()); }
  const TNameIndex* KeyIndexOf(const Section& S) const;
  std::string_view View(TSpan Span) const {
    return (Span.Offset & kWritten) ? std::string_view(FWritten.data() + (Span.Offset & ~kWritten), Span.Size)
                                    : std::string_view(FText.data() + Span.Offset, Span.Size);
  }
  // A span of the loaded text (Text lies in FText).
  TSpan Borrow(std::string_view Text) const {
    return {static_cast<uint32_t>(Text.data() - FText.data()), static_cast<uint32_t>(Text.size())};
  }
  // Target becomes a copy of Text (which must not lie in FWritten); its old text is let go.
  void Assign(TSpan& Target, std::string_view Text);
  // Target takes Text: borrowed from the loaded text while loading, otherwise copied.
  void Store(TSpan& Target, std::string_view Text, bool Borrowed) {
    if (Borrowed)
      Target = Borrow(Text);
    else
      Assign(Target, Text);
  }
  // Target's text is no longer used.
  void Release(TSpan& Target);
  // Packs FWritten when more of it is unused than used.
  void CompactWritten();
  Key* KeysOf(Section& S) { return FKeys.data() + S.First; }
  const Key* KeysOf(const Section& S) const { return FKeys.data() + S.First; }
  size_t KeyPosition(const Section& S, std::string_view Ident, uint32_t Hash) const;
  const Key* FindKey(const Section& S, std::string_view Ident) const;
  // Adds the key unless one of that name exists; the existing or new key. A new key's name is
  // borrowed from the loaded text when Borrowed, copied otherwise.
  // Hash is the name's NameHash when it was worked out already, or null.
  Key& EnsureKey(Section& S, std::string_view Ident, const uint32_t* Hash, bool Borrowed, bool& Added);
  void ReindexKeys(Section& S);
  // Gives S room for one more key at its end.
  void MakeRoom(Section& S);
  // Packs the pool when more of it is unused than used.
  void CompactKeys();
  size_t SectionPosition(std::string_view Name, uint32_t Hash) const;
  const Section* FindSection(std::string_view Name) const;
  Section* FindSection(std::string_view Name);
  Section& EnsureSection(std::string_view Name, uint32_t Hash, bool Borrowed);
  void ReindexSections();
  void Load();
  // Takes Text as the loaded text and reads it.
  void Parse(std::string Text);
  // A line of the file taken apart: a section's name, a key's name and value, or nothing to read.
  struct TLine {
    enum TKind : uint8_t { kSkip, kSection, kKey } Kind = kSkip;
    bool HasValue = false;
    bool Hashed = false;  // Hash is the NameHash of Name
    uint32_t Hash = 0;
    std::string_view Name;
    std::string_view Value;
  };
  static TLine SplitLine(std::string_view Text);
  // One line of the file read into the sections; Current is the position of the section it
  // belongs to. Borrowed: the line lies in FText and stays there.
  void ReadLine(const TLine& Line, size_t& Current, bool Borrowed);

  // A new Version for a change.
  void Changed();

  std::string FFileName;
  uint64_t FVersion = 0;
  // The text read from the file (UTF-8): names and values not written since refer into it.
  std::string FText;
  // Names and values written since, one after the other; FUnusedWritten bytes of it are no
  // longer used.
  std::string FWritten;
  size_t FUnusedWritten = 0;
  std::vector<Section> FSections;
  std::vector<Key> FKeys;
  size_t FUnusedKeys = 0;  // slots of FKeys that no section owns
  TNameIndex FSectionIndex;
  std::unordered_map<uint32_t, TNameIndex> FKeyIndexes;  // by section position
  TEncoding FEncoding = TEncoding::Utf8;
  // Why the file on disk must not be replaced ("" when it may).
  std::string FLoadError;
  std::string FLastError;
};

}  // namespace base
