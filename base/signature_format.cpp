/*
 * Unpacks the DER forms of an ECDSA P-256 signature and public key. The signature is read as one
 * SEQUENCE holding exactly two INTEGERs; Fixed32 brings each to 32 bytes, and the two are joined.
 * The key is matched against a fixed prefix, and its last 64 bytes are returned.
 */
#include "base/signature_format.h"

namespace base {

namespace {

// Reads one DER element of the given tag with a short-form length (all an ECDSA P-256 signature
// needs); advances Pos past it.
std::optional<std::string_view> ReadElement(std::string_view der, size_t& pos, unsigned char tag) {
  if (pos + 2 > der.size() || static_cast<unsigned char>(der[pos]) != tag) return std::nullopt;
  const auto len = static_cast<unsigned char>(der[pos + 1]);
  // A length byte of 0x80 or more would start the long form, which this reader rejects.
  if (len >= 0x80 || pos + 2 + len > der.size()) return std::nullopt;
  std::string_view content = der.substr(pos + 2, len);
  pos += 2 + len;
  return content;
}

std::optional<std::string> Fixed32(std::string_view integer) {
  // A set top bit would make the INTEGER negative. Leading zero bytes, which DER adds when the top
  // bit is set, are dropped and the value is left-padded, so a 33-byte r beginning with 0x00
  // becomes 32 bytes.
  if (integer.empty() || (static_cast<unsigned char>(integer[0]) & 0x80)) return std::nullopt;
  while (integer.size() > 1 && integer[0] == '\0') integer.remove_prefix(1);
  if (integer.size() > 32) return std::nullopt;
  return std::string(32 - integer.size(), '\0') + std::string(integer);
}

}  // namespace

std::optional<std::string> EcdsaP256SignatureFromDer(std::string_view Der) {
  size_t pos = 0;
  const auto seq = ReadElement(Der, pos, 0x30);
  // The SEQUENCE must span the whole input, and below, the two INTEGERs must fill it exactly.
  if (!seq || pos != Der.size()) return std::nullopt;
  size_t inner = 0;
  const auto r = ReadElement(*seq, inner, 0x02);
  const auto s = r ? ReadElement(*seq, inner, 0x02) : std::nullopt;
  if (!s || inner != seq->size()) return std::nullopt;
  const auto r32 = Fixed32(*r), s32 = Fixed32(*s);
  if (!r32 || !s32) return std::nullopt;
  return *r32 + *s32;
}

std::optional<std::string> EcdsaP256KeyFromSpki(std::string_view Der) {
  // SEQUENCE { SEQUENCE { id-ecPublicKey, prime256v1 }, BIT STRING { 0, 04 || X || Y } }
  static constexpr unsigned char kPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};
  constexpr size_t kPrefixSize = sizeof kPrefix;
  // Only input exactly the prefix plus 64 bytes long is accepted.
  if (Der.size() != kPrefixSize + 64) return std::nullopt;
  if (Der.substr(0, kPrefixSize) != std::string_view(reinterpret_cast<const char*>(kPrefix), kPrefixSize))
    return std::nullopt;
  return std::string(Der.substr(kPrefixSize));
}

}  // namespace base
