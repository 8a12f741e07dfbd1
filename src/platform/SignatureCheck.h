// Ed25519 signatures of downloaded files, checked before anything of the file is used.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

constexpr size_t Ed25519KeySize = 32;
constexpr size_t Ed25519SignatureSize = 64;

// The 32 raw key bytes from their base64 text (blanks and line ends around it are ignored);
// empty when the text is not exactly such a key.
std::vector<unsigned char> DecodePublicKey(const wxString& base64);

// The update key from $VARDELO_UPDATE_KEY; empty when unset or malformed.
std::vector<unsigned char> ReadUpdateKey();

// True when `signature` (64 raw bytes) signs `data` under the 32-byte `publicKey`.
bool VerifySignature(const std::vector<unsigned char>& publicKey, const void* data, size_t size,
                     const std::string& signature);

// The same for `leading` followed by a whole file of at most `maxSize` bytes.
bool VerifyFileSignature(const std::vector<unsigned char>& publicKey, const wxString& path,
                         const std::string& signature, long long maxSize,
                         const std::string& leading = std::string());

// What an update archive's signature covers: its file name, a line feed, then its bytes, so
// that an older signed archive cannot be served under a newer version's name.
std::string SignedArchiveLeading(const wxString& archiveFileName);
