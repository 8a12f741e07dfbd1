/*
 * Checks Ed25519 verification from the key text to the signed archive. A key is decoded from
 * Base64 or read from an environment variable, and then used to verify a signature over bytes in
 * memory or over a file with a size limit. Keys are created by the tests, which sign their own
 * data and then alter one thing at a time. Refused key text gives an empty vector, and
 * verification with an empty key must fail.
 */
#include "platform/SignatureCheck.h"
#include "support/Ed25519TestKey.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/base64.h>

#include <unistd.h>

namespace {

// Builds well-formed Base64 for a chosen number of filler bytes, so that a refusal can come only
// from the decoded length.
wxString Base64Of(size_t bytes)
{
    std::vector<unsigned char> raw(bytes, 0x5a);
    return wxBase64Encode(raw.data(), raw.size());
}

} // namespace

TEST(SignatureCheck, DecodesOnlyAWholeRawKey)
{
    const Ed25519TestKey key;
    const wxString good = key.PublicKeyBase64();
    // White space around the key is accepted, but a space inside it is not. The "*" row replaces
    // one character and so keeps the text length, leaving the invalid character as the reason for
    // refusal.
    struct Case {
        wxString text;
        bool accepted;
    } cases[] = {
        {good, true},
        {"  " + good + "\n", true},
        {Base64Of(31), false},
        {Base64Of(33), false},
        {Base64Of(64), false},
        {good.Mid(0, 20) + "*" + good.Mid(21), false},
        {good.Mid(0, 20) + " " + good.Mid(20), false},
        {"", false},
        {"====", false},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> decoded = DecodePublicKey(c.text);
        // A refused key must come back empty, never as a shorter or partly decoded one, because
        // callers test for emptiness.
        EXPECT_EQ(decoded.size() == Ed25519KeySize, c.accepted) << c.text;
        if (c.accepted)
            EXPECT_EQ(decoded, key.PublicKey());
        else
            EXPECT_TRUE(decoded.empty()) << c.text;
    }
}

TEST(SignatureCheck, AcceptsOnlyTheSignatureOfTheseBytesUnderThisKey)
{
    const Ed25519TestKey key;
    const Ed25519TestKey otherKey;
    const std::string data = "PK\x03\x04 archive bytes";
    const std::string signature = key.Sign(data);
    ASSERT_EQ(signature.size(), Ed25519SignatureSize);
    EXPECT_TRUE(VerifySignature(key.PublicKey(), data.data(), data.size(), signature));

    std::string changedData = data;
    // Index 5 is the 'a' of "archive", which becomes '`' by one flipped bit. The length stays the
    // same, so only the content can cause the refusal.
    changedData[5] ^= 1;
    std::string changedSignature = signature;
    changedSignature[10] ^= 0x40;
    EXPECT_FALSE(VerifySignature(key.PublicKey(), changedData.data(), changedData.size(), signature));
    EXPECT_FALSE(VerifySignature(key.PublicKey(), data.data(), data.size(), changedSignature));
    EXPECT_FALSE(VerifySignature(otherKey.PublicKey(), data.data(), data.size(), signature));
    // One byte short and one byte long must both fail: the signature has to be exactly 64 bytes,
    // with no trailing data ignored.
    EXPECT_FALSE(VerifySignature(key.PublicKey(), data.data(), data.size(), signature.substr(0, 63)));
    EXPECT_FALSE(VerifySignature(key.PublicKey(), data.data(), data.size(), signature + "x"));
    EXPECT_FALSE(VerifySignature(key.PublicKey(), data.data(), data.size(), ""));
    EXPECT_FALSE(VerifySignature({}, data.data(), data.size(), signature));
    EXPECT_FALSE(VerifySignature(std::vector<unsigned char>(32, 0), data.data(), data.size(), signature));
}

TEST(SignatureCheck, VerifiesAFileWholeWithinItsSizeLimit)
{
    const Ed25519TestKey key;
    TempDir dir;
    std::string data(300000, 'a');
    data[123456] = 'b';
    ASSERT_TRUE(WriteTextFile(dir / "archive.zip", data));
    const std::string signature = key.Sign(data);

    EXPECT_TRUE(VerifyFileSignature(key.PublicKey(), dir / "archive.zip", signature, 1 << 20));
    // The file has 300000 bytes, so this limit is one too small. The signature itself is right,
    // and the size alone causes the refusal.
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "archive.zip", signature, 299999));
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "missing.zip", signature, 1 << 20));

    // The link leads to the very file that verified above, yet it is refused because the path
    // itself must be a regular file.
    ASSERT_EQ(symlink((dir / "archive.zip").fn_str(), (dir / "link.zip").fn_str()), 0);
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "link.zip", signature, 1 << 20));

    // Only the last byte changes and the size does not, so a check that stopped reading early
    // would still accept the file.
    data[299999] = 'c';
    ASSERT_TRUE(WriteTextFile(dir / "archive.zip", data));
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "archive.zip", signature, 1 << 20));

    // An empty file is not an error; it verifies against a signature made over no bytes.
    ASSERT_TRUE(WriteTextFile(dir / "empty.zip", ""));
    EXPECT_TRUE(VerifyFileSignature(key.PublicKey(), dir / "empty.zip", key.Sign(""), 1 << 20));
}

TEST(SignatureCheck, AnArchivesSignatureCoversItsName)
{
    const Ed25519TestKey key;
    TempDir dir;
    const std::string data = "archive bytes";
    ASSERT_TRUE(WriteTextFile(dir / "a.zip", data));
    // The name and a line feed go in front of the file's bytes, so the signature covers
    // "Vardelo50102.zip\narchive bytes". The file on disk is called a.zip, which shows that the
    // name comes from the caller and not from the path.
    EXPECT_EQ(SignedArchiveLeading("Vardelo50102.zip"), "Vardelo50102.zip\n");
    const std::string named = key.SignArchive("Vardelo50102.zip", data);
    EXPECT_TRUE(VerifyFileSignature(key.PublicKey(), dir / "a.zip", named, 1 << 20,
                                    SignedArchiveLeading("Vardelo50102.zip")));
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "a.zip", named, 1 << 20,
                                     SignedArchiveLeading("Vardelo50103.zip")));
    // A signature over the bare bytes must not pass once a name is expected, or an archive could
    // be offered under another name.
    EXPECT_FALSE(VerifyFileSignature(key.PublicKey(), dir / "a.zip", key.Sign(data), 1 << 20,
                                     SignedArchiveLeading("Vardelo50102.zip")));
    ASSERT_TRUE(WriteTextFile(dir / "empty.zip", ""));
    EXPECT_TRUE(VerifyFileSignature(key.PublicKey(), dir / "empty.zip",
                                    key.SignArchive("Vardelo50102.zip", ""), 1 << 20,
                                    SignedArchiveLeading("Vardelo50102.zip")));
}

TEST(SignatureCheck, ReadsTheUpdateKeyFromTheEnvironment)
{
    const Ed25519TestKey key;
    {
        EnvironmentOverride set("VARDELO_UPDATE_KEY", key.PublicKeyBase64());
        EXPECT_EQ(ReadUpdateKey(), key.PublicKey());
    }
    {
        // Text that does not decode gives the same empty key as an absent variable, so callers
        // cannot tell the two apart.
        EnvironmentOverride set("VARDELO_UPDATE_KEY", "not a key");
        EXPECT_TRUE(ReadUpdateKey().empty());
    }
    EnvironmentOverride unset("VARDELO_UPDATE_KEY", "", true);
    EXPECT_TRUE(ReadUpdateKey().empty());
}
