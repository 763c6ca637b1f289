// storytool validate: prints PATH:ROW: error|warning: message for each problem.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/storytool/Commands.h"
#include "story/ChapterValidator.h"

namespace fs = std::filesystem;

namespace storytool {
namespace {

// Only the file name is tested, not its folder, and case matters: "chapter3.json.gz" passes,
// "chapter3.json.bak" and "mychapter3.json" do not.
bool IsChapterFile(const fs::path& p) {
    const std::string name = p.filename().string();
    auto ends = [&](std::string_view s) {
        // The length is tested first because the subtraction would wrap around for a name shorter
        // than the suffix, and compare would then throw.
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return name.rfind("chapter", 0) == 0 && (ends(".json") || ends(".json.gz"));
}

// Files as given; folders walked for chapter scripts (chapter*.json, chapter*.json.gz).
std::vector<fs::path> Collect(const std::vector<fs::path>& inputs, bool& missing) {
    std::vector<fs::path> files;
    for (const auto& in : inputs) {
        std::error_code ec;
        // With an error code passed in, a path that does not exist gives false instead of an
        // exception, and so reaches the last branch.
        if (fs::is_directory(in, ec)) {
            std::vector<fs::path> found;
            for (auto& e : fs::recursive_directory_iterator(in, ec))
                if (e.is_regular_file() && IsChapterFile(e.path())) found.push_back(e.path());
            // The order of a directory walk is unspecified; sorting keeps the report the same from
            // run to run. Each folder is sorted by itself, so the order of the inputs is kept, and
            // a file named twice is checked twice.
            std::sort(found.begin(), found.end());
            // Nothing to check is a mistake (a wrong or empty folder), not a pass.
            if (found.empty()) {
                std::fprintf(stderr,
                             "storytool validate: %s holds no chapter scripts (chapter*.json, "
                             "chapter*.json.gz)\n",
                             in.c_str());
                // This only marks the run as failed; the remaining inputs are still collected and
                // checked.
                missing = true;
            }
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(in, ec)) {
            // A file given by name is taken whatever it is called; the name pattern applies only
            // to files found in folders.
            files.push_back(in);
        } else {
            std::fprintf(stderr, "storytool validate: %s: no such file or folder\n", in.c_str());
            missing = true;
        }
    }
    return files;
}

}  // namespace

// Returns 2 when there is nothing to check, 1 when an error was found or an input was missing or
// empty, and 0 otherwise.
int Validate(const Args& args) {
    fs::path content;
    std::vector<fs::path> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size())
            content = args[++i];
        else
            inputs.emplace_back(args[i]);
    }
    // With --content and no paths, the whole content folder is checked.
    if (inputs.empty() && !content.empty()) inputs.push_back(content);
    if (inputs.empty()) {
        std::fputs("usage: storytool validate [--content DIR] PATH...\n", stderr);
        return 2;
    }
    // Relative paths that do not exist as given are looked up in the content folder.
    for (auto& in : inputs)
        if (!content.empty() && in.is_relative() && !fs::exists(in) && fs::exists(content / in))
            in = content / in;
    bool missing = false;
    bool errors = false;
    for (const auto& file : Collect(inputs, missing)) {
        // Binary mode hands compressed files to the validator byte for byte.
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        for (const auto& issue : ValidateChapterAsset(file.string(), bytes.str())) {
            bool error = issue.severity == ValidationIssue::Severity::Error;
            // Warnings are printed too, but they leave the exit code alone.
            errors = errors || error;
            std::printf("%s:%d: %s: %s\n", file.c_str(), issue.row, error ? "error" : "warning",
                        issue.message.c_str());
        }
    }
    return errors || missing ? 1 : 0;
}

}  // namespace storytool
