/*
 * Computes keyed digests, enciphers and deciphers stored strings with DES, and decrypts AES-128
 * data. Both ciphers run through EcbCrypt, which adds no padding, so its callers must hand it
 * whole blocks and deal with trailing zero bytes themselves. Digests take two routes:
 * globalHmacSign uses Qt's implementation, while the password hash and the SHA-1 form go through
 * globalOpenSSLHmac and free the buffer it returns. Functions of libcrypto are called through the
 * table that platform::cryptoLibrary() gives.
 */
#include "GlobalCrypto.h"

#include "ClientConfig.h"
#include "crypto/CryptoLibrary.h"
#include "log/QZLog.h"

#include <QMessageAuthenticationCode>
#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const int kDesBlock = 8;
const int kAesBlock = 16;
const int kHmacBufferSize = 64;  // the largest digest offered (SHA-512)

// A fixed key of the configuration as bytes of exactly iLength, cut or extended with zero bytes.
QByteArray FixedKey(const char* szName, int iLength) {
    QByteArray key = CClientConfig::GetInstance().GetValue(QLatin1String(szName)).toLatin1();
    if (key.isEmpty()) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "globalFixedKey", "configuration lacks %s", szName);
    }
    // The result has iLength bytes whatever the configuration holds, because EcbCrypt passes on a
    // bare pointer and the cipher reads its full key length from there.
    key.resize(iLength, '\0');
    return key;
}

// DES lives in OpenSSL's legacy provider. It is loaded into a library context of our own, once, so the
// rest of the process keeps the default provider set. Without libcrypto there is no cipher, and the
// provider is tried again once libcrypto is there.
const EVP_CIPHER* DesEcbCipher() {
    // This test stays ahead of the static below, whose initializer runs only once: a null result
    // caused by an absent libcrypto would otherwise be kept for the life of the process.
    if (!platform::loadCryptoLibrary()) {
        return nullptr;
    }
    static const EVP_CIPHER* s_pCipher = [] {
        const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
        OSSL_LIB_CTX* pCtx = crypto.OSSL_LIB_CTX_new();
        // Loading a provider explicitly turns off the automatic loading of the default one in that
        // context, so both are named. The context is not freed after success, since the fetched
        // cipher depends on it.
        if (!pCtx || !crypto.OSSL_PROVIDER_load(pCtx, "legacy") || !crypto.OSSL_PROVIDER_load(pCtx, "default")) {
            QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "DesEcbCipher", "%s",
                   "cannot load the legacy crypto provider");
            return static_cast<const EVP_CIPHER*>(nullptr);
        }
        return static_cast<const EVP_CIPHER*>(crypto.EVP_CIPHER_fetch(pCtx, "DES-ECB", nullptr));
    }();
    return s_pCipher;
}

// Lets every early return in EcbCrypt release the context through the library table.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* p) const { platform::cryptoLibrary().EVP_CIPHER_CTX_free(p); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// ECB over whole blocks without padding; iSize must be a multiple of the cipher's block size.
bool EcbCrypt(const EVP_CIPHER* pCipher, bool bEncrypt, const unsigned char* pKey, const unsigned char* pIn, int iSize,
              unsigned char* pOut) {
    // A null cipher is how DesEcbCipher reports failure; it is turned into false here, so callers
    // need no test of their own.
    if (!pCipher) {
        return false;
    }
    const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
    CipherCtxPtr ctx(crypto.EVP_CIPHER_CTX_new());
    // Padding is on by default and has to go off after the init, which sets up the context. Left
    // on, encrypting 16 bytes with DES would produce 24 and overrun pOut, which callers size to
    // the input.
    if (!ctx || crypto.EVP_CipherInit_ex2(ctx.get(), pCipher, pKey, nullptr, bEncrypt ? 1 : 0, nullptr) != 1 ||
        crypto.EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return false;
    }
    int iOut = 0;
    int iFinal = 0;
    if (iSize > 0 && crypto.EVP_CipherUpdate(ctx.get(), pOut, &iOut, pIn, iSize) != 1) {
        return false;
    }
    // With padding off, the final step fails if a partial block is left over, and the sum confirms
    // that exactly iSize bytes came out. An iSize of zero skips the update and succeeds with no
    // output.
    return crypto.EVP_CipherFinal_ex(ctx.get(), pOut + iOut, &iFinal) == 1 && iOut + iFinal == iSize;
}

