/*
 * Checks gzip inflation from two sides: how much output a stream may produce, and whether two
 * decoders agree on it. The streams are made with GzipBytes and then joined, cut or altered byte
 * by byte, which relies on the gzip layout of a 10-byte header, deflate data and an 8-byte
 * trailer. Failures are compared by their full message, since the text and byte position are part
 * of what callers get.
 */
#include "engine/storage/Gzip.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

// A megabyte of zeros deflates to about a kilobyte; members of it stacked up make a
// small file that inflates to a great deal.
std::string Bomb(size_t megabytes) {
    const std::string member = GzipBytes(std::string(size_t{1} << 20, '\0'));
    std::string out;
    out.reserve(member.size() * megabytes);
    for (size_t i = 0; i < megabytes; ++i) out += member;
    return out;
}

TEST(GzipTest, AFileThatInflatesToAGibibyteIsRefusedAtTheLimit) {
    std::string bomb = Bomb(1024);
    // Proves the input is small before inflating it: 1024 members in under 2 MiB means less than
    // 2048 bytes per member on average.
    ASSERT_LT(bomb.size(), size_t{2} << 20);
    std::string error;
    std::optional<std::string> out = Gunzip(bomb, error);
    EXPECT_FALSE(out) << "inflated to " << (out ? out->size() : 0) << " bytes";
    // 67108864 is 64 * 1048576, so the first 64 members fit exactly and the 65th goes past, long
    // before the whole gibibyte is produced.
    EXPECT_EQ(error, "the gzip stream inflates past the limit of 67108864 bytes");
}

TEST(GzipTest, TheLimitCountsEveryMemberAndAllowsAStreamThatEndsOnIt) {
    const std::string text(1000, 'a');
    std::string lyingTrailer = GzipBytes(text);
    // The last four bytes of a member hold its uncompressed size, low byte first. All 0xFF claims
    // 4294967295 bytes where there are 1000, so the data inflates within the limit and the length
    // check is what fails.
    for (size_t i = lyingTrailer.size() - 4; i < lyingTrailer.size(); ++i) lyingTrailer[i] = '\xFF';
    // The limit applies to the sum over all members: 999 + 1 bytes pass under 1000, while 1000 + 1
    // do not. A limit of zero still accepts a stream with no content.
    struct Case {
        std::string name;
        std::string gzip;
        size_t limit;
        std::optional<std::string> result;
        std::string error;
    } cases[] = {
        {"ends on the limit", GzipBytes(text), 1000, text, ""},
        {"one byte past", GzipBytes(text + "b"), 1000, std::nullopt,
         "the gzip stream inflates past the limit of 1000 bytes"},
        {"members together past it", GzipBytes(text) + GzipBytes("b"), 1000, std::nullopt,
         "the gzip stream inflates past the limit of 1000 bytes"},
        {"members together on it", GzipBytes(text.substr(1)) + GzipBytes("a"), 1000, text, ""},
        // The trailer's size is only a guess: 4 GiB claimed, a kilobyte inside.
        {"trailer claims 4 GiB", lyingTrailer, 1000, std::nullopt,
         fmt::format("the gzip stream is damaged (incorrect length check) at byte {}",
                     lyingTrailer.size())},
        {"empty text under a zero limit", GzipBytes(""), 0, "", ""},
        {"one byte over a zero limit", GzipBytes("a"), 0, std::nullopt,
         "the gzip stream inflates past the limit of 0 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Gunzip(c.gzip, error, c.limit), c.result);
        EXPECT_EQ(error, c.error);
    }
}

// One member whose header carries a CRC-16 (FHCRC), the CRC given or the right one.
std::string WithHeaderCrc(std::string_view text, std::optional<uint16_t> crc = std::nullopt) {
    std::string plain = GzipBytes(text);
    // Takes the fixed 10-byte header, which assumes that GzipBytes writes no optional fields after
    // it.
    std::string out = plain.substr(0, 10);
    // Byte 3 holds the flags. The bit must be set before the checksum is computed, because the
    // checksum covers this byte too.
    out[3] = static_cast<char>(out[3] | 0x02);
    uint16_t value = crc.value_or(0);
    if (!crc) {
        // The low 16 bits of the CRC-32 of the header bytes before it.
        uint32_t c = 0xFFFFFFFFu;
        // Unsigned, so that bytes from 0x80 up are not sign-extended into the upper bits of c.
        for (unsigned char b : out) {
            c ^= b;
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied just when the bit shifted out is 1.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        value = static_cast<uint16_t>(~c & 0xFFFFu);
    }
    // Low byte first, as gzip stores its numbers: 0x1234 becomes 0x34, 0x12.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
    return out + plain.substr(10);
}

// The fast decoder hands every stream it cannot take to zlib, so both give one answer:
// the same bytes, or the same message.
TEST(GzipTest, TheFastDecoderAndZlibGiveTheSameAnswer) {
    const std::string text = "[{\"content\": \"Hello\"}]";
    std::string damaged = GzipBytes(std::string(5000, 'x') + text);
    damaged[damaged.size() / 2] ^= 0x55;
    std::string badCrc = GzipBytes(text);
    // The trailer is the CRC-32 followed by the size, four bytes each, so eight from the end is
    // the first CRC byte.
    badCrc[badCrc.size() - 8] ^= 0x01;
    struct Case {
        std::string name;
        std::string gzip;
        // The case with its own limit allows 23 bytes for two copies of a 22-byte text: the first
        // member fits and the second goes past.
        size_t limit = kGunzipMaxBytes;
    } cases[] = {
        {"one member", GzipBytes(text)},
        {"three members", GzipBytes(text) + GzipBytes("") + GzipBytes(text)},
        {"empty", ""},
        {"not gzip", text},
        {"truncated", GzipBytes(text).substr(0, 20)},
        {"trailer cut short", GzipBytes(text).substr(0, GzipBytes(text).size() - 1)},
        {"damaged in the middle", damaged},
        {"wrong CRC", badCrc},
        {"bytes after the last member", GzipBytes(text) + "x"},
        {"a header CRC that is right", WithHeaderCrc(text)},
        {"a header CRC that is wrong", WithHeaderCrc(text, 0x1234)},
        {"past a limit", GzipBytes(text) + GzipBytes(text), text.size() + 1},
        {"a second member grows the output", GzipBytes("a") + GzipBytes(std::string(100000, 'b'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fastError, zlibError;
        auto fast = Gunzip(c.gzip, fastError, c.limit);
        auto zlib = GunzipWithZlib(c.gzip, zlibError, c.limit);
        EXPECT_EQ(fast, zlib);
        EXPECT_EQ(fastError, zlibError);
    }
    // Agreement alone would also hold if both decoders were wrong in the same way, so the header
    // CRC cases are pinned to fixed answers here. Byte 12 is the end of the 10-byte header plus
    // its 2-byte CRC.
    std::string error;
    EXPECT_EQ(Gunzip(WithHeaderCrc(text), error), text);
    EXPECT_EQ(Gunzip(WithHeaderCrc(text, 0x1234), error), std::nullopt);
    EXPECT_EQ(error, "the gzip stream is damaged (header crc mismatch) at byte 12");
}

}  // namespace
}  // namespace engine
