/*
 * Tests the checks made on a downloaded updater, plus one mail link encoder. DER-encoded ECDSA
 * P-256 signatures become a fixed 64-byte r-then-s form, and SPKI keys are reduced to their
 * 64-byte point. CheckUpdaterFiles reads the updater and its signature file, passes both to a
 * TEcdsaVerifier callback, and keeps the updater only on a Verified verdict. MailtoUrl must
 * percent-encode a long multi-line body so that it decodes back byte for byte.
 */
#include "base/updater_signature.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/mailto.h"
#include "base/signature_format.h"
#include "tests/support/test_paths.h"

namespace {

// Each int is narrowed to char, so values above 127, such as 0x81, go in as their single byte.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST(SignatureFormat, DerSignaturesBecomeFixedWidth) {
  const std::string r(32, '\x11'), s(31, '\x22');
  // r with a leading zero (its top bit set), s one byte short.
  const std::string r33 = Bytes({0}) + std::string(32, '\x81');
  std::string der = Bytes({0x30, 2 + 33 + 2 + 31, 0x02, 33}) + r33 + Bytes({0x02, 31}) + s;
  auto raw = base::EcdsaP256SignatureFromDer(der);
  ASSERT_TRUE(raw);
  // r drops its leading zero to leave 32 bytes, and s is padded on the left with one zero to reach
  // 32, giving 64 bytes in all.
  EXPECT_EQ(*raw, std::string(32, '\x81') + Bytes({0}) + s);

  // Each of these is refused: empty input, 64 raw bytes that are not DER, DER cut short or with a
  // byte added, and an s whose single byte has its top bit set without a leading zero.
  for (const std::string& bad : {std::string(), std::string(64, 'x'), der.substr(0, der.size() - 1), der + "x",
                                 Bytes({0x30, 6, 0x02, 1, 1, 0x02, 1, 0x80})})
    EXPECT_FALSE(base::EcdsaP256SignatureFromDer(bad));
  // The smallest valid form, with one-byte r and s, is accepted and padded like the others.
  EXPECT_TRUE(base::EcdsaP256SignatureFromDer(Bytes({0x30, 6, 0x02, 1, 1, 0x02, 1, 2})));
  (void)r;
}

TEST(SignatureFormat, OnlyUncompressedP256Keys) {
  EXPECT_EQ(base::BuiltInUpdateKey().size(), 64u);
  const std::string prefix = Bytes({0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x02, 0x01, 0x06,
                                    0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04});
  const std::string xy(64, '\x5a');
  // The fixed prefix followed by a 64-byte point gives back that point. A point one byte short, or
  // one changed byte in the prefix, is refused.
  EXPECT_EQ(base::EcdsaP256KeyFromSpki(prefix + xy), xy);
  EXPECT_FALSE(base::EcdsaP256KeyFromSpki(prefix + xy.substr(1)));
  std::string otherCurve = prefix + xy;
  otherCurve[22] = 0x08;
  EXPECT_FALSE(base::EcdsaP256KeyFromSpki(otherCurve));
}

// Each case writes the updater and, when given, its signature file, then checks both files. Only
// Verified leaves the updater on disk, and the signature file is gone after every check. One
// changed byte in the updater, a non-DER signature, a missing signature file and an empty updater
// each give their own verdict.
TEST(UpdaterSignature, OnlyAVerifiedNonEmptyFileIsKept) {
  const std::string key(64, 'k');
  const std::string goodSig = Bytes({0x30, 6, 0x02, 1, 1, 0x02, 1, 2});
  int calls = 0;
  // Stands in for the system's verifier: accepts the file "updater" signed r=1, s=2 only.
  base::TEcdsaVerifier verify = [&](std::string_view data, std::string_view xy, std::string_view raw) {
    ++calls;
    // The raw form matched here is r=1 and s=2, each padded to 32 bytes, as
    // EcdsaP256SignatureFromDer produces it.
    return data == "updater" && xy == key && raw == std::string(31, '\0') + "\x01" + std::string(31, '\0') + "\x02";
  };
  using V = base::TUpdaterVerdict;
  struct Case {
    const char* file;
    std::string sig;
    V verdict;
  } cases[] = {
      {"updater", goodSig, V::Verified},       {"updatex", goodSig, V::BadSignature},  // one byte changed
      {"updater", "", V::MissingSignature},    {"", goodSig, V::EmptyFile},
      {"updater", "not der", V::BadSignature},
  };
  testsupport::ScratchDir dir;
  for (const Case& c : cases) {
    const std::string exe = dir.File("Update.exe"), sig = dir.File("Update.exe.sig");
    testsupport::WriteFileBytes(exe, c.file);
    if (!c.sig.empty()) testsupport::WriteFileBytes(sig, c.sig);
    EXPECT_EQ(base::CheckUpdaterFiles(exe, sig, key, verify), c.verdict) << c.file;
    EXPECT_EQ(base::FileExists(exe), c.verdict == V::Verified) << c.file;
    EXPECT_FALSE(base::FileExists(sig));
  }
  // A key that is not 64 bytes, or no verifier at all, gives BadSignature. The calls count shows
  // that the file cases did reach the verifier.
  EXPECT_EQ(base::CheckUpdater("updater", goodSig, "short key", verify), V::BadSignature);
  EXPECT_EQ(base::CheckUpdater("updater", goodSig, key, nullptr), V::BadSignature);
  EXPECT_GT(calls, 0);
}

// Only a "%" with two characters after it is decoded, and '+' stays as it is. A body whose spaces
// had become '+' would therefore fail the round trip.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The body mixes CRLFs, '&', '?', '%', multi-byte UTF-8 and about 8400 bytes of repeated text.
// None of the reserved characters or blanks may appear raw after "&body=", and decoding must
// return every byte.
TEST(Mailto, TheWholeTextSurvivesEncoding) {
  std::string body = "Flood Warning\r\nRivers & creeks? Up 100% by 5pm.\r\nS\xC3\xA9vre \xE2\x80\x94 stay safe\r\n";
  for (int i = 0; i < 200; ++i) body += "A long advisory line that goes on and on. ";
  const std::string url = base::MailtoUrl("Weather Advisory", body);
  ASSERT_EQ(url.rfind("mailto:?subject=Weather%20Advisory&body=", 0), 0u);
  const std::string encoded = url.substr(url.find("&body=") + 6);
  EXPECT_EQ(encoded.find_first_of("&?\r\n "), std::string::npos);
  EXPECT_EQ(PercentDecode(encoded), body);
}

}  // namespace