QByteArray PadWithZeros(QByteArray bytes, int iBlock) {
    // With blocks of 8, 13 bytes leave a rest of 5 and get 3 zeros, making 16. Whole multiples
    // stay as they are, and so does empty input, which lets callers test for emptiness afterwards.
    const int rest = bytes.size() % iBlock;
    if (rest != 0) {
        bytes.append(iBlock - rest, '\0');
    }
    return bytes;
}

// The first 16 bytes of a key, extended with zero bytes when shorter.
QByteArray AesKey(QByteArray key) {
    key.resize(kAesBlock, '\0');
    return key;
}

}  // namespace

// Key and message carry their lengths, so zero bytes inside them count, unlike in
// globalOpenSSLHmac. The Base64 result has 28 characters for SHA-1 and 44 for SHA-256.
QString globalHmacSign(const QByteArray& key, const QByteArray& message, bool bSha1) {
    const QCryptographicHash::Algorithm alg = bSha1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256;
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, key, alg).toBase64());
}

QString globalHashPassword(const QString& strPassword) {
    QStringEncoder gbk("GBK");
    // The digest is taken over encoded bytes, so the encoding is part of the result. GBK and
    // Latin-1 agree on ASCII passwords but not on other characters.
    const QByteArray narrow = gbk.isValid() ? QByteArray(gbk.encode(strPassword)) : strPassword.toLatin1();
    const QByteArray key = CClientConfig::GetInstance().GetValue(QStringLiteral("Keys/PasswordHashKey")).toLatin1();
    if (key.isEmpty()) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "globalHashPassword", "%s",
               "configuration lacks Keys/PasswordHashKey");
    }
    unsigned char* pDigest = nullptr;
    unsigned int uiLen = 0;
    // On failure no buffer has been handed over, so there is nothing to free.
    if (globalOpenSSLHmac("sha256", key.constData(), narrow.constData(), &pDigest, &uiLen) != 0) {
        return QString();
    }
    const QString result =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pDigest), static_cast<int>(uiLen)).toBase64());
    // The buffer comes from calloc in globalOpenSSLHmac, so it must be released with free, not
    // delete.
    std::free(pDigest);
    return result;
}

