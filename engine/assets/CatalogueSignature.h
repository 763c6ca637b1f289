#pragma once
// Signing the published catalogue, so that the game takes its content list only from
// whoever holds the studio's private key: not from a tampered server, a hijacked
// connection or an edited cache. Ed25519 (OpenSSL); keys are PEM files (PKCS #8 for
// the private key, SubjectPublicKeyInfo for the public one).
//
// The signature covers the catalogue file's exact bytes and sits beside it in
// "<catalogue>.sig": one line, the 64-byte signature in base64. Every file the
// catalogue lists is bound to it by size and SHA-256, so one signature vouches for all.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SigningKeyPair {
    std::string privatePem;
    std::string publicPem;
};

// A new key pair; nullopt (with `error`) when OpenSSL cannot make one.
std::optional<SigningKeyPair> GenerateSigningKeyPair(std::string& error);

// The signature file's text for `bytes`; nullopt (with `error`) when the key is not an
// Ed25519 private key.
std::optional<std::string> SignCatalogue(std::string_view bytes, std::string_view privatePem,
                                         std::string& error);

// True when `signatureText` is a signature of `bytes` by the key's owner. Otherwise
// false with `error` saying why (a key that is not an Ed25519 public key, a signature
// file that is not one, or a signature that does not verify).
bool VerifyCatalogue(std::string_view bytes, std::string_view signatureText,
                     std::string_view publicPem, std::string& error);

// True when the text holds an Ed25519 public key (checked once, at start-up).
bool IsCataloguePublicKey(std::string_view publicPem, std::string& error);

// The signature file beside a catalogue: "catalogue.json" → "catalogue.json.sig".
std::string SignatureFileFor(std::string_view catalogueFile);

}  // namespace engine
