#pragma once
// The engine's cryptographic helpers over OpenSSL: HMAC with the digest chosen by name, Base64 without
// line breaks and AES-128 decryption of whole blocks.

namespace pbase {

// Digest names, compared exactly: "sha512", "sha256", "sha1", "md5", "sha224", "sha384" (and "sha",
// SHA-0, which OpenSSL 3 no longer provides, so it fails). On success *out receives a 64-byte buffer
// the caller frees with free(), *outLength the MAC's length, and the result is 0; otherwise -1 and
// nothing is allocated.
int hmacByName(const char* digestName, const char* key, int keyLength, const char* message, int messageLength,
               unsigned char** out, unsigned* outLength);

// Writes the text and a terminating zero into `out` (at least 4 * ceil(length / 3) + 1 bytes) and returns
// the text's length.
int base64Encode(const void* data, int length, char* out);

// Decrypts the whole 16-byte blocks of `in` (ECB, each block on its own) into `out`, which may be `in`,
// with the 16-byte key. Returns the bytes processed (a multiple of 16); 0 for a missing argument, a
// length below one block or a key OpenSSL refuses. A trailing partial block is left alone.
int aesDecryptBlocks(const void* in, int length, void* out, const void* key);

}  // namespace pbase
