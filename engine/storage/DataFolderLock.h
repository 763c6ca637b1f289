#pragma once
// Only one process at a time may change a data folder: the game, or a storytool
// command that writes the player's data. The preference store loads every value at
// open and later writes only the keys it changed, so two writers on one folder
// would each keep their own purchases and lose the other's debits. The lock is an
// flock on the folder's lock file, held while the object lives; the system drops it
// when the process ends in any way, so a crash never leaves the folder locked.
// Readers that change nothing (storytool prefs) do not take it.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Outcome { Held, InUse, Failed };

    // Takes the lock without waiting, creating the folder and the lock file when
    // missing. The holder writes its process id into the file so that a refused
    // process can say who has the folder.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

    Outcome outcome() const { return result; }
    bool Held() const { return result == Outcome::Held; }
    // Why the lock was not taken, in words for a message: "in use by process 4711"
    // or what failed ("Not a directory"); empty when held.
    const std::string& Problem() const { return problem; }
    // Why `folder` may not be written, for a message: "the data folder F is in use by
    // process 4711" or "cannot lock the data folder F (Not a directory)".
    std::string Refusal(const std::filesystem::path& folder) const;

  private:
    DataFolderLock() = default;
    void Release();

    int fd = -1;
    Outcome result = Outcome::Failed;
    std::string problem;
};

}  // namespace engine
