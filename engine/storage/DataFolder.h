#pragma once
// The game's persistent data folder (preferences, analytics, caches). Every path is
// relative to the root and checked to stay inside it; a refused path is logged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    // Creates the folder and its parents; true when it exists afterwards.
    bool CreateFolder(std::string_view rel) const;
    bool Exists(std::string_view rel) const;
    // The whole file, or nullopt when it is missing (not logged) or unreadable (logged).
    std::optional<std::string> ReadAllText(std::string_view rel) const;
    // Replaces the file in one step: the text goes to a temporary file in the same
    // folder, is flushed to the disk, then renamed over the old file, so a crash
    // leaves either the old or the new text, never half of one. Creates parent
    // folders. False (logged) on failure, with the old file left as it was.
    bool WriteAllText(std::string_view rel, std::string_view text) const;
    // The checked absolute path of rel, or nullopt (logged) when it is refused.
    std::optional<std::filesystem::path> PathOf(std::string_view rel) const;

  private:
    std::filesystem::path root;
};

}  // namespace engine
