#pragma once
// The encodings an ECDSA P-256 signature and public key come in from the usual signing tools, and
// the raw forms the system's verifier takes.
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A DER signature (SEQUENCE of the INTEGERs r and s) as r||s of 32 bytes each; nullopt when it is
// not exactly that.
std::optional<std::string> EcdsaP256SignatureFromDer(std::string_view Der);

// The public point X||Y (64 bytes) of a DER SubjectPublicKeyInfo holding an uncompressed P-256
// key; nullopt for anything else.
std::optional<std::string> EcdsaP256KeyFromSpki(std::string_view Der);

}  // namespace base
