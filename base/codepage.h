#pragma once
// Conversions between the 8-bit Windows code page 1252 (the ANSI code page of the suite's English,
// German, Spanish and French users, and the encoding of older service documents) and UTF-8.
#include <string>
#include <string_view>

namespace base {

// Every byte read as a Windows-1252 character (the five bytes 1252 leaves undefined keep their
// own value as a code point, as Windows does).
std::string Windows1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of UTF-8 text: a character the code page cannot show becomes "?", as the
// system's own conversion does, and an invalid UTF-8 byte is taken as the 1252 character it is.
std::string Utf8ToWindows1252(std::string_view text);

// UTF-8 text kept as it is, except that a byte which does not start a valid UTF-8 sequence
// (overlong forms, surrogates and values above U+10FFFF included) is read as a Windows-1252
// character. Text mixing both encodings therefore comes out readable.
std::string Utf8WithWindows1252Fallback(std::string_view bytes);

// Whether every byte is below 0x80: such bytes read the same in UTF-8 and Windows-1252.
bool IsAscii(std::string_view bytes);
// Whether the bytes are valid UTF-8 throughout (no overlong forms, surrogates or values above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// UTF-16 (little- or big-endian) to UTF-8; an unpaired surrogate becomes U+FFFD and an odd last
// byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// Whether the bytes are whole UTF-16 code units with every surrogate paired.
bool IsValidUtf16(std::string_view bytes, bool bigEndian);
// UTF-8 to UTF-16 bytes (no byte-order mark); a byte that does not start a valid UTF-8 sequence
// is read as a Windows-1252 character, as Utf8WithWindows1252Fallback does.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// The system's ANSI code page, in which 8-bit texts cross to other programs (the record the main
// program hands its clients). Windows-1252 until a program installs the system's own at start
// (win::SystemAnsiCodec); tests swap it with TAnsiCodecScope.
class IAnsiCodec {
public:
  virtual ~IAnsiCodec() = default;
  virtual std::string ToUtf8(std::string_view Bytes) const = 0;
  // A character the code page cannot show becomes "?", as the system's conversion does.
  virtual std::string FromUtf8(std::string_view Text) const = 0;
};

const IAnsiCodec& Windows1252Codec();
const IAnsiCodec& AnsiCodec();
// Installs the codec for the whole program (it must outlive every use).
void SetAnsiCodec(const IAnsiCodec& Codec);

class TAnsiCodecScope {
public:
  explicit TAnsiCodecScope(const IAnsiCodec& Codec);
  ~TAnsiCodecScope();
  TAnsiCodecScope(const TAnsiCodecScope&) = delete;
  TAnsiCodecScope& operator=(const TAnsiCodecScope&) = delete;

private:
  const IAnsiCodec* previous_;
};

}  // namespace base
