// Downloads onto a disk that is full or read-only. The cache folder is a small (or
// read-only) tmpfs that only a child process sees: the child enters a mount namespace
// of its own, mounts it, and runs the hidden test below in this binary, which
// downloads from the parent's server and writes what happened to a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/engine/assets/HttpCatalogueFixture.h"

namespace engine {
namespace {

using enginetest::HttpCatalogueFixture;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;

constexpr const char* kUrl = "STORYGAME_DISK_TEST_URL";
constexpr const char* kData = "STORYGAME_DISK_TEST_DATA";
constexpr const char* kKey = "STORYGAME_DISK_TEST_KEY";
constexpr const char* kResult = "STORYGAME_DISK_TEST_RESULT";

bool WriteText(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of our own: as root directly, otherwise inside a user namespace.
bool EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", fmt::format("0 {} 1", uid)) ||
            !WriteText("/proc/self/gid_map", fmt::format("0 {} 1", gid)))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

enum class Disk { Full, ReadOnly };

class AssetCatalogueDisk : public HttpCatalogueFixture {
  protected:
    // Runs the download in a child that sees `disk` at the cache folder. False (and the
    // test skipped) when this system allows no private mounts.
    bool DownloadInChild(Disk disk, std::string& result) {
        Publish();
        const auto mounted = temp / "mounted";
        std::filesystem::create_directories(mounted / "AssetCache");
        WriteFileBytes(temp / "key.pem", enginetest::TestSigningKeys().publicPem);
        const auto resultFile = temp / "result.txt";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string cache = (mounted / "AssetCache").string();
        pid_t pid = ::fork();
        if (pid == 0) {
            if (!EnterPrivateMounts()) ::_exit(77);
            // 40 KB hold the small files but not the 150 KB background.
            if (::mount("tmpfs", cache.c_str(), "tmpfs", 0, "size=40k") != 0) ::_exit(77);
            if (disk == Disk::ReadOnly &&
                ::mount(nullptr, cache.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(77);
            ::setenv(kUrl, server.BaseUrl().c_str(), 1);
            ::setenv(kData, mounted.c_str(), 1);
            ::setenv(kKey, (temp / "key.pem").c_str(), 1);
            ::setenv(kResult, resultFile.c_str(), 1);
            const int log = ::open((temp / "child.log").c_str(), O_WRONLY | O_CREAT, 0644);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execl(self.c_str(), self.c_str(),
                    "--gtest_filter=AssetCatalogueDiskChild.DISABLED_DownloadAll",
                    "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child status " << status << ":\n"
            << ReadFileBytes(temp / "child.log");
        result = ReadFileBytes(resultFile);
        return true;
    }
};

// What the child wrote: the kind of failure, the error, the cache's files, and
// whether every file under a content name held that content.
struct ChildReport {
    std::string kind, error;
    std::vector<std::string> files;
    bool wholeFilesOnly = false;
};

ChildReport Parse(const std::string& text) {
    ChildReport report;
    std::istringstream in(text);
    std::getline(in, report.kind);
    std::getline(in, report.error);
    std::string line;
    std::getline(in, line);  // "files:"
    while (std::getline(in, line)) {
        if (line == "whole files only")
            report.wholeFilesOnly = true;
        else
            report.files.push_back(line);
    }
    return report;
}

TEST_F(AssetCatalogueDisk, AFullDiskEndsTheDownloadAndLeavesNoHalfFile) {
    std::string result;
    if (!DownloadInChild(Disk::Full, result)) GTEST_SKIP() << "no private mounts here";
    ChildReport report = Parse(result);
    const std::string beach = Entry("beach").sha256;
    EXPECT_EQ(report.kind, "disk full");
    EXPECT_TRUE(
        report.error.starts_with("AssetCatalogue: download failed: 'beach' "
                                 "(remote/bg/beach.png): the disk is full: cannot write "))
        << report.error;
    EXPECT_TRUE(report.error.ends_with("/AssetCache/" + beach + ".part-resume")) << report.error;
    // The bytes that did fit are gone again, to give the space back.
    EXPECT_EQ(report.files, std::vector<std::string>{});
    EXPECT_TRUE(report.wholeFilesOnly);
}

TEST_F(AssetCatalogueDisk, AReadOnlyCacheFolderEndsTheDownloadAtOnce) {
    std::string result;
    if (!DownloadInChild(Disk::ReadOnly, result)) GTEST_SKIP() << "no private mounts here";
    ChildReport report = Parse(result);
    EXPECT_EQ(report.kind, "not writable");
    EXPECT_TRUE(report.error.starts_with(
        "AssetCatalogue: download failed: 'beach' (remote/bg/beach.png): cannot write "))
        << report.error;
    EXPECT_TRUE(report.error.ends_with(".part-resume: Read-only file system")) << report.error;
    EXPECT_EQ(report.files, std::vector<std::string>{});
}

// Run only by the tests above, in the child.
class AssetCatalogueDiskChild : public HttpCatalogueFixture {};

TEST_F(AssetCatalogueDiskChild, DISABLED_DownloadAll) {
    const char* url = std::getenv(kUrl);
    if (!url) GTEST_SKIP() << "runs inside AssetCatalogueDisk only";
    engine::DataFolder mounted(std::getenv(kData));
    world.services.data = &mounted;
    options.connections = 1;  // beach first, alone
    auto source = std::make_shared<engine::HttpAssetSource>(url, options);
    ASSERT_TRUE(
        Wait(catalogue.Initialize(source, "catalogue.json", ReadFileBytes(std::getenv(kKey)))))
        << catalogue.InitializeError();
    auto handle = DownloadAll();
    std::string out =
        std::string(TransferFailureName(handle.Failure())) + "\n" + handle.Error() + "\nfiles:\n";
    bool whole = true;
    const auto cache = std::filesystem::path(std::getenv(kData)) / "AssetCache";
    for (const auto& file : std::filesystem::directory_iterator(cache)) {
        const std::string name = file.path().filename().string();
        out += name + "\n";
        if (name.find('.') == std::string::npos)
            whole = whole && engine::Sha256Hex(ReadFileBytes(file.path())) == name;
    }
    if (whole) out += "whole files only\n";
    std::ofstream(std::getenv(kResult)) << out;
}

}  // namespace
}  // namespace engine
