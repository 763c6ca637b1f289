/*
 * Turns transfer failures into fixed names and error messages, builds per-process temporary names,
 * and checks and joins addresses. The functions are independent of each other, and the only state
 * kept between calls is the counter behind the temporary names.
 */
#include "engine/net/HttpClient.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

// What every transport of HttpClient.h shares: names, messages, addresses.
namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

// The views point to string literals, so they stay valid. The last return covers a value outside
// the enum.
std::string_view TransferFailureName(TransferFailure failure) {
    switch (failure) {
        case TransferFailure::None:
            return "none";
        case TransferFailure::Unreachable:
            return "unreachable";
        case TransferFailure::HttpStatus:
            return "http status";
        case TransferFailure::Stalled:
            return "stalled";
        case TransferFailure::Truncated:
            return "truncated";
        case TransferFailure::Mismatch:
            return "mismatch";
        case TransferFailure::DiskFull:
            return "disk full";
        case TransferFailure::NotWritable:
            return "not writable";
        case TransferFailure::Refused:
            return "refused";
        case TransferFailure::Cancelled:
            return "cancelled";
        case TransferFailure::Other:
            return "other";
    }
    return "other";
}

// `error` is an errno value. A used-up quota counts as a full disk.
TransferOutcome WriteFailureOutcome(const std::filesystem::path& path, int error) {
    if (error == ENOSPC || error == EDQUOT)
        return {fmt::format("the disk is full: cannot write {}", path.string()),
                TransferFailure::DiskFull};
    return {fmt::format("cannot write {}: {}", path.string(), std::strerror(error)),
            TransferFailure::NotWritable};
}

// Only makes a name. The process id separates processes and the counter separates calls: "a.part"
// gives "a.part-4711-0", then "a.part-4711-1".
std::filesystem::path PrivateTempPath(const std::filesystem::path& partial) {
    static std::atomic<unsigned> counter{0};
    return partial.string() + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

bool IsHttpUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() <= scheme.size()) continue;
        std::string head(url.substr(0, scheme.size()));
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (head == scheme && url[scheme.size()] != '/') return true;
    }
    return false;
}

// Encodes byte by byte but keeps slashes: "a b/c%.bin" becomes "a%20b/c%25.bin". The path must not
// be encoded already.
std::string JoinUrl(std::string_view base, std::string_view relativePath) {
    std::string url(base);
    if (url.empty() || url.back() != '/') url += '/';
    for (unsigned char c : relativePath) {
        if (c == '/' || IsUnreserved(c))
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", c);
    }
    return url;
}

}  // namespace engine
