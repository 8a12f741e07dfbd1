// A fresh Ed25519 key pair made for one test, to sign what the test server hands out.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class Ed25519TestKey {
public:
    Ed25519TestKey();
    ~Ed25519TestKey();
    Ed25519TestKey(const Ed25519TestKey&) = delete;
    Ed25519TestKey& operator=(const Ed25519TestKey&) = delete;

    std::vector<unsigned char> PublicKey() const;
    // The public key as VARDELO_UPDATE_KEY carries it.
    wxString PublicKeyBase64() const;
    // The 64-byte signature of `data`.
    std::string Sign(const std::string& data) const;
    // The signature an update archive is published with: of its file name, a line feed, then
    // its bytes.
    std::string SignArchive(const std::string& fileName, const std::string& bytes) const;

private:
    struct evp_pkey_st* key_ = nullptr;
};
