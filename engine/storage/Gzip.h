#pragma once
// gzip (RFC 1952) decompression of a whole byte buffer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The most Gunzip inflates unless told otherwise: far above any text the game ships (a
// 10,000-row chapter in all twelve languages is about 10 MB), so only a damaged or
// hostile file reaches it, and it fails after 64 MiB instead of filling the memory.
inline constexpr size_t kGunzipMaxBytes = size_t{64} << 20;

// The decompressed bytes of a gzip stream (one or more members). nullopt with `error`
// set when the stream is damaged or truncated (naming the byte offset where it went
// wrong) or would inflate past `maxBytes`; inflation stops there, so no more than
// about `maxBytes` is ever allocated. The result has spare capacity, so a JSON parser
// can pad it in place.
std::optional<std::string> Gunzip(std::string_view gzip, std::string& error,
                                  size_t maxBytes = kGunzipMaxBytes);
// The same answer from zlib alone, at about half the speed: what Gunzip falls back on
// to say where a stream is broken, and the baseline its speed is measured against.
std::optional<std::string> GunzipWithZlib(std::string_view gzip, std::string& error,
                                          size_t maxBytes = kGunzipMaxBytes);

// `bytes` as one gzip member (as the content build writes chapter scripts).
std::string GzipBytes(std::string_view bytes, int level = 9);

}  // namespace engine