// Returns 0 on success and -1 otherwise; on failure the two outputs are left untouched. Key and
// message are C strings measured with strlen, so a zero byte ends either of them. On success the
// caller owns *ppOut. Digest names must match the table exactly, in lower case.
int globalOpenSSLHmac(const char* szDigestName, const char* szKey, const char* szMessage, unsigned char** ppOut,
                      unsigned int* puiOutLen) {
    // Names accepted, in the order they are tested, with the library's name of each digest.
    static const char* const kNames[][2] = {
        {"sha512", "SHA2-512"}, {"sha256", "SHA2-256"}, {"sha1", "SHA1"}, {"md5", "MD5"},
        {"sha224", "SHA2-224"}, {"sha384", "SHA2-384"}, {"sha", "SHA0"},
    };
    if (!szDigestName || !szKey || !szMessage || !ppOut || !puiOutLen) {
        return -1;
    }
    const char* szLibName = nullptr;
    for (const auto& name : kNames) {
        if (std::strcmp(szDigestName, name[0]) == 0) {
            szLibName = name[1];
            break;
        }
    }
    if (!szLibName) {
        return -1;
    }
    const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
    // This fetch only finds out whether the library offers the digest, so it is released at once;
    // the MAC below looks the digest up again by name.
    EVP_MD* pMd = crypto.EVP_MD_fetch(nullptr, szLibName, nullptr);
    if (!pMd) {
        return -1;  // SHA-0 is not offered any more
    }
    crypto.EVP_MD_free(pMd);

    EVP_MAC* pMac = crypto.EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* pCtx = pMac ? crypto.EVP_MAC_CTX_new(pMac) : nullptr;
    unsigned char* pOut = static_cast<unsigned char*>(std::calloc(kHmacBufferSize, 1));
    // The parameter keeps a pointer to the name rather than a copy, which is fine because
    // szLibName points into the static table. A length of 0 makes the library measure the string
    // itself.
    OSSL_PARAM params[] = {
        crypto.OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(szLibName), 0),
        crypto.OSSL_PARAM_construct_end(),
    };
    size_t outLen = 0;
    const bool ok =
        pCtx && pOut &&
        crypto.EVP_MAC_init(pCtx, reinterpret_cast<const unsigned char*>(szKey), std::strlen(szKey), params) == 1 &&
        crypto.EVP_MAC_update(pCtx, reinterpret_cast<const unsigned char*>(szMessage), std::strlen(szMessage)) == 1 &&
        crypto.EVP_MAC_final(pCtx, pOut, &outLen, kHmacBufferSize) == 1;
    // Both calls accept null, so this one place also cleans up when the fetch or the context
    // creation failed.
    crypto.EVP_MAC_CTX_free(pCtx);
    crypto.EVP_MAC_free(pMac);
    if (!ok) {
        std::free(pOut);
        return -1;
    }
    *ppOut = pOut;
    *puiOutLen = static_cast<unsigned int>(outLen);
    return 0;
}

QString globalHmacSha1Base64(const std::string& strMessage, const std::string& strKey) {
    unsigned char* pDigest = nullptr;
    unsigned int uiLen = 0;
    // The order changes here: this function takes the message first, globalOpenSSLHmac the key
    // first.
    if (globalOpenSSLHmac("sha1", strKey.c_str(), strMessage.c_str(), &pDigest, &uiLen) != 0) {
        return QString();
    }
    const QString result =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pDigest), static_cast<int>(uiLen)).toBase64());
    std::free(pDigest);
    return result;
}

QString globalDesEncryptString(const QString& strText) {
    // Nine bytes of UTF-8 are padded to 16, which give 24 characters of Base64. Empty text returns
    // before the key or the cipher is needed.
    const QByteArray plain = PadWithZeros(strText.toUtf8(), kDesBlock);
    if (plain.isEmpty()) {
        return QString();
    }
    const QByteArray key = FixedKey("Keys/StringCipherKey", kDesBlock);
    QByteArray cipher(plain.size(), '\0');
    if (!EcbCrypt(DesEcbCipher(), true, reinterpret_cast<const unsigned char*>(key.constData()),
                  reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
                  reinterpret_cast<unsigned char*>(cipher.data()))) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "globalDesEncryptString", "%s", "cipher failed");
        return QString();
    }
    return QString::fromLatin1(cipher.toBase64());
}

QString globalDesDecryptString(const QString& strBase64) {
    // Extending with zeros keeps EcbCrypt's whole-block rule even for a stored text that was cut
    // short; its complete blocks still decrypt, the last partial one does not give back its text.
    const QByteArray cipher = PadWithZeros(QByteArray::fromBase64(strBase64.toUtf8()), kDesBlock);
    if (cipher.isEmpty()) {
        return QString();
    }
    const QByteArray key = FixedKey("Keys/StringCipherKey", kDesBlock);
    QByteArray plain(cipher.size(), '\0');
    if (!EcbCrypt(DesEcbCipher(), false, reinterpret_cast<const unsigned char*>(key.constData()),
                  reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size(),
                  reinterpret_cast<unsigned char*>(plain.data()))) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "globalDesDecryptString", "%s", "cipher failed");
        return QString();
    }
    // Cuts off the zeros added by PadWithZeros before enciphering. A zero character within the
    // original text would end it here as well.
    const int zero = plain.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? plain : plain.left(zero));
}

