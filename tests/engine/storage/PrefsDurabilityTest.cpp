// A game killed at any moment (the OS reclaiming it, a crash) keeps every frame it
// committed and nothing of the frame it was in. A child process plays "frames"
// against the store and reports each step through a pipe; the parent kills it
// with SIGKILL at a chosen step and reopens the file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

struct Report {
    char kind;  // 'B' before Commit, 'C' after Commit, 'M' mid-frame (stopped), 'E' error
    int32_t frame;
};

std::string FrameKey(int32_t k) {
    return "a_" + std::to_string(k);
}
std::string BigKey(int32_t j) {
    return "big_" + std::to_string(j);
}
// 4000 of these make a 4 MB transaction: more than SQLite's page cache, so pages
// spill into the WAL before the commit record is written, and more than the
// auto-checkpoint size, so a checkpoint follows each commit.
std::string BigValue(int32_t frame) {
    return std::string(1000, 'x') + std::to_string(frame);
}

void Send(int fd, char kind, int32_t frame) {
    Report r{kind, frame};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
}

// Frame k sets "frame" = k, "a_k" = k and every big key to BigValue(k), then commits.
// With stopAfter > 0 the child commits that many frames, then sets the keys of
// one more frame without committing and waits to be killed.
[[noreturn]] void PlayFrames(const std::filesystem::path& file, int fd, int32_t bigKeys,
                             int32_t stopAfter) {
    auto store = SqlitePreferenceStore::Open(file);
    if (!store->IsPersistent()) {
        Send(fd, 'E', 0);
        ::_exit(2);
    }
    int32_t k = store->GetInt("frame");
    for (int32_t played = 0;; ++played) {
        ++k;
        store->SetInt("frame", k);
        store->SetInt(FrameKey(k), k);
        for (int32_t j = 0; j < bigKeys; ++j) store->SetString(BigKey(j), BigValue(k));
        if (stopAfter > 0 && played == stopAfter) {
            Send(fd, 'M', k);
            for (;;) ::pause();
        }
        Send(fd, 'B', k);
        store->Commit();
        Send(fd, 'C', k);
    }
}

class ChildGame {
  public:
    ChildGame(const std::filesystem::path& file, int32_t bigKeys, int32_t stopAfter) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            PlayFrames(file, fds[1], bigKeys, stopAfter);
        }
        ::close(fds[1]);
        readFd = fds[0];
    }
    ~ChildGame() {
        if (pid > 0) Kill();
        if (readFd >= 0) ::close(readFd);
    }

    // The next report; kind 0 when the child died or went silent for a minute.
    Report Next() {
        Report r{0, 0};
        pollfd p{readFd, POLLIN, 0};
        if (::poll(&p, 1, 60'000) != 1) return r;
        if (::read(readFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) return Report{0, 0};
        return r;
    }

    // SIGKILL and reap; true when the child died of that signal.
    bool Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

  private:
    pid_t pid = -1;
    int readFd = -1;
};

// Every frame up to the stored "frame" is complete, nothing after it exists.
void ExpectWholeFramesUpTo(const PreferenceStore& store, int32_t frame, int32_t bigKeys) {
    EXPECT_EQ(store.GetInt("frame", -1), frame);
    for (int32_t k = 1; k <= frame; ++k) EXPECT_EQ(store.GetInt(FrameKey(k), -1), k) << k;
    EXPECT_FALSE(store.HasKey(FrameKey(frame + 1)));
    for (int32_t j = 0; j < bigKeys; ++j)
        ASSERT_EQ(store.GetString(BigKey(j)), BigValue(frame)) << "big key " << j;
}

TEST(PrefsDurability, KillMidFrameKeepsCommittedFramesOnly) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        ChildGame child(file, 0, 3);
        Report r;
        while ((r = child.Next()).kind == 'B' || r.kind == 'C') {
        }
        ASSERT_EQ(r.kind, 'M');
        ASSERT_EQ(r.frame, 4);
        ASSERT_TRUE(child.Kill());
    }
    auto store = SqlitePreferenceStore::Open(file);
    ExpectWholeFramesUpTo(*store, 3, 0);
}

TEST(PrefsDurability, KillDuringBigTransactionKeepsWholeFrames) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    const int32_t bigKeys = 4000;
    // Several crashes in a row on the same file, each restart continuing the count.
    // The kill comes at a different point of the commit each time (the pauses only
    // spread the kill points; any outcome but a partial frame is correct).
    const std::chrono::microseconds pauses[] = {
        std::chrono::microseconds(0), std::chrono::microseconds(500), std::chrono::milliseconds(3),
        std::chrono::milliseconds(10), std::chrono::milliseconds(25)};
    int32_t acknowledged = 0;
    for (auto pause : pauses) {
        {
            // The child commits three frames and then waits, so a pause longer than a
            // commit cannot let further frames through before the kill.
            ChildGame child(file, bigKeys, 3);
            // Let two frames commit, then kill while the third one is being written.
            int32_t commits = 0;
            for (;;) {
                Report r = child.Next();
                ASSERT_TRUE(r.kind == 'B' || r.kind == 'C') << "child stopped: " << r.kind;
                if (r.kind == 'C') {
                    acknowledged = r.frame;
                    ++commits;
                }
                if (r.kind == 'B' && commits == 2) break;
            }
            std::this_thread::sleep_for(pause);
            ASSERT_TRUE(child.Kill());
        }
        auto store = SqlitePreferenceStore::Open(file);
        const int32_t frame = store->GetInt("frame", -1);
        // The frame being written when the kill came is either wholly there or not.
        ASSERT_TRUE(frame == acknowledged || frame == acknowledged + 1) << frame;
        ExpectWholeFramesUpTo(*store, frame, bigKeys);
        acknowledged = frame;
    }
}

}  // namespace
}  // namespace engine
