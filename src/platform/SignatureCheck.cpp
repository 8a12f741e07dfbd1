/*
 * Checks Ed25519 signatures with OpenSSL, over memory or over a file with optional text in front.
 * The key arrives as base64 and becomes raw bytes, and an empty vector stands for no usable key,
 * which VerifySignature refuses by its length. VerifyFileSignature brings the file into memory and
 * hands the whole message to VerifySignature.
 */
#include "platform/SignatureCheck.h"
#include "platform/DataFolders.h"

#include <openssl/evp.h>
#include <wx/base64.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<unsigned char> DecodePublicKey(const wxString& base64)
{
    wxString text = base64;
    // Strict decoding rejects blanks, so those around the text, such as a final line end, have to
    // go first.
    text.Trim(true).Trim(false);
    size_t errorPos = 0;
    const wxMemoryBuffer decoded =
        wxBase64Decode(text, wxBase64DecodeMode_Strict, &errorPos);
    if (text.empty() || decoded.GetDataLen() != Ed25519KeySize)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(decoded.GetData());
    return std::vector<unsigned char>(bytes, bytes + Ed25519KeySize);
}

std::vector<unsigned char> ReadUpdateKey()
{
    return DecodePublicKey(GetEnvironmentText("VARDELO_UPDATE_KEY"));
}

bool VerifySignature(const std::vector<unsigned char>& publicKey, const void* data, size_t size,
                     const std::string& signature)
{
    if (publicKey.size() != Ed25519KeySize || signature.size() != Ed25519SignatureSize)
        return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(),
                                                publicKey.size());
    if (!key)
        return false;
    bool valid = false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing; OpenSSL expects null here.
    if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1) {
        static const unsigned char empty = 0;
        // Only 1 means a match: a wrong signature gives 0 and other errors may be negative, which
        // a plain truth test would accept. With size 0 the pointer goes to a real byte, so `data`
        // may be null.
        valid = EVP_DigestVerify(context,
                                 reinterpret_cast<const unsigned char*>(signature.data()),
                                 signature.size(),
                                 size ? static_cast<const unsigned char*>(data) : &empty,
                                 size) == 1;
    }
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return valid;
}

bool VerifyFileSignature(const std::vector<unsigned char>& publicKey, const wxString& path,
                         const std::string& signature, long long maxSize,
                         const std::string& leading)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a link.
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // mmap refuses a length of 0, so for an empty file the leading text alone is the message.
    if (size == 0) {
        close(fd);
        return VerifySignature(publicKey, leading.data(), leading.size(), signature);
    }
    // Pure Ed25519 signs the message whole, so the file is mapped rather than streamed.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (mapped == MAP_FAILED)
        return false;
    bool valid = false;
    if (leading.empty()) {
        valid = VerifySignature(publicKey, mapped, size, signature);
    } else {
        // The message must be one contiguous block, so with leading text the file is copied behind
        // it, taking memory for its full size.
        std::string message;
        message.reserve(leading.size() + size);
        message.append(leading);
        message.append(static_cast<const char*>(mapped), size);
        valid = VerifySignature(publicKey, message.data(), message.size(), signature);
    }
    munmap(mapped, size);
    return valid;
}

std::string SignedArchiveLeading(const wxString& archiveFileName)
{
    const wxScopedCharBuffer name = archiveFileName.utf8_str();
    // UTF-8 whatever the locale, so the same name always gives the same bytes: "a.zip" becomes
    // six, the line feed included.
    return std::string(name.data(), name.length()) + "\n";
}
