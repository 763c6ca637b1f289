#pragma once
// The chapters an authoring command looks at, read the way the game reads them: every
// chapter of a content folder's catalogue (or one book, or one chapter of it), or one
// script file. With a data folder, the player's store as it is there (read only, so it
// runs beside the game), for the knowledge of earlier chapters.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/ChapterCoverage.h"
#include "story/CommandLine.h"

namespace engine {
class HeadlessWorld;
class MemoryPreferenceStore;
}  // namespace engine

namespace storytool {

struct SourceChapter {
    std::string label;  // the file, as messages name it
    int book = 0;
    int chapter = 0;
    BookCommandJson rows;
    std::string error;  // why the chapter could not be read ("" when it was)
};

class ChapterSource {
  public:
    ChapterSource();
    ~ChapterSource();

    // Every chapter of the catalogue in `content`; only book `book` (and its chapter
    // `chapter`) when given. False with `error` when nothing could be read.
    bool LoadContent(const std::filesystem::path& content, std::optional<int> book,
                     std::optional<int> chapter, std::string& error);
    // One script file (gzip when it ends in .gz) as chapter `chapter` of book `book`.
    bool LoadScript(const std::filesystem::path& script, int book, int chapter, std::string& error);
    // The player's data folder; false with `error` when its store cannot be read.
    bool LoadData(const std::filesystem::path& data, std::string& error);

    const std::vector<SourceChapter>& Chapters() const { return chapters; }
    // What the store says before the chapter starts; unknown without a data folder.
    StoryKnowledge Knowledge(const SourceChapter& chapter) const;

  private:
    void MakeWorld(const std::filesystem::path& content);

    std::unique_ptr<engine::MemoryPreferenceStore> prefs;
    std::unique_ptr<engine::HeadlessWorld> world;
    bool haveData = false;
    std::vector<SourceChapter> chapters;
};

// Arguments shared by the authoring commands: --content DIR [--book B [--chapter C]]
// or --script FILE [--book B --chapter C], and --data DIR. Anything else is left in
// `rest` for the command. False on a misuse, with "storytool NAME: ..." and `usage`
// printed.
struct SourceArgs {
    std::filesystem::path content, script, data;
    std::optional<int> book, chapter;
    std::vector<std::string> rest;
};
bool ParseSourceArgs(const std::string& name, const char* usage,
                     const std::vector<std::string>& args, SourceArgs& out);
// Loads what the arguments name; prints "storytool NAME: ..." and returns false when
// it cannot.
bool LoadSource(const std::string& name, const SourceArgs& args, ChapterSource& source);
// The walk with the gameplay scene's panel sizes (choice slots, chat replies).
CoverageOptions GameCoverageOptions();

}  // namespace storytool
