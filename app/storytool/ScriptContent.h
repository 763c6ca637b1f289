#pragma once
// A throw-away content folder around one chapter file, so `play --script` runs it as
// chapter C of book B through the same catalogue and loader as the game. With a
// content folder, everything in it but its books (pictures, figures, sounds, text
// table, asset catalogue) is linked in; without one, the text table of the built game
// content is copied in when there is one. Removed when the object goes.
#include <filesystem>
#include <optional>
#include <string>

namespace storytool {

class ScriptContent {
  public:
    static std::optional<ScriptContent> Make(const std::filesystem::path& script, int book,
                                             int chapter, int chapters,
                                             const std::filesystem::path& content,
                                             std::string& error);
    ScriptContent(ScriptContent&& other) noexcept : root(std::move(other.root)) {
        other.root.clear();
    }
    ScriptContent& operator=(ScriptContent&& other) noexcept {
        std::swap(root, other.root);
        return *this;
    }
    ScriptContent(const ScriptContent&) = delete;
    ~ScriptContent();

    const std::filesystem::path& Root() const { return root; }

  private:
    explicit ScriptContent(std::filesystem::path r) : root(std::move(r)) {}
    std::filesystem::path root;
};

}  // namespace storytool
