#pragma once
// Whether a downloaded updater may run: only a non-empty file with a detached ECDSA P-256 /
// SHA-256 signature that the program's own public key verifies.
#include <functional>
#include <string>
#include <string_view>

namespace base {

// The system's verifier of r||s over SHA-256 of Data with the public point X||Y.
using TEcdsaVerifier =
    std::function<bool(std::string_view Data, std::string_view PublicXY, std::string_view RawSignature)>;

enum class TUpdaterVerdict { Verified, EmptyFile, MissingSignature, BadSignature };

// Signature is the DER signature file's bytes (empty when there was none).
TUpdaterVerdict CheckUpdater(std::string_view File, std::string_view Signature, std::string_view PublicXY,
                             const TEcdsaVerifier& Verify);

// Checks the files at ExePath and SigPath; the signature file is always deleted afterwards, and
// the updater too unless it was verified.
TUpdaterVerdict CheckUpdaterFiles(const std::string& ExePath, const std::string& SigPath, std::string_view PublicXY,
                                  const TEcdsaVerifier& Verify);

// The public key updates are signed for (X||Y), built into the program.
std::string_view BuiltInUpdateKey();

}  // namespace base
