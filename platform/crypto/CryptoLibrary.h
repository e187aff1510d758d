#pragma once
// OpenSSL's libcrypto as the client calls it (ciphers, digests, random bytes, certificate checks of its
// own): a table of its functions that a module of its own beside the program fills
// (module/CryptoLibraryModule.cpp). The program itself does not link libcrypto, so the dynamic loader maps
// it, and relocates its many symbols, only when a cipher is first needed, after the first window, not at
// every start. Without the module every function of the table does nothing and returns zero or nullptr, so
// every caller fails as it fails when the cipher fails (no context, no digest, no random bytes).
//
// OpenSSL's typed stacks are inline functions over OPENSSL_sk_*: callers use the OPENSSL_sk_* functions
// of the table.

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

// Every function of libcrypto that the client calls, by name.
#define PLATFORM_CRYPTO_LIBRARY_FUNCTIONS(X) \
    X(EVP_CIPHER_CTX_free)                   \
    X(EVP_CIPHER_CTX_new)                    \
    X(EVP_CIPHER_CTX_set_padding)            \
    X(EVP_CIPHER_fetch)                      \
    X(EVP_CipherFinal_ex)                    \
    X(EVP_CipherInit_ex2)                    \
    X(EVP_CipherUpdate)                      \
    X(EVP_DecryptInit_ex)                    \
    X(EVP_DecryptUpdate)                     \
    X(EVP_EncodeBlock)                       \
    X(EVP_MAC_CTX_free)                      \
    X(EVP_MAC_CTX_new)                       \
    X(EVP_MAC_fetch)                         \
    X(EVP_MAC_final)                         \
    X(EVP_MAC_free)                          \
    X(EVP_MAC_init)                          \
    X(EVP_MAC_update)                        \
    X(EVP_MD_fetch)                          \
    X(EVP_MD_free)                           \
    X(EVP_aes_128_ecb)                       \
    X(OPENSSL_sk_new_null)                   \
    X(OPENSSL_sk_pop_free)                   \
    X(OPENSSL_sk_push)                       \
    X(OSSL_LIB_CTX_new)                      \
    X(OSSL_PARAM_construct_end)              \
    X(OSSL_PARAM_construct_utf8_string)      \
    X(OSSL_PROVIDER_load)                    \
    X(RAND_bytes)                            \
    X(X509_STORE_CTX_free)                   \
    X(X509_STORE_CTX_get0_param)             \
    X(X509_STORE_CTX_init)                   \
    X(X509_STORE_CTX_new)                    \
    X(X509_STORE_add_cert)                   \
    X(X509_STORE_free)                       \
    X(X509_STORE_new)                        \
    X(X509_VERIFY_PARAM_set1_host)           \
    X(X509_VERIFY_PARAM_set1_ip_asc)         \
    X(X509_VERIFY_PARAM_set_purpose)         \
    X(X509_free)                             \
    X(X509_get_default_cert_file)            \
    X(X509_get_default_cert_file_env)        \
    X(X509_verify_cert)                      \
    X(d2i_X509)

namespace platform {

struct CryptoLibrary {
#define PLATFORM_CRYPTO_LIBRARY_MEMBER(name) decltype(&::name) name;
    PLATFORM_CRYPTO_LIBRARY_FUNCTIONS(PLATFORM_CRYPTO_LIBRARY_MEMBER)
#undef PLATFORM_CRYPTO_LIBRARY_MEMBER
};

// The module's one exported function: the table, filled once.
#define PLATFORM_CRYPTO_LIBRARY_ENTRY "lumadeskCryptoLibrary"
// The module's file name beside the program.
#define PLATFORM_CRYPTO_LIBRARY_MODULE "lumadesk_crypto"

// Loads the module on the first call, from any thread; false (logged once) when it cannot be loaded.
bool loadCryptoLibrary();

// The table, loading the module on the first call; without the module, functions that do nothing and
// return zero or nullptr (frees stay safe, creations and checks fail).
const CryptoLibrary& cryptoLibrary();

// Names the module before its first load (tests name a missing one); nullptr names the shipped module.
void setCryptoLibraryModule(const char* name);

}  // namespace platform
