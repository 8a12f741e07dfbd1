/*
 * Makes a random key pair through OpenSSL and signs with its private half, which stays inside the
 * object. A failure at any step shows up as an empty key or signature, so callers can test for
 * that.
 */
#include "support/Ed25519TestKey.h"

#include <openssl/evp.h>
#include <wx/base64.h>

Ed25519TestKey::Ed25519TestKey()
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // If either step fails, key_ stays null, which PublicKey and Sign check before use.
    if (context && EVP_PKEY_keygen_init(context) == 1)
        EVP_PKEY_keygen(context, &key_);
    EVP_PKEY_CTX_free(context);
}

Ed25519TestKey::~Ed25519TestKey()
{
    EVP_PKEY_free(key_);
}

std::vector<unsigned char> Ed25519TestKey::PublicKey() const
{
    std::vector<unsigned char> raw(32);
    size_t length = raw.size();
    if (!key_ || EVP_PKEY_get_raw_public_key(key_, raw.data(), &length) != 1)
        return {};
    raw.resize(length);
    return raw;
}

wxString Ed25519TestKey::PublicKeyBase64() const
{
    const std::vector<unsigned char> raw = PublicKey();
    return wxBase64Encode(raw.data(), raw.size());
}

std::string Ed25519TestKey::Sign(const std::string& data) const
{
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing, and OpenSSL signs with it only in
    // one call over the whole message.
    const bool ok = context && key_ &&
                    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()),
                                   &length, reinterpret_cast<const unsigned char*>(data.data()),
                                   data.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        return {};
    signature.resize(length);
    return signature;
}

std::string Ed25519TestKey::SignArchive(const std::string& fileName, const std::string& bytes) const
{
    // File "a.zip" holding "xy" is signed as "a.zip\nxy", so a renamed archive no longer matches
    // its signature.
    return Sign(fileName + "\n" + bytes);
}
