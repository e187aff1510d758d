#pragma once
// Signing of service requests, the account-password digest, the string cipher of the client's own files
// and the decryption of media and device passwords sent by the service. Stateless and thread-safe.
//
// The two fixed keys come from the configuration: "Keys/PasswordHashKey" (HMAC-SHA256 key of the password
// digest, shared with the service) and "Keys/StringCipherKey" (DES key of the enciphered file strings).

#include <QByteArray>
#include <QString>

#include <string>

// Base64 of HMAC(key, message) after RFC 2104: SHA-1 when bSha1 is true (every request signature),
// SHA-256 otherwise.
QString globalHmacSign(const QByteArray& key, const QByteArray& message, bool bSha1);

// Base64 of HMAC-SHA256 under the password-hash key (44 characters) of the password's bytes in the narrow
// codec GBK: the service's digests of existing accounts were made over those bytes. ASCII passwords are the
// same bytes in every codec; a character GBK cannot hold becomes "?". Sign-in, sign-up, resend-activation
// and password reset all hash through here.
// It takes the typed text, not bytes: bytes of another codec would give a digest the service does not know.
QString globalHashPassword(const QString& strPassword);

// HMAC of the zero-terminated message under the zero-terminated key with the digest named "sha512",
// "sha256", "sha1", "md5", "sha224", "sha384" or "sha". On success returns 0, *ppOut points to a 64-byte
// buffer from malloc (the caller frees it with free) holding the raw digest and *puiOutLen is its length.
// Returns -1 for any other name and for "sha" (SHA-0 is not offered by the crypto library) and when the
// digest cannot be computed; *ppOut is then left untouched.
int globalOpenSSLHmac(const char* szDigestName, const char* szKey, const char* szMessage, unsigned char** ppOut,
                      unsigned int* puiOutLen);

// Base64 of HMAC-SHA1 through globalOpenSSLHmac; "" when it fails.
QString globalHmacSha1Base64(const std::string& strMessage, const std::string& strKey);

// DES-ECB under the string-cipher key: UTF-8 bytes padded with zero bytes to a multiple of 8, result as
// Base64 ("" for an empty text). Decryption reads the plain text up to its first zero byte.
QString globalDesEncryptString(const QString& strText);
QString globalDesDecryptString(const QString& strBase64);

// Media decryption: pads cipherText in place with zero bytes to a multiple of 16 and appends the
// AES-128-ECB decryption of every block to out; no padding is removed. The key is the first 16 bytes of
// the key text's UTF-8 form, extended with zero bytes when shorter. False, with out unchanged, only when
// the cipher cannot be set up.
bool globalAesDecrypt(QByteArray& cipherText, QByteArray& out, const QString& strKey);

// Reads the zero-terminated hexadecimal text two characters at a time into pOut (an odd last character
// is read alone); a pair that does not start with a hexadecimal digit gives 0. Returns the number of bytes
// written: half the text length, rounded up. pOut must hold that many bytes.
int globalHexToBytes(const char* szHex, unsigned char* pOut);

// AES-128-ECB decryption of the blocks of pIn up to its first zero byte (at least one block) into pOut at
// the same offsets. Returns the number of bytes written (a multiple of 16), 0 on a null argument or when
// the cipher cannot be set up. pIn and pOut must hold that many bytes.
int globalAesDecryptBlocks(const unsigned char* pIn, const unsigned char* pKey, unsigned char* pOut);

// The device password sent by the service as hexadecimal text (case-insensitive, cut to its first 32
// digits: one block), decrypted with the first 16 characters of the key (the camera uid, zero-extended
// when shorter). strPlain gets 17 bytes: the 16 decrypted bytes and a zero byte; the callers keep the first
// 15 characters. False, with strPlain empty, when the cipher cannot be set up.
bool globalDecryptDevicePassword(const std::string& strHexText, const std::string& strKey, std::string& strPlain);
