/*
 * Makes Ed25519 key pairs, signs a catalogue's bytes and checks such signatures through OpenSSL.
 * Signing and verifying both load their key through ReadKey, which rejects other key types, and
 * meet in one text format: Base64 writes the signature line and ReadSignatureFile takes it apart
 * again. OpenSSL objects are held in smart pointers, so early returns release them. OpenSSL keeps
 * its errors in a queue per thread, which is emptied whenever a message is made from it and after
 * each signature check.
 */
#include "engine/assets/CatalogueSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr size_t kSignatureBytes = 64;

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

// Reports the oldest queued error, usually the root cause, and clears the rest so that a later
// failure does not show a stale reason.
std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown reason";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// The BIO reads straight from `text` without copying it, so the characters must outlive the BIO.
Bio MemoryOf(std::string_view text) {
    return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// `data` points into memory the BIO owns, hence the copy into a string before the BIO is freed.
std::string TextOf(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// The key, when it is an Ed25519 key of the wanted half.
Key ReadKey(std::string_view pem, bool isPrivate, std::string& error) {
    Bio bio = MemoryOf(pem);
    Key key(bio ? (isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                             : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr))
                : nullptr);
    const char* what = isPrivate ? "private" : "public";
    if (!key) {
        error = fmt::format("not a PEM {} key: {}", what, OpenSslError());
        return nullptr;
    }
    // The PEM readers accept other kinds of key, such as RSA, so the type needs its own check.
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        error = fmt::format("the {} key is not an Ed25519 key", what);
        return nullptr;
    }
    return key;
}

std::string Base64(std::string_view bytes) {
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a terminating
    // zero, hence the extra 1. For 64 bytes: 4 * (66 / 3) + 1 = 89, cut back to 88 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// The 64 signature bytes of a signature file, or nullopt when it is not one.
std::optional<std::string> ReadSignatureFile(std::string_view text) {
    // SignCatalogue ends the line with a newline, and an editor or a transfer may add more; only
    // trailing characters are forgiven.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    // 64 bytes are 88 base64 characters, the last two '=' padding.
    if (text.size() != 88) return std::nullopt;
    // 88 characters are 22 groups of 4, and each group decodes to 3 bytes: 66 in all.
    std::string bytes(66, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // DecodeBlock counts the padding as zero bytes.
    if (n != 66 || !text.ends_with("==")) return std::nullopt;
    // Drops the two zero bytes that stand for the padding: 66 - 2 = 64.
    bytes.resize(kSignatureBytes);
    return bytes;
}

}  // namespace

// Both halves are written to memory BIOs and returned as text; nothing goes to disk here. No
// cipher is passed, so the private PEM comes out unencrypted.
std::optional<SigningKeyPair> GenerateSigningKeyPair(std::string& error) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    Bio privateOut(BIO_new(BIO_s_mem())), publicOut(BIO_new(BIO_s_mem()));
    if (!key || !privateOut || !publicOut ||
        PEM_write_bio_PrivateKey(privateOut.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                 nullptr) != 1 ||
        PEM_write_bio_PUBKEY(publicOut.get(), key.get()) != 1) {
        error = "cannot make an Ed25519 key pair: " + OpenSslError();
        return std::nullopt;
    }
    return SigningKeyPair{TextOf(privateOut.get()), TextOf(publicOut.get())};
}

std::optional<std::string> SignCatalogue(std::string_view bytes, std::string_view privatePem,
                                         std::string& error) {
    Key key = ReadKey(privatePem, true, error);
    if (!key) return std::nullopt;
    Context context(EVP_MD_CTX_new());
    std::string signature(kSignatureBytes, '\0');
    // Goes in as the room available and comes back as the number of bytes written.
    size_t length = signature.size();
    // Ed25519 does its own hashing, so the digest argument stays null, and it needs the whole
    // message in a single call instead of piecewise updates. The same key and bytes give the same
    // signature each time.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1 ||
        length != kSignatureBytes) {
        error = "cannot sign: " + OpenSslError();
        return std::nullopt;
    }
    return Base64(signature) + "\n";
}

bool VerifyCatalogue(std::string_view bytes, std::string_view signatureText,
                     std::string_view publicPem, std::string& error) {
    Key key = ReadKey(publicPem, false, error);
    if (!key) return false;
    auto signature = ReadSignatureFile(signatureText);
    if (!signature) {
        error = "the signature file does not hold an Ed25519 signature";
        return false;
    }
    Context context(EVP_MD_CTX_new());
    // EVP_DigestVerify returns 1 for a match, 0 for a mismatch and possibly a negative value for
    // other errors. Comparing with 1 matters, because a negative result would otherwise count as
    // true.
    const bool verified =
        context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                         signature->size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size()) == 1;
    // A failed check can leave entries in the queue, which the next OpenSslError call on this
    // thread would report as its own.
    ERR_clear_error();
    if (!verified) error = "the signature does not verify with the game's public key";
    return verified;
}

// Uses the same loading step as VerifyCatalogue, so a key accepted here passes the key check
// there. `error` is left untouched on success.
bool IsCataloguePublicKey(std::string_view publicPem, std::string& error) {
    return ReadKey(publicPem, false, error) != nullptr;
}

std::string SignatureFileFor(std::string_view catalogueFile) {
    return std::string(catalogueFile) + ".sig";
}

}  // namespace engine
