#pragma once
// ECDSA P-256 over SHA-256 with the system's cryptography (CNG).
#include <string_view>

namespace win {

// True only when RawSignature (r||s, 64 bytes) signs SHA-256 of Data for the public point PublicXY
// (X||Y, 64 bytes). Any failure of the system's provider counts as not verified.
bool VerifyEcdsaP256Sha256(std::string_view Data, std::string_view PublicXY, std::string_view RawSignature);

}  // namespace win
