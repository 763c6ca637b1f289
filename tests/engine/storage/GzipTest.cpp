#include "engine/storage/Gzip.h"

#include <gtest/gtest.h>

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
    ASSERT_LT(bomb.size(), size_t{2} << 20);
    std::string error;
    std::optional<std::string> out = Gunzip(bomb, error);
    EXPECT_FALSE(out) << "inflated to " << (out ? out->size() : 0) << " bytes";
    EXPECT_EQ(error, "the gzip stream inflates past the limit of 67108864 bytes");
}

TEST(GzipTest, TheLimitCountsEveryMemberAndAllowsAStreamThatEndsOnIt) {
    const std::string text(1000, 'a');
    std::string lyingTrailer = GzipBytes(text);
    for (size_t i = lyingTrailer.size() - 4; i < lyingTrailer.size(); ++i) lyingTrailer[i] = '\xFF';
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

}  // namespace
}  // namespace engine
