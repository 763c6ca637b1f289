#include "engine/storage/Gzip.h"

#include <fmt/format.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace engine {

namespace {

// Room past the text for the JSON parser's padding, so the text is not copied again
// before parsing.
constexpr size_t kSpare = 128;

// One byte past the limit tells a stream that ends at the limit from one that goes on.
size_t Window(size_t& maxBytes) {
    maxBytes = std::min(maxBytes, std::numeric_limits<size_t>::max() - kSpare - 1);
    return maxBytes + 1;
}

// The first size to try for the output. The trailer holds the size modulo 4 GiB: a good
// guess, when the bytes are gzip at all. Deflate packs at most 1032 bytes into one, so a
// trailer that claims more is damaged, and the guess stays within that and the limit.
size_t FirstGuess(std::string_view gzip, size_t window) {
    size_t guess = gzip.size() * 4;
    const auto* bytes = reinterpret_cast<const unsigned char*>(gzip.data());
    if (gzip.size() >= 18 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
        const unsigned char* t = bytes + gzip.size() - 4;
        guess = static_cast<size_t>(t[0]) | static_cast<size_t>(t[1]) << 8 |
                static_cast<size_t>(t[2]) << 16 | static_cast<size_t>(t[3]) << 24;
        guess = std::min(guess, gzip.size() * 1032);
    }
    return std::clamp<size_t>(guess, 256, window);
}

// A member whose header carries its own CRC (FHCRC): libdeflate skips that CRC where zlib
// checks it, so such a stream goes to zlib.
bool HasHeaderCrc(std::string_view member) {
    return member.size() > 3 && (static_cast<unsigned char>(member[3]) & 0x02) != 0;
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<std::string> Gunzip(std::string_view gzip, std::string& error, size_t maxBytes) {
    // libdeflate inflates a whole member in one call, at about twice zlib's speed, but it
    // only says that a stream is bad, not where or why. The streams the game ships are
    // good; any other goes through zlib again, which gives the message.
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) return GunzipWithZlib(gzip, error, maxBytes);
    const size_t window = Window(maxBytes);
    std::string out;
    out.resize(FirstGuess(gzip, window) + kSpare);
    size_t produced = 0;
    size_t consumed = 0;
    for (;;) {
        std::string_view member = gzip.substr(consumed);
        if (HasHeaderCrc(member)) return GunzipWithZlib(gzip, error, maxBytes);
        const size_t room = std::min(out.size() - kSpare, window) - produced;
        size_t in = 0;
        size_t inflated = 0;
        auto result =
            libdeflate_gzip_decompress_ex(decompressor.get(), member.data(), member.size(),
                                          out.data() + produced, room, &in, &inflated);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE && out.size() - kSpare < window) {
            // Grown by doubling, never past the limit; the member starts over.
            out.resize(std::min((out.size() - kSpare) * 2, window) + kSpare);
            continue;
        }
        if (result != LIBDEFLATE_SUCCESS) return GunzipWithZlib(gzip, error, maxBytes);
        produced += inflated;
        consumed += in;
        // Past the limit: zlib says so with the same words it uses for a stream it inflates.
        if (produced > maxBytes) return GunzipWithZlib(gzip, error, maxBytes);
        if (consumed == gzip.size()) break;
        // Another gzip member follows (concatenated streams are one file).
    }
    out.resize(produced);
    return out;
}

std::optional<std::string> GunzipWithZlib(std::string_view gzip, std::string& error,
                                          size_t maxBytes) {
    z_stream zs{};
    // 16 + MAX_WBITS: expect a gzip header and trailer, not a raw zlib stream.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot start the gzip decoder";
        return std::nullopt;
    }
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    const size_t window = Window(maxBytes);
    std::string out;
    out.resize(FirstGuess(gzip, window) + kSpare);

    size_t produced = 0;
    size_t consumed = 0;
    while (true) {
        // Grown by doubling, never past the limit.
        if (produced == out.size()) out.resize(std::min(out.size() * 2, window + kSpare));
        size_t inChunk = std::min<size_t>(gzip.size() - consumed, std::numeric_limits<uInt>::max());
        size_t outChunk = std::min<size_t>(std::min(out.size(), window) - produced,
                                           std::numeric_limits<uInt>::max());
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data() + consumed));
        zs.avail_in = static_cast<uInt>(inChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(outChunk);
        int ret = inflate(&zs, Z_NO_FLUSH);
        consumed += inChunk - zs.avail_in;
        produced += outChunk - zs.avail_out;
        if (produced > maxBytes) {
            error = fmt::format("the gzip stream inflates past the limit of {} bytes", maxBytes);
            return std::nullopt;
        }
        if (ret == Z_STREAM_END) {
            if (consumed == gzip.size()) break;
            // Another gzip member follows (concatenated streams are one file).
            inflateReset(&zs);
            continue;
        }
        if (ret == Z_OK) continue;
        if (ret == Z_BUF_ERROR && zs.avail_out == 0) continue;  // output full: grow
        if (ret == Z_BUF_ERROR) {
            error = fmt::format("the gzip stream is truncated at byte {}", consumed);
        } else {
            error = fmt::format("the gzip stream is damaged ({}) at byte {}",
                                zs.msg ? zs.msg : "error " + std::to_string(ret), consumed);
        }
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

std::string GzipBytes(std::string_view bytes, int level) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace engine
