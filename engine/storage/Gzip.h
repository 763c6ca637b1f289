#pragma once
// gzip (RFC 1952) decompression of a whole byte buffer.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The decompressed bytes of a gzip stream (one or more members). nullopt with `error`
// set (naming the byte offset where it went wrong) when the stream is damaged or
// truncated. The result has spare capacity, so a JSON parser can pad it in place.
std::optional<std::string> Gunzip(std::string_view gzip, std::string& error);

// `bytes` as one gzip member (as the content build writes chapter scripts).
std::string GzipBytes(std::string_view bytes, int level = 9);

}  // namespace engine
