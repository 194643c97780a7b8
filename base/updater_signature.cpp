#include "base/updater_signature.h"

#include "base/files.h"
#include "base/signature_format.h"

namespace base {

TUpdaterVerdict CheckUpdater(std::string_view File, std::string_view Signature, std::string_view PublicXY,
                             const TEcdsaVerifier& Verify) {
  if (File.empty()) return TUpdaterVerdict::EmptyFile;
  if (Signature.empty()) return TUpdaterVerdict::MissingSignature;
  const auto raw = EcdsaP256SignatureFromDer(Signature);
  if (!raw || PublicXY.size() != 64 || !Verify || !Verify(File, PublicXY, *raw)) return TUpdaterVerdict::BadSignature;
  return TUpdaterVerdict::Verified;
}

TUpdaterVerdict CheckUpdaterFiles(const std::string& ExePath, const std::string& SigPath, std::string_view PublicXY,
                                  const TEcdsaVerifier& Verify) {
  std::string file, signature;
  ReadFileBytes(ExePath, file);
  ReadFileBytes(SigPath, signature);
  const TUpdaterVerdict verdict = CheckUpdater(file, signature, PublicXY, Verify);
  DeleteFile(SigPath);
  if (verdict != TUpdaterVerdict::Verified) DeleteFile(ExePath);
  return verdict;
}

std::string_view BuiltInUpdateKey() {
  // The release signing key's public half (X||Y). Its private half is never part of the source.
  // This value is a placeholder whose private half nobody holds: no updater verifies until a
  // release puts its own key here (README, "Releasing an update").
  static constexpr unsigned char kKey[] = {0x7b, 0x02, 0xef, 0x10, 0x15, 0x58, 0xeb, 0xa2, 0xd2, 0x67, 0x5a, 0x64, 0x18,
                                           0x8f, 0xc2, 0xd5, 0xca, 0x73, 0xae, 0x0e, 0x0f, 0xb0, 0x0b, 0x15, 0xfc, 0x18,
                                           0x45, 0x1e, 0xe1, 0xf4, 0xe4, 0x88, 0xcb, 0x77, 0xc2, 0x26, 0x1c, 0x6b, 0x43,
                                           0x9e, 0x19, 0x0c, 0x44, 0xc9, 0x64, 0xf2, 0x21, 0xfa, 0x89, 0xfe, 0x55, 0xdc,
                                           0xee, 0x79, 0xce, 0x64, 0x4f, 0x69, 0x47, 0xec, 0xe7, 0xfe, 0x98, 0x13};
  return {reinterpret_cast<const char*>(kKey), sizeof kKey};
}

}  // namespace base
