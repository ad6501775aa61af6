// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefile.h"

#include "bmp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace art {

namespace {

// Turns a drawn canvas into the bytes of a BMP or an ICO in memory, then puts bytes or text on
// disk; encoding and writing are separate steps, joined by the returned vector. The BMP's layout
// is left to bmp24, while the ICO is laid out here, field by field, through a little-endian
// appender that keeps a reference to its output vector, so the vector must outlive it. Both file
// writers end in one function that reports a failure by throwing.
class LittleEndian {
public:
    explicit LittleEndian(std::vector<std::uint8_t> &out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(std::uint8_t(v & 0xFF));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(std::uint16_t(v & 0xFFFF));
        u16(std::uint16_t(v >> 16));
    }

private:
    std::vector<std::uint8_t> &out_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;

// Bitmap rows take a multiple of 4 bytes: 6 becomes (6 + 3) & ~3 = 8, and 4 stays 4.
std::uint32_t paddedRow(std::uint32_t bytes) { return (bytes + 3) & ~3u; }

void infoHeader(LittleEndian &le, int width, int height, std::uint16_t bits, std::uint32_t imageSize) {
    le.u32(kInfoHeaderSize);
    le.u32(std::uint32_t(width));
    le.u32(std::uint32_t(height));
    le.u16(1); // planes
    le.u16(bits);
    le.u32(0); // BI_RGB
    le.u32(imageSize);
    le.u32(2835); // 72 dpi, in pixels per metre
    le.u32(2835);
    le.u32(0);
    le.u32(0);
}

void writeBytes(const std::filesystem::path &path, const void *data, std::size_t size) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
    // Cleared so that an old error is not reported; the value is saved before fclose, which may
    // change it. The throw waits until after fclose, so the file is closed on failure too.
    errno = 0;
    // An empty vector's data() may be null, so nothing is passed to fwrite.
    const std::size_t written = size ? std::fwrite(data, 1, size, f) : 0;
    const bool flushed = std::fflush(f) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written != size || !flushed || !closed)
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 std::strerror(savedErrno ? savedErrno : errno));
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Canvas &canvas) {
    const int w = canvas.pixelWidth();
    const int h = canvas.pixelHeight();
    std::vector<std::uint32_t> argb;
    argb.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = canvas.pixel(x, y);
            argb.push_back(std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 |
                           p.b);
        }
    }
    return brivanta::baraja::bmp24(w, h, argb, std::size_t(w));
}

std::vector<std::uint8_t> encodeIco(const Canvas &canvas) {
    const int w = canvas.pixelWidth();
    const int h = canvas.pixelHeight();
    const std::uint32_t colourRow = std::uint32_t(w) * 4;
    const std::uint32_t maskRow = paddedRow((std::uint32_t(w) + 7) / 8);
    // At 32 x 32 this is (128 + 4) * 32 = 4224, so the directory entry announces 40 + 4224 bytes,
    // starting at 22.
    const std::uint32_t imageSize = (colourRow + maskRow) * std::uint32_t(h);
    const std::uint32_t dirSize = 6 + 16;

    std::vector<std::uint8_t> out;
    LittleEndian le(out);
    // ICONDIR
    le.u16(0);
    le.u16(1); // icon, not cursor
    le.u16(1); // one image
    // ICONDIRENTRY; 0 would mean 256
    le.u8(std::uint8_t(w));
    le.u8(std::uint8_t(h));
    le.u8(0); // no palette
    le.u8(0);
    le.u16(1);
    le.u16(32);
    le.u32(kInfoHeaderSize + imageSize);
    le.u32(dirSize);
    // The height covers the colour image and the mask stacked together.
    infoHeader(le, w, h * 2, 32, imageSize);

    // A positive height in the header means rows stored from the bottom up, and the mask below
    // must follow the same order.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = canvas.pixel(x, y);
            le.u8(p.b);
            le.u8(p.g);
            le.u8(p.r);
            le.u8(p.a);
        }
    }
    // Readers that ignore alpha fall back on the mask: a set bit is see-through.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> bits(maskRow, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < w; ++x) {
            if (canvas.pixel(x, y).a < 128)
                bits[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

void writeFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
    writeBytes(path, bytes.data(), bytes.size());
}

void writeFile(const std::filesystem::path &path, const std::string &text) {
    writeBytes(path, text.data(), text.size());
}

} // namespace art
