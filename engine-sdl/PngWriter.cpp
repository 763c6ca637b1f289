/*
 * Turns an RGBA frame into a PNG in two stages: threads compress separate bands of rows, then the
 * calling thread joins them into one IDAT chunk and writes the file. Each band carries its own
 * deflate bytes and Adler-32, which Write combines in band order. The bands are kept between
 * calls, so two Write calls must not run at once on one PngWriter. A band's failure is kept in its
 * ok flag and looked at after the threads are joined.
 */
#include "engine-sdl/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <thread>

namespace engine {

namespace {

// Rows are compressed in bands of at least this many, on at most kMaxBands threads.
constexpr int kMinBandRows = 128;
constexpr int kMaxBands = 8;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk whose data comes in pieces, written as they come.
class ChunkWriter {
  public:
    // The length goes out first, so size must equal the sum of the later Add calls. The CRC starts
    // with the type and leaves the length out, as PNG requires.
    ChunkWriter(std::FILE* file, const char type[4], size_t size) : f(file) {
        std::vector<uint8_t> head;
        PutBigEndian(head, static_cast<uint32_t>(size));
        ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
        Add(reinterpret_cast<const uint8_t*>(type), 4);
    }
    void Add(const uint8_t* data, size_t size) {
        // zlib counts in uInt: large pieces go in parts.
        for (size_t done = 0; done < size;) {
            uInt part = static_cast<uInt>(std::min<size_t>(size - done, 1u << 30));
            crc = crc32(crc, data + done, part);
            done += part;
        }
        // The size check keeps fwrite from being handed the null pointer that IEND passes with
        // size 0.
        ok = ok && (size == 0 || std::fwrite(data, 1, size, f) == size);
    }
    bool End() {
        std::vector<uint8_t> tail;
        PutBigEndian(tail, static_cast<uint32_t>(crc));
        return ok && std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    }

  private:
    std::FILE* f;
    uLong crc = crc32(0, nullptr, 0);
    bool ok = true;
};

bool WriteChunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
    ChunkWriter chunk(f, type, size);
    chunk.Add(data, size);
    return chunk.End();
}

}  // namespace

// Runs on several threads at once, so it may change only its own band. Each band starts with an
// empty deflate window and so never refers back to another band's bytes.
void PngWriter::Compress(Band& band, const uint8_t* rgba, int width, int stride, bool last) const {
    band.out.clear();
    band.adler = adler32(0, nullptr, 0);
    band.ok = true;
    z_stream z{};
    // Raw deflate: the bands are joined into one zlib stream by Write.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.ok = false;
        return;
    }
    const size_t rowBytes = 1 + static_cast<size_t>(width) * 3;
    // Nothing enlarges this buffer later, so it must hold the whole compressed band.
    band.out.resize(deflateBound(&z, static_cast<uLong>(rowBytes * band.rows)) + 64);
    z.next_out = band.out.data();
    z.avail_out = static_cast<uInt>(band.out.size());
    std::vector<uint8_t> row(rowBytes);
    row[0] = 0;  // no filter
    for (int r = 0; r < band.rows && band.ok; ++r) {
        const uint8_t* src = rgba + static_cast<size_t>(band.firstRow + r) * stride;
        uint8_t* dst = row.data() + 1;
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        // The checksum covers the uncompressed rows, filter byte included, because that is what
        // the zlib stream holds.
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(rowBytes));
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        bool end = r + 1 == band.rows;
        // A band that others follow ends on a byte boundary without a final block.
        int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        int result = deflate(&z, flush);
        band.ok = result == Z_OK || result == Z_STREAM_END;
        // Input left over means the output buffer ran full and pixels would be lost.
        if (z.avail_in != 0 || (end && last && result != Z_STREAM_END)) band.ok = false;
    }
    band.out.resize(band.out.size() - z.avail_out);
    deflateEnd(&z);
}

bool PngWriter::Write(const std::filesystem::path& file, const uint8_t* rgba, int width, int height,
                      int stride, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "nothing to write";
        return false;
    }
    // A height of 1920 gives 15, cut to 8; a height of 100 gives 0, raised to 1.
    // hardware_concurrency may answer 0, hence the floor of 1 below.
    int count = std::clamp(height / kMinBandRows, 1, kMaxBands);
    count = std::min<int>(count, std::max(1u, std::thread::hardware_concurrency()));
    bands.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both edges come from the same formula, so bands neither overlap nor leave gaps: 301 rows
        // in 2 bands become rows 0-149 and 150-300.
        bands[i].firstRow = height * i / count;
        bands[i].rows = height * (i + 1) / count - bands[i].firstRow;
    }
    std::vector<std::thread> helpers;
    // The helpers hold references into bands, so it must not be resized until they are joined. The
    // calling thread takes band 0 itself.
    for (int i = 1; i < count; ++i)
        helpers.emplace_back([&, i] { Compress(bands[i], rgba, width, stride, i + 1 == count); });
    Compress(bands[0], rgba, width, stride, count == 1);
    for (std::thread& t : helpers) t.join();

    // One zlib stream: its header (deflate, 32 KiB window, fastest), the bands, and the
    // checksum of all rows.
    static constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    size_t streamSize = sizeof kZlibHeader + 4;
    const size_t rowBytes = 1 + static_cast<size_t>(width) * 3;
    for (const Band& b : bands) {
        if (!b.ok) {
            error = "the picture could not be compressed";
            return false;
        }
        streamSize += b.out.size();
        // Combining needs the uncompressed length of the band being appended, and the bands in row
        // order.
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(rowBytes * b.rows));
    }
    std::vector<uint8_t> checksum;
    PutBigEndian(checksum, static_cast<uint32_t>(adler));

    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

    std::filesystem::path part = file;
    part += ".part";
    std::FILE* f = std::fopen(part.string().c_str(), "wb");
    if (!f) {
        error = "cannot write " + part.string();
        return false;
    }
    static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1A, '\n'};
    bool ok = std::fwrite(kSignature.data(), 1, kSignature.size(), f) == kSignature.size() &&
              WriteChunk(f, "IHDR", header.data(), header.size());
    ChunkWriter data(f, "IDAT", streamSize);
    data.Add(kZlibHeader, sizeof kZlibHeader);
    for (const Band& b : bands) data.Add(b.out.data(), b.out.size());
    data.Add(checksum.data(), checksum.size());
    ok = ok && data.End() && WriteChunk(f, "IEND", nullptr, 0);
    // fclose stands first so the file is closed even after a failed write; an error in its final
    // flush also counts as failure. The rename has to wait for it.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
