/*
 * Reaches libcrypto through the object platform::cryptoLibrary() returns. The three helpers share
 * no state, and each call makes and frees its own OpenSSL contexts. They check their arguments
 * before calling the library and report failure by return value alone: -1 from the HMAC, 0 from
 * the other two. Only the HMAC hands memory to its caller; the others write into the caller's
 * buffer.
 */
#include "PBCrypto.h"

#include <cstdlib>
#include <cstring>

#include "crypto/CryptoLibrary.h"

namespace pbase {

namespace {

// The OpenSSL digest of a name, compared exactly and in this order. "sha" (SHA-0) has no digest in
// OpenSSL 3.
const char* digestOfName(const char* name, bool* known) {
    // A null digest marks a name that is recognised but can't be computed; hmacByName goes by the
    // returned pointer, so such a name ends in -1 just like an unlisted one.
    static const struct {
        const char* name;
        const char* digest;
    } kDigests[] = {
        {"sha512", "SHA512"}, {"sha256", "SHA256"}, {"sha1", "SHA1"}, {"md5", "MD5"},
        {"sha224", "SHA224"}, {"sha384", "SHA384"}, {"sha", nullptr},
    };
    *known = false;
    for (const auto& entry : kDigests) {
        if (std::strcmp(name, entry.name) == 0) {
            *known = true;
            return entry.digest;
        }
    }
    return nullptr;
}

}  // namespace

int hmacByName(const char* digestName, const char* key, int keyLength, const char* message, int messageLength,
               unsigned char** out, unsigned* outLength) {
    // A null key or message is accepted when its length is 0. Negative lengths must be stopped
    // here, since the casts to size_t below would make them huge.
    if (!digestName || !out || !outLength || keyLength < 0 || messageLength < 0 || (keyLength > 0 && !key) ||
        (messageLength > 0 && !message)) {
        return -1;
    }
    bool known = false;
    const char* digest = digestOfName(digestName, &known);
    if (!digest) {
        return -1;
    }
    const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
    EVP_MAC* mac = crypto.EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = mac ? crypto.EVP_MAC_CTX_new(mac) : nullptr;
    // 64 bytes hold the longest MAC of the table, SHA-512's. Being zero-filled, a shorter one
    // leaves zeros behind it: SHA-1 fills 20 bytes and 44 stay zero.
    auto* buffer = static_cast<unsigned char*>(std::calloc(64, 1));
    OSSL_PARAM params[] = {
        crypto.OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digest), 0),
        crypto.OSSL_PARAM_construct_end(),
    };
    // An empty key is still a key: OpenSSL wants a pointer for it.
    static const unsigned char kEmpty[1] = {0};
    const unsigned char* keyBytes = keyLength > 0 ? reinterpret_cast<const unsigned char*>(key) : kEmpty;
    size_t macLength = 0;
    // Each step runs only if the one before it succeeded, so a failed fetch or allocation skips
    // the whole chain and falls through to the shared cleanup.
    const bool ok = context && buffer &&
                    crypto.EVP_MAC_init(context, keyBytes, static_cast<size_t>(keyLength), params) == 1 &&
                    crypto.EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(message ? message : ""),
                                          static_cast<size_t>(messageLength)) == 1 &&
                    crypto.EVP_MAC_final(context, buffer, &macLength, 64) == 1;
    crypto.EVP_MAC_CTX_free(context);
    crypto.EVP_MAC_free(mac);
    // The buffer is freed here and the output arguments stay untouched, so the caller has nothing
    // to release after -1.
    if (!ok) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    *outLength = static_cast<unsigned>(macLength);
    return 0;
}

int base64Encode(const void* data, int length, char* out) {
    if (!out) {
        return 0;
    }
    // An empty text when there is nothing to encode, or no libcrypto to encode it.
    out[0] = '\0';
    if (!data || length <= 0) {
        return 0;
    }
    // EVP_EncodeBlock adds the terminating zero but doesn't count it: 5 bytes give 8 characters, a
    // return of 8 and 9 bytes written.
    return platform::cryptoLibrary().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out),
                                                     static_cast<const unsigned char*>(data), length);
}

int aesDecryptBlocks(const void* in, int length, void* out, const void* key) {
    if (!in || !out || !key || length <= 0) {
        return 0;
    }
    // Integer division drops the partial block: a length of 50 gives 48, and the last 2 bytes are
    // neither read nor written.
    const int bytes = length / 16 * 16;
    if (bytes == 0) {
        return 0;
    }
    const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
    EVP_CIPHER_CTX* context = crypto.EVP_CIPHER_CTX_new();
    int written = 0;
    // Padding has to be off: with it on, OpenSSL holds back the last block until a final call,
    // which isn't made here, and `written` would come out 16 bytes short.
    const bool ok = context &&
                    crypto.EVP_DecryptInit_ex(context, crypto.EVP_aes_128_ecb(), nullptr,
                                              static_cast<const unsigned char*>(key), nullptr) == 1 &&
                    crypto.EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
                    crypto.EVP_DecryptUpdate(context, static_cast<unsigned char*>(out), &written,
                                             static_cast<const unsigned char*>(in), bytes) == 1;
    crypto.EVP_CIPHER_CTX_free(context);
    return ok ? written : 0;
}

}  // namespace pbase
