// The module that holds libcrypto: it links OpenSSL's libcrypto, and nothing of the client, and hands the
// client the table of its functions (crypto/CryptoLibrary.h).

#include "crypto/CryptoLibrary.h"

extern "C" __attribute__((visibility("default"))) const platform::CryptoLibrary* lumadeskCryptoLibrary() {
#define PLATFORM_CRYPTO_LIBRARY_ADDRESS(name) &::name,
    static const platform::CryptoLibrary library{PLATFORM_CRYPTO_LIBRARY_FUNCTIONS(PLATFORM_CRYPTO_LIBRARY_ADDRESS)};
#undef PLATFORM_CRYPTO_LIBRARY_ADDRESS
    return &library;
}
