/*
 * Loading, table access and naming the module all go through one shared ModuleTable, which is
 * handed a table of stubs for when libcrypto cannot be loaded.
 */
#include "crypto/CryptoLibrary.h"

#include "module/ModuleTable.h"

namespace platform {

namespace {

// decltype never evaluates the name, so a stub takes its function's exact type without the program
// needing that libcrypto symbol at link time.
#define PLATFORM_CRYPTO_LIBRARY_UNAVAILABLE(name) &Unavailable<decltype(&::name)>::call,
const CryptoLibrary kUnavailable{PLATFORM_CRYPTO_LIBRARY_FUNCTIONS(PLATFORM_CRYPTO_LIBRARY_UNAVAILABLE)};
#undef PLATFORM_CRYPTO_LIBRARY_UNAVAILABLE

// The first caller builds the table holder, once even when threads race here.
ModuleTable<CryptoLibrary>& cryptoModule() {
    // Never destroyed: contexts freed at the end of the process still call through the table.
    static auto* module =
        new ModuleTable<CryptoLibrary>(PLATFORM_CRYPTO_LIBRARY_MODULE, PLATFORM_CRYPTO_LIBRARY_ENTRY, kUnavailable,
                                       "libcrypto not loaded, ciphers, digests and certificate checks are unavailable");
    return *module;
}

}  // namespace

bool loadCryptoLibrary() {
    return cryptoModule().load();
}

const CryptoLibrary& cryptoLibrary() {
    return cryptoModule().table();
}

void setCryptoLibraryModule(const char* name) {
    cryptoModule().setModule(name);
}

}  // namespace platform