// Changes both arguments: cipherText is extended in place to whole blocks, even if decryption then
// fails, and the result is appended to out after whatever it already holds. Trailing zero bytes of
// the plain text are kept, so the caller has to remove them.
bool globalAesDecrypt(QByteArray& cipherText, QByteArray& out, const QString& strKey) {
    const QByteArray key = AesKey(strKey.toUtf8());
    cipherText = PadWithZeros(cipherText, kAesBlock);
    QByteArray plain(cipherText.size(), '\0');
    if (!EcbCrypt(platform::cryptoLibrary().EVP_aes_128_ecb(), false,
                  reinterpret_cast<const unsigned char*>(key.constData()),
                  reinterpret_cast<const unsigned char*>(cipherText.constData()), cipherText.size(),
                  reinterpret_cast<unsigned char*>(plain.data()))) {
        return false;
    }
    out.append(plain);
    return true;
}

// Writes one byte for each pair of digits, plus one for a single digit at the end, and returns
// that number; pOut must have room for it and gets no terminator. Bad digits do not stop it:
// "1Fx7A" gives 31, then 0 because the first digit of the pair is bad, then 10 from the lone A. A
// bad second digit leaves the first one's value alone, so "4g" gives 4.
int globalHexToBytes(const char* szHex, unsigned char* pOut) {
    if (!szHex || !pOut) {
        return 0;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    int n = 0;
    for (const char* p = szHex; *p; p += 2) {
        const int hi = digit(p[0]);
        const int lo = p[1] ? digit(p[1]) : -1;
        int value = 0;
        if (hi >= 0) {
            value = (lo >= 0) ? hi * 16 + lo : hi;
        }
        pOut[n++] = static_cast<unsigned char>(value);
        // After a lone last digit, the loop's step of two would jump over the terminator and read
        // beyond the string.
        if (!p[1]) {
            break;
        }
    }
    return n;
}

// Returns the number of bytes written, or 0 on failure. The input length comes from strlen, so pIn
// must be zero-terminated and a zero byte within the data ends the count. Both buffers must hold
// the length rounded up to whole blocks, and pKey must point to 16 bytes.
int globalAesDecryptBlocks(const unsigned char* pIn, const unsigned char* pKey, unsigned char* pOut) {
    if (!pIn || !pKey || !pOut) {
        return 0;
    }
    const int len = static_cast<int>(std::strlen(reinterpret_cast<const char*>(pIn)));
    // Lengths 1 to 16 give one block and 17 gives two; length 0 still gives one, so a block that
    // starts with a zero byte is decrypted too.
    const int blocks = (len == 0) ? 1 : (len - 1) / kAesBlock + 1;
    const int size = blocks * kAesBlock;
    return EcbCrypt(platform::cryptoLibrary().EVP_aes_128_ecb(), false, pKey, pIn, size, pOut) ? size : 0;
}

bool globalDecryptDevicePassword(const std::string& strHexText, const std::string& strKey, std::string& strPlain) {
    // Only the first 32 digits are used, which fill exactly one block of 16 bytes; this bound also
    // keeps globalHexToBytes within the array below.
    std::string hex = strHexText.substr(0, 2 * kAesBlock);
    for (char& c : hex) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    unsigned char key[kAesBlock] = {};
    // A shorter key keeps the array's zeros behind it, and a longer one counts only with its first
    // 16 bytes.
    std::memcpy(key, strKey.data(), std::min<size_t>(strKey.size(), kAesBlock));
    // The extra byte stays zero and ends the strlen in globalAesDecryptBlocks, so the length is at
    // most 16 and one block is decrypted.
    unsigned char in[kAesBlock + 1] = {};
    unsigned char out[kAesBlock + 1] = {};
    globalHexToBytes(hex.c_str(), in);
    if (globalAesDecryptBlocks(in, key, out) == 0) {
        strPlain.clear();
        return false;
    }
    strPlain.assign(reinterpret_cast<const char*>(out), sizeof out);
    return true;
}
