#pragma once
// The assets built into the game, read by path under its content folder. Paths come
// from data, so each is checked to stay inside the folder; a refused path is logged,
// a missing file is not (the caller knows what was missing and says so).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentFolder {
  public:
    explicit ContentFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    // The file's bytes exactly as stored (pictures, sounds, compressed chapters).
    std::optional<std::string> ReadBytes(std::string_view rel) const;
    // The file as UTF-8 text, without the byte-order mark some editors write.
    std::optional<std::string> ReadText(std::string_view rel) const;
    bool Exists(std::string_view rel) const;
    // Names (not paths) of the files directly in relFolder whose name ends with
    // extension (".json"; empty for all), sorted by bytes. An empty relFolder lists
    // the root; a missing folder lists nothing.
    std::vector<std::string> List(std::string_view relFolder, std::string_view extension) const;

  private:
    std::optional<std::filesystem::path> PathOf(std::string_view rel) const;

    std::filesystem::path root;
};

}  // namespace engine
