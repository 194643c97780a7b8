/*
 * Checks the Windows ECDSA P-256 SHA-256 verifier against a fixture updater, its signature and its
 * public key. It then checks that CheckUpdaterFiles leaves the executable on disk only when the
 * verdict is Verified. Load reads the three fixture files and turns the DER public key into the
 * 64-byte form the verifier takes. The signature is turned from DER into its raw form in the test
 * itself.
 */
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/signature_format.h"
#include "base/updater_signature.h"
#include "tests/support/test_paths.h"
#include "win/ecdsa_verify.h"

namespace {

struct Signed {
  std::string key, file, sig;
};

Signed Load() {
  const std::string dir = testsupport::BuildPath("tests/win/signing/keys/");
  Signed s;
  s.file = testsupport::ReadFileBytes(dir + "Update.exe");
  s.sig = testsupport::ReadFileBytes(dir + "Update.exe.sig");
  // A key that fails to parse becomes empty, so the size assertions stop each test before it
  // verifies anything.
  s.key = base::EcdsaP256KeyFromSpki(testsupport::ReadFileBytes(dir + "public.der")).value_or("");
  return s;
}

TEST(EcdsaVerify, TheSystemVerifiesWhatTheSigningToolSigned) {
  const Signed s = Load();
  ASSERT_EQ(s.key.size(), 64u) << "the key fixture is made by the signing_test_keys test";
  const auto raw = base::EcdsaP256SignatureFromDer(s.sig);
  ASSERT_TRUE(raw);
  EXPECT_TRUE(win::VerifyEcdsaP256Sha256(s.file, s.key, *raw));

  std::string altered = s.file;
  // Flipping one bit of the middle byte must be enough to make verification fail.
  altered[altered.size() / 2] ^= 1;
  EXPECT_FALSE(win::VerifyEcdsaP256Sha256(altered, s.key, *raw));
  std::string otherKey = s.key;
  otherKey[5] ^= 1;
  EXPECT_FALSE(win::VerifyEcdsaP256Sha256(s.file, otherKey, *raw));
  EXPECT_FALSE(win::VerifyEcdsaP256Sha256(s.file, base::BuiltInUpdateKey(), *raw))
      << "a file signed with any other key than the release key";
  // A signature one byte short and a zero-filled 64-byte signature must both be rejected without
  // any error escaping.
  EXPECT_FALSE(win::VerifyEcdsaP256Sha256(s.file, s.key, raw->substr(1)));
  EXPECT_FALSE(win::VerifyEcdsaP256Sha256(s.file, s.key, std::string(64, '\0')));
}

TEST(EcdsaVerify, OnlyAVerifiedUpdaterIsLeftOnDisk) {
  const Signed s = Load();
  ASSERT_EQ(s.key.size(), 64u);
  testsupport::ScratchDir dir;
  const std::string exe = dir.File("Update.exe"), sig = dir.File("Update.exe.sig");
  using V = base::TUpdaterVerdict;
  std::string altered = s.file;
  altered.back() ^= 0x40;
  struct Case {
    std::string file, sig;
    V verdict;
  } cases[] = {{s.file, s.sig, V::Verified},
               {altered, s.sig, V::BadSignature},
               {s.file, "", V::MissingSignature},
               {"", s.sig, V::EmptyFile}};
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(exe, c.file);
    if (!c.sig.empty()) testsupport::WriteFileBytes(sig, c.sig);
    EXPECT_EQ(base::CheckUpdaterFiles(exe, sig, s.key, win::VerifyEcdsaP256Sha256), c.verdict);
    // A failed check deletes the executable, so only a verified updater remains.
    EXPECT_EQ(base::FileExists(exe), c.verdict == V::Verified);
    EXPECT_FALSE(base::FileExists(sig));
  }
}

}  // namespace
