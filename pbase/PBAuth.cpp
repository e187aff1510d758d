/*
 * Turns the configured protocol values and a camera's password into the connect nonce, its digest
 * and the media key. The values are shared behind a mutex and read as copies, so they must be set
 * before the first digest or key is made.
 */
#include "PBAuth.h"

#include <cstdlib>
#include <mutex>

#include "PBCrypto.h"
#include "crypto/CryptoLibrary.h"

namespace pbase {

namespace {

std::mutex g_keysMutex;
PBEngineKeys g_keys;

const char kNonceAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

void setEngineKeys(const PBEngineKeys& keys) {
    std::lock_guard<std::mutex> guard(g_keysMutex);
    g_keys = keys;
}

PBEngineKeys engineKeys() {
    std::lock_guard<std::mutex> guard(g_keysMutex);
    return g_keys;
}

std::string makeNonce(int length) {
    std::string nonce;
    while (static_cast<int>(nonce.size()) < length) {
        // Random bytes come 32 at a time. When the source fails, the loop ends and the nonce is
        // shorter than asked for, possibly empty.
        unsigned char bytes[32];
        if (platform::cryptoLibrary().RAND_bytes(bytes, sizeof bytes) != 1) {
            break;
        }
        for (unsigned char byte : bytes) {
            // 248 = 4 * 62: dropping the bytes above keeps every character equally likely.
            if (byte < 248 && static_cast<int>(nonce.size()) < length) {
                nonce += kNonceAlphabet[byte % 62];
            }
        }
    }
    return nonce;
}

std::string makeAuthDigest(const std::string& nonce, const std::string& password) {
    const std::string message = engineKeys().digestText + nonce;
    unsigned char* mac = nullptr;
    unsigned macLength = 0;
    if (hmacByName("sha1", password.data(), static_cast<int>(password.size()), message.data(),
                   static_cast<int>(message.size()), &mac, &macLength) != 0) {
        return std::string();
    }
    // Sized for a MAC of up to 64 bytes: 88 characters and a terminator. SHA-1's 20 bytes give 28,
    // of which 15 are kept.
    char text[4 * ((64 + 2) / 3) + 1];
    const int textLength = base64Encode(mac, static_cast<int>(macLength), text);
    std::free(mac);
    return std::string(text, static_cast<size_t>(textLength)).substr(0, 15);
}

std::array<unsigned char, 16> makeMediaKey(const std::string& sessionPassword) {
    const std::string material = sessionPassword + engineKeys().mediaKeySuffix;
    std::array<unsigned char, 16> key{};
    for (size_t i = 0; i < key.size() && i < material.size(); ++i) {
        key[i] = static_cast<unsigned char>(material[i]);
    }
    return key;
}

}  // namespace pbase
