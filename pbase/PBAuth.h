#pragma once
// What authenticates the engine to a camera and decrypts its media: the fixed values of the protocol, the
// connect nonce and digest, and the media key.
//
// The fixed values live in the client's configuration (client.conf [Keys]: RazDigestText, MediaKeySuffix,
// DefaultP2PKey). The engine does not read files: the application hands them over with setEngineKeys()
// before it connects a camera, so the engine stays free of the application's configuration code.

#include <array>
#include <string>

namespace pbase {

struct PBEngineKeys {
    std::string digestText;      // the handshake text the authentication digest starts with
    std::string mediaKeySuffix;  // appended to the session password to make the media key
    std::string defaultP2PKey;   // the P2P key of a RAZ camera that has none of its own
};

void setEngineKeys(const PBEngineKeys& keys);
PBEngineKeys engineKeys();

// `length` characters from the 62 letters and digits (A-Z, a-z, 0-9), drawn from a cryptographic source.
std::string makeNonce(int length);

// The first 15 characters of Base64(HMAC-SHA1(key = password, message = digest text + nonce)); empty when
// the HMAC cannot be made.
std::string makeAuthDigest(const std::string& nonce, const std::string& password);

// The 16-byte AES key of a camera's media: the session password followed by the media-key suffix, cut to
// 16 bytes or filled up with zero bytes.
std::array<unsigned char, 16> makeMediaKey(const std::string& sessionPassword);

}  // namespace pbase
