// One writer per data folder: a second one is refused with the holder's process id,
// and the folder is free again the moment the holder ends, even when it is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/GameFiles.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using enginetest::TempFolder;

TEST(DataFolderLock, ASecondWriterIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    const auto data = folder / "new/data";  // made by the first holder
    // Held in an optional so that reset() can release the lock in the middle of the test.
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(data);
    ASSERT_TRUE(first->Held()) << first->Problem();

    DataFolderLock second = DataFolderLock::Acquire(data);
    EXPECT_EQ(second.outcome(), DataFolderLock::Outcome::InUse);
    // The holder is this very process, so the lock also has to refuse a second claim from within
    // one process.
    EXPECT_EQ(second.Problem(), "in use by process " + std::to_string(::getpid()));

    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(data).Held());
}

// The child takes the lock and reports through the pipe; the parent checks that it is refused,
// kills the child and tries again.
TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        DataFolderLock lock = DataFolderLock::Acquire(folder.Path());
        const char held = lock.Held() ? 'H' : 'F';
        // Sending the byte tells the parent that the attempt is over: 'H' for held, 'F' for
        // failed.
        if (::write(ready[1], &held, 1) != 1) ::_exit(3);
        // pause() returns after a handled signal, so the loop keeps the child, and with it the
        // lock, alive until it is killed.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has reported. The parent closed its own write end first, so a child
    // that dies early gives end of file here instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'H');

    DataFolderLock refused = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(refused.outcome(), DataFolderLock::Outcome::InUse);
    EXPECT_EQ(refused.Problem(), "in use by process " + std::to_string(child));

    ::kill(child, SIGKILL);
    // kill() only sends the signal. Waiting for the child to end comes before the last Acquire,
    // which could otherwise still find the lock held.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(DataFolderLock::Acquire(folder.Path()).Held());
}

TEST(DataFolderLock, APathThatCannotHoldAFolderFails) {
    TempFolder folder;
    enginetest::WriteFileBytes(folder / "file", "not a folder");
    DataFolderLock lock = DataFolderLock::Acquire(folder / "file");
    EXPECT_EQ(lock.outcome(), DataFolderLock::Outcome::Failed);
    // This is the system's own text for ENOTDIR. The check after it makes sure the failed attempt
    // left the file's content alone.
    EXPECT_EQ(lock.Problem(), "Not a directory");
    EXPECT_EQ(enginetest::ReadFileBytes(folder / "file"), "not a folder");
}

}  // namespace
}  // namespace engine
