#pragma once
// SHA-256 digests as the catalogue writes them: 64 lowercase hex digits.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Sha256Hex(std::string_view bytes);
// Reads the file in pieces, so a large file never sits in memory whole. Nullopt when
// it cannot be opened or read. Safe on any thread.
std::optional<std::string> Sha256OfFile(const std::filesystem::path& file);
// True for 64 hex digits (either case).
bool IsSha256Hex(std::string_view text);

}  // namespace engine
