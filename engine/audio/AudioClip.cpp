/*
 * Makes a clip from a content path once it resolves inside the content root and names a regular
 * file.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/SafePath.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromContent(const ContentFolder& content,
                                                  std::string_view relativePath) {
    auto file = ResolveInside(content.Root(), relativePath);
    if (!file) {
        LogWarning("Audio clip path refused: {}", relativePath);
        return nullptr;
    }
    std::error_code ec;
    // With the error_code overload a filesystem error does not throw; it ends as "not found".
    if (!std::filesystem::is_regular_file(*file, ec)) {
        LogWarning("Audio clip not found: {}", relativePath);
        return nullptr;
    }
    return std::make_shared<AudioClip>(file->stem().string(), file->string());
}

}  // namespace engine
