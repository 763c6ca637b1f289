// storytool keygen PRIVATE PUBLIC: makes the Ed25519 key pair that signs the remote
// catalogue (see engine/assets/CatalogueSignature.h). The private key is written
// readable by its owner only, and neither file may exist already: a key pair that
// signs a released game must never be replaced by accident.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/storytool/Commands.h"
#include "engine/assets/CatalogueSignature.h"

namespace storytool {
namespace {

bool WriteNew(const std::string& path, const std::string& text, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        std::fprintf(stderr, "storytool keygen: cannot create %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

int Keygen(const Args& args) {
    if (args.size() != 2) {
        std::fputs("usage: storytool keygen PRIVATE PUBLIC\n", stderr);
        return 2;
    }
    for (const auto& path : args) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::fprintf(stderr, "storytool keygen: %s exists already; nothing written\n",
                         path.c_str());
            return 1;
        }
    }
    std::string error;
    auto keys = engine::GenerateSigningKeyPair(error);
    if (!keys) {
        std::fprintf(stderr, "storytool keygen: %s\n", error.c_str());
        return 1;
    }
    if (!WriteNew(args[0], keys->privatePem, 0600)) return 1;
    if (!WriteNew(args[1], keys->publicPem, 0644)) {
        std::filesystem::remove(args[0]);
        return 1;
    }
    std::printf("wrote %s (keep it secret) and %s\n", args[0].c_str(), args[1].c_str());
    return 0;
}

}  // namespace storytool
