#pragma once
// Writes opaque RGB PNG files from RGBA frames, fast: the fastest zlib level, rows
// unfiltered, the picture compressed in horizontal bands on several threads (each
// band a run of deflate blocks of its own, joined into one zlib stream). A 1080 x
// 1920 screenshot takes a few milliseconds instead of a few hundred; the file is a
// little larger. The buffers are kept for the next picture.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
  public:
    // `rgba`: rows top first, 4 bytes a pixel, `stride` bytes a row; alpha is dropped.
    // Writes beside the file and renames it into place, so a failed write never leaves
    // half a picture under the name. False with a message on failure.
    bool Write(const std::filesystem::path& file, const uint8_t* rgba, int width, int height,
               int stride, std::string& error);

  private:
    struct Band {
        int firstRow = 0, rows = 0;
        std::vector<uint8_t> out;
        uint32_t adler = 1;
        bool ok = true;
    };
    void Compress(Band& band, const uint8_t* rgba, int width, int stride, bool last) const;

    std::vector<Band> bands;
};

}  // namespace engine
