/*
 * Checks an ECDSA P-256 signature with the Windows CNG API. SHA-256 of the data is computed first.
 * The 64-byte X||Y point is then wrapped behind a BCRYPT_ECCKEY_BLOB header and imported as a
 * public key, and the raw r||s signature is verified against the hash. Algorithm and Key close
 * their handles on every early return.
 */
#include "win/ecdsa_verify.h"

#include <string>

#include "win/win32.h"
// After windows.h.
#include <bcrypt.h>

namespace win {

namespace {

// NTSTATUS success and informational codes are non-negative; error codes have the high bit set and
// so are negative.
constexpr bool Ok(NTSTATUS s) { return s >= 0; }

class Algorithm {
public:
  explicit Algorithm(const wchar_t* id) {
    if (!Ok(BCryptOpenAlgorithmProvider(&h_, id, nullptr, 0))) h_ = nullptr;
  }
  ~Algorithm() {
    if (h_) BCryptCloseAlgorithmProvider(h_, 0);
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE Get() const { return h_; }

private:
  BCRYPT_ALG_HANDLE h_ = nullptr;
};

class Key {
public:
  Key() = default;
  ~Key() {
    if (h_) BCryptDestroyKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  BCRYPT_KEY_HANDLE* Put() { return &h_; }
  BCRYPT_KEY_HANDLE Get() const { return h_; }

private:
  BCRYPT_KEY_HANDLE h_ = nullptr;
};

}  // namespace

bool VerifyEcdsaP256Sha256(std::string_view Data, std::string_view PublicXY, std::string_view RawSignature) {
  // Rejecting other sizes first keeps the blob's key length of 32 matched to the point bytes
  // appended after the header.
  if (PublicXY.size() != 64 || RawSignature.size() != 64) return false;
  Algorithm sha(BCRYPT_SHA256_ALGORITHM), ecdsa(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!sha.Get() || !ecdsa.Get()) return false;
  UCHAR hash[32];
  BCRYPT_HASH_HANDLE hasher = nullptr;
  if (!Ok(BCryptCreateHash(sha.Get(), &hasher, nullptr, 0, nullptr, 0, 0))) return false;
  std::string data(Data);  // the API takes non-const buffers
  const bool hashed =
      Ok(BCryptHashData(hasher, reinterpret_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0)) &&
      Ok(BCryptFinishHash(hasher, hash, sizeof hash, 0));
  BCryptDestroyHash(hasher);
  if (!hashed) return false;
  std::string blob(sizeof(BCRYPT_ECCKEY_BLOB), '\0');
  // cbKey is 32, the byte length of each coordinate; the blob becomes the 8-byte header followed
  // by X then Y, 72 bytes in all.
  BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  blob.replace(0, sizeof header, reinterpret_cast<const char*>(&header), sizeof header);
  blob += PublicXY;
  Key key;
  if (!Ok(BCryptImportKeyPair(ecdsa.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, key.Put(),
                              reinterpret_cast<PUCHAR>(blob.data()), static_cast<ULONG>(blob.size()), 0)))
    return false;
  std::string signature(RawSignature);
  // Any non-zero status, including a signature that does not match, gives false.
  return BCryptVerifySignature(key.Get(), nullptr, hash, sizeof hash, reinterpret_cast<PUCHAR>(signature.data()),
                               static_cast<ULONG>(signature.size()), 0) == 0;
}

}  // namespace win
