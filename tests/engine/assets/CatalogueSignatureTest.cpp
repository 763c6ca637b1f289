/*
 * Makes fresh Ed25519 key pairs, signs a small catalogue text with the private half and checks the
 * result with the public half. The first test starts from one good signature and then alters the
 * text, the signature or the key to see which refusal comes back. The second checks that a key of
 * the wrong half or kind is turned away with its own message.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/assets/CatalogueSignature.h"

namespace engine {
namespace {

const std::string kCatalogue = "{\"version\": \"1\", \"entries\": []}\n";

SigningKeyPair NewKeys() {
    // A failed generation is reported here but does not stop the caller, which goes on with an
    // empty pair.
    std::string error;
    auto keys = GenerateSigningKeyPair(error);
    EXPECT_TRUE(keys) << error;
    return keys ? *keys : SigningKeyPair{};
}

// A PEM public key of another kind, which must not be taken for ours.
std::string RsaPublicKey() {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(out, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    // The data pointer refers to memory the BIO owns, so the text must be copied out before
    // BIO_free.
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(out);
    EVP_PKEY_free(key);
    return pem;
}

TEST(CatalogueSignature, ASignatureVerifiesOnlyForItsBytesAndItsKey) {
    const SigningKeyPair keys = NewKeys();
    std::string error;
    auto signature = SignCatalogue(kCatalogue, keys.privatePem, error);
    ASSERT_TRUE(signature) << error;
    // An Ed25519 signature is 64 bytes, which base64 turns into 22 groups of 4 characters, the
    // last one padded.
    EXPECT_EQ(signature->size(), 89u);  // 88 base64 characters and a line break
    EXPECT_EQ(SignCatalogue(kCatalogue, keys.privatePem, error), signature);  // deterministic
    EXPECT_TRUE(VerifyCatalogue(kCatalogue, *signature, keys.publicPem, error)) << error;

    std::string tampered = kCatalogue;
    // Index 3 is the first 'e' of "version", so the length stays the same and a single byte
    // differs.
    tampered[3] = 'V';
    std::string flipped = *signature;
    // Swapping one base64 letter for another keeps the text well formed, so the refusal must come
    // from the check itself and not from reading the file.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string bytes, signature, publicKey, error;
    };
    const Case cases[] = {
        {"OneByteChanged", tampered, *signature, keys.publicPem,
         "the signature does not verify with the game's public key"},
        {"AnotherKey", kCatalogue, *signature, NewKeys().publicPem,
         "the signature does not verify with the game's public key"},
        {"SignatureChanged", kCatalogue, flipped, keys.publicPem,
         "the signature does not verify with the game's public key"},
        {"NotASignature", kCatalogue, "<html>404</html>", keys.publicPem,
         "the signature file does not hold an Ed25519 signature"},
        {"EmptySignature", kCatalogue, "", keys.publicPem,
         "the signature file does not hold an Ed25519 signature"},
        {"RsaKey", kCatalogue, *signature, RsaPublicKey(), "the public key is not an Ed25519 key"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the case before cannot pass for this
        // one.
        std::string why;
        EXPECT_FALSE(VerifyCatalogue(c.bytes, c.signature, c.publicKey, why)) << c.name;
        EXPECT_EQ(why, c.error) << c.name;
    }
}

TEST(CatalogueSignature, KeysAreCheckedForTheirHalfAndKind) {
    const SigningKeyPair keys = NewKeys();
    std::string error;
    EXPECT_TRUE(IsCataloguePublicKey(keys.publicPem, error)) << error;
    EXPECT_FALSE(IsCataloguePublicKey("not a key", error));
    EXPECT_TRUE(error.starts_with("not a PEM public key: ")) << error;
    EXPECT_FALSE(IsCataloguePublicKey(RsaPublicKey(), error));
    EXPECT_EQ(error, "the public key is not an Ed25519 key");
    // Signing needs the private half.
    EXPECT_FALSE(SignCatalogue(kCatalogue, keys.publicPem, error));
    // The public PEM is a good key under another label, so reading it as a private key is what
    // fails.
    EXPECT_TRUE(error.starts_with("not a PEM private key: ")) << error;
    EXPECT_EQ(SignatureFileFor("catalogue.json"), "catalogue.json.sig");
}

}  // namespace
}  // namespace engine
